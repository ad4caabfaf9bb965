#!/usr/bin/env bash
# Installs what the program needs, builds it and the files beside it (not the
# test suites), and starts it. Arguments are passed to the program (for
# instance /ADMIN); a first argument --headless starts it on a virtual display
# (xvfb-run, installed then) on a machine without one. BUILD_DIR picks another
# build folder, JOBS the number of compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

headless=no
if [ "${1:-}" = "--headless" ]; then
  headless=yes
  shift
fi

# The program is a desktop window: say so before spending time on a build.
if [ "$headless" = no ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tallykeep needs a graphical display, and this session has none (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it from a desktop session, or on a virtual display: scripts/run.sh --headless" >&2
  exit 1
fi

bash scripts/install-deps.sh run
if [ "$headless" = yes ]; then bash scripts/install-deps.sh headless; fi
# The program brings libPewterkit.so, the image pack, the schema script and
# the season pack with it.
bash scripts/build.sh Tallykeep

program="${BUILD_DIR:-build}/bin/Tallykeep"
if [ "$headless" = yes ]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
