#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the layout
# that .clang-format gives it. `scripts/check-format.sh --fix` rewrites them.
# Without --fix it also checks the layers (scripts/check-layers.py): an
# include across a layer that ARCHITECTURE.md forbids fails, named.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tree's own C++ files, as git tracks them; in a source tree that is no
# git checkout (an unpacked archive), every .cpp and .h outside the build
# folders. Finding none fails, rather than checking nothing and passing.
files=$(mktemp)
trap 'rm -f "$files"' EXIT
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' >"$files"
else
  echo "Not a git checkout: checking every .cpp and .h outside the build folders."
  find . -path './build*' -prune -o -path './.git' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 >"$files"
fi
if [ ! -s "$files" ]; then
  echo "No C++ files were found to check in $(pwd)." >&2
  exit 1
fi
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
/usr/bin/python3 scripts/check-layers.py
