#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the layout
# that .clang-format gives it. `scripts/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tree's own C++ files, as git tracks them. Without git or outside a
# checkout this fails here, rather than checking no file and passing.
files=$(mktemp)
trap 'rm -f "$files"' EXIT
git ls-files -z '*.cpp' '*.h' >"$files"
if [ "${1:-}" = "--fix" ]; then
  xargs -0 -r -P "$(nproc)" -n 16 clang-format -i <"$files"
  exit 0
fi
report=$(xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run --Werror <"$files" 2>&1 || true)
if [ -n "$report" ]; then
  echo "These files are not laid out as .clang-format says (run scripts/check-format.sh --fix):"
  echo "$report" | grep -o '^[^:]*\.\(cpp\|h\)' | sort -u | sed 's/^/  /'
  exit 1
fi
