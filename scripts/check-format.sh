#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from the layout
# that .clang-format gives it. `scripts/check-format.sh --fix` rewrites them.
# Without --fix it also checks the layers (scripts/check-layers.py): an
# include across a layer that ARCHITECTURE.md forbids fails, named.
set -euo pipefail
cd "$(dirname "$0")/.."
# One version on every release: Debian 12 and 13 both ship clang-format-19
# (19.1.7), while their plain clang-format (14 and 19) lay some constructs out
# differently.
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-19}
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
  xargs -0 -r -P "$(nproc)" -n 16 "$CLANG_FORMAT" -i <"$files"
  exit 0
fi
# Each file is checked on its own and only its name is printed, so that the
# parallel runs cannot run two names together on one line.
bad=$(xargs -0 -r -P "$(nproc)" -I{} sh -c '"$1" --dry-run --Werror "$2" >/dev/null 2>&1 || printf "%s\n" "$2"' \
  sh "$CLANG_FORMAT" {} <"$files" | sort -u)
if [ -n "$bad" ]; then
  echo "These files are not laid out as .clang-format says (run scripts/check-format.sh --fix):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
/usr/bin/python3 scripts/check-layers.py
