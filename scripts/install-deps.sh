#!/usr/bin/env bash
# Installs, by Debian package name, what Tallykeep needs; does nothing when
# all of it is already there. The argument names the set:
#   run       what building and running the program needs (scripts/run.sh)
#   headless  a virtual display for the program on a machine without one
#   fuzz      what the fuzz targets need (scripts/fuzz.sh): the run set, the
#             test library their folder is built with, clang and its runtimes
#   test      everything: the above and what the tests and tools need (default)
#   bench     the test set and the benchmark library (scripts/bench.sh; CI never
#             installs it)
# Nothing it installs runs as a service: the FTP server the publishing tests
# start themselves (vsftpd) is unpacked from its package into the build
# folder (BUILD_DIR, default build/) rather than installed, since installing
# the package starts a server on port 21 wherever an init system runs.
set -euo pipefail
cd "$(dirname "$0")/.."

RUN=(
  # build
  build-essential cmake ninja-build pkg-config
  # libraries
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxcb1-dev                    # the frame hints of a form without a control box
  libsqlcipher-dev libcurl4-openssl-dev
  # run time
  media-types                    # /etc/mime.types: content types of mail attachments
  ca-certificates                # the system's authorities, which mail and FTP check servers against
  xdg-utils                      # xdg-email: hands a message to the desktop's mail program
  # the look-alikes of the windows' faces (platform/gdi/Objects.cpp): Liberation
  # Sans for Arial and MS Sans Serif, DejaVu Sans Condensed for Tahoma and Verdana
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  # emoji and symbols drawn as outlines, which a printed page needs: the colour
  # emoji faces a desktop prefers hold pictures, which print as nothing
  fonts-symbola
  # Han, Kana and Hangul for members' names on the screen and the printed page:
  # the smallest face of Debian's that holds all three (5 MB installed)
  fonts-wqy-microhei
)

HEADLESS=(
  xvfb xauth                     # a virtual display (xvfb-run) for run.sh --headless and the tests
)

GTEST=(libgtest-dev libgmock-dev) # the test suites, and tests/ that the fuzz targets are built in
FUZZ=(
  clang libclang-rt-dev          # libFuzzer and the sanitizer runtimes of scripts/fuzz.sh
)

TEST=(
  "${RUN[@]}" "${HEADLESS[@]}" "${GTEST[@]}" "${FUZZ[@]}"
  xdotool                        # keys and clicks for trying the program by hand on that display
  x11-apps imagemagick           # xwd and convert (or import): screenshots of that display as PNG
  clang-format-19                # the layout check of scripts/test.sh (the same 19.1 on Debian 12 and 13)
  git                            # which files the layout check reads (the tree's tracked files)
  sqlcipher                      # inspecting pool files by hand and in tests
  python3 python3-aiosmtpd       # a real SMTP server on 127.0.0.1 for the mail tests
  openssl                        # the mail tests' TLS certificate, made at test time
  python3-pyftpdlib              # a real FTP server on 127.0.0.1 for the publishing tests
  python3-openssl                # its TLS handler (FTP over TLS with a private authority)
  libwrap0 libpam0g libcap2      # what the unpacked vsftpd links besides libc and libssl (see below)
  python3-html5lib               # the publishing tests read every page as a browser builds it
  python3-pandas                 # the export tests read the picks export as pandas users do
  # the mail readers of peers, whose parsers read the mail tests' display names
  # back (tests/mail/read_names.py): Perl's Encode::MIME::Header, mutt (on a
  # terminal of its own from script(1), which every Debian has), Jakarta Mail
  perl mutt libjakarta-mail-java default-jre-headless
  curl                           # the FTP upload benchmark's yardstick (curl -T)
  poppler-utils                  # pdfinfo, pdftotext, pdftoppm: the printing tests read the PDF they printed
  openbox                        # a window manager on that display: placement tests with real frames
)

case "${1:-test}" in
  run) PACKAGES=("${RUN[@]}") ;;
  headless) PACKAGES=("${HEADLESS[@]}") ;;
  fuzz) PACKAGES=("${RUN[@]}" "${GTEST[@]}" "${FUZZ[@]}") ;;
  test) PACKAGES=("${TEST[@]}") ;;
  bench) PACKAGES=("${TEST[@]}" libbenchmark-dev) ;;
  *)
    echo "usage: $0 [run|headless|fuzz|test|bench]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# apt runs without questions: sudo drops the caller's environment, so the
# setting is handed to apt on its own command line (env), past sudo.
APT=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then APT=(sudo "${APT[@]}"); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${APT[@]}" update -q
  "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

# A stock FTP server over TLS for the publishing tests, which start it as their
# own process on a port of their own: the package is only downloaded and
# unpacked (no service, no configuration in /etc), into
# $BUILD_DIR/peers/vsftpd, where tests/publish finds usr/sbin/vsftpd.
unpack_vsftpd() {
  local into="${BUILD_DIR:-build}/peers/vsftpd"
  if [ -x "$into/usr/sbin/vsftpd" ]; then return 0; fi
  local download
  download=$(mktemp -d)
  if ! (cd "$download" && apt-get download -q vsftpd); then
    # Package lists not fetched yet on this machine.
    "${APT[@]}" update -q
    (cd "$download" && apt-get download -q vsftpd)
  fi
  mkdir -p "$into"
  dpkg-deb -x "$download"/vsftpd_*.deb "$into"
  rm -rf "$download"
  echo "Unpacked vsftpd into $into (for the publishing tests; no service installed)"
}

case "${1:-test}" in
  test | bench) unpack_vsftpd ;;
esac
