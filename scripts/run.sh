#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tallykeep. Arguments are passed
# to the program (for instance /ADMIN). BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program is a desktop window: say so before spending time on a build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tallykeep needs a graphical display, and this session has none (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start it from a desktop session, or under a virtual display: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi

bash scripts/install-deps.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/Tallykeep" "$@"
