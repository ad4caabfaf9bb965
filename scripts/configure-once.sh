# Sourced by fuzz.sh and sanitize.sh: configures a build folder of their own
# only when it has not been configured with the same arguments, so that a
# second call reuses the build instead of making CMake start over.
#
# Calling cmake again with compiler variables (even unchanged ones, or ones a
# compiler wrapper such as ccache resolves differently) can make CMake drop
# its cache and rebuild the whole tree. After the first configure, ninja runs
# CMake again by itself whenever a CMakeLists.txt changes.

# The path of compiler NAME on PATH, passing over ccache's wrapper links (the
# build passes ccache as its launcher instead).
real_compiler() {
  local candidate
  while read -r candidate; do
    if [ "$(basename "$(readlink -f "$candidate")")" != ccache ]; then
      echo "$candidate"
      return
    fi
  done < <(type -ap "$1")
  echo "$1"
}

# configure_once BUILD_DIR CMAKE_ARGS...: the ccache launcher is added when
# ccache is installed. Fails when the folder ends up without the test suites.
configure_once() {
  local dir=$1
  shift
  local args=("$@")
  if command -v ccache >/dev/null; then
    args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  local stamp="$dir/configure-args.txt"
  local wanted
  wanted=$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "${args[@]}")
  if [ -f "$dir/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    # Configured before GoogleTest was installed, the folder holds no test
    # suites: configured again with its cache (and so its compilers), the
    # search that found nothing then runs again.
    if [ ! -d "$dir/tests" ]; then cmake -S . -B "$dir" >/dev/null; fi
  else
    # Other arguments than last time: start from a clean cache rather than
    # change compilers under an existing one.
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    cmake -S . -B "$dir" "${args[@]}" >/dev/null
    printf '%s' "$wanted" >"$stamp"
  fi
  # Both callers build in tests/ (the suites, the fuzz targets).
  if [ ! -d "$dir/tests" ]; then
    echo "$dir was configured without the test suites: GoogleTest was not found (scripts/install-deps.sh test installs it)" >&2
    return 1
  fi
}
