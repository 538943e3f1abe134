#!/bin/sh
# Installs what the application needs, builds it and starts it; arguments go to the application
# (for example a .fabulano document to open). The build's output goes to build-run/build.log and
# shows only when the build fails.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-system-deps.sh
sh scripts/install-front-end-packages.sh --app-only
mkdir -p build-run
log=build-run/build.log
echo "Building Fabulanos (the first build takes a few minutes; the compiler's output goes to $log)"
if ! { cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DFABULANOS_AUTOMATION=OFF -DBUILD_TESTING=OFF &&
  cmake --build build-run --target fabulanos -j"$(nproc)"; } > "$log" 2>&1; then
  tail -n 40 "$log"
  echo "The build failed; all of its output is in $log" >&2
  exit 1
fi
exec build-run/src/fabulanos "$@"
