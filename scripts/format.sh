#!/bin/sh
# Rewrites the layout of every tracked source: Biome for the front end, clang-format for the host.
set -eu
cd "$(dirname "$0")/.."

npx biome format --write .
# A few long call chains settle only on a second pass.
npx biome format --write .
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c' | xargs -0 clang-format-14 -i
