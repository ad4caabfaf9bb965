#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the layout
# that .clang-format gives it. `scripts/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
report=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run --Werror 2>&1 || true)
if [ -n "$report" ]; then
  echo "These files are not laid out as .clang-format says (run scripts/check-format.sh --fix):"
  echo "$report" | grep -o '^[^:]*\.\(cpp\|h\)' | sort -u | sed 's/^/  /'
  exit 1
fi
