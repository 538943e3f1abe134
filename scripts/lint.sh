#!/bin/sh
# Checks the code without building it; fails on any finding. Biome lints the front end (imports
# run only down its layers, never in a circle) and checks its layout; clang-format checks the
# host's C++. scripts/format.sh rewrites both layouts.
set -eu
cd "$(dirname "$0")/.."

npx biome ci --error-on-warnings --max-diagnostics=50 .
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c' | xargs -0 clang-format-14 --dry-run --Werror
echo "lint: no findings"
