#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tallykeep.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tallykeep needs a graphical display, and this session has none (DISPLAY is not set)."
  echo "Start it from a desktop session, or under a virtual display: xvfb-run -a scripts/run.sh"
  exit 1
fi
exec "${BUILD_DIR:-build}/bin/Tallykeep" "$@"
