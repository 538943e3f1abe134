#!/bin/sh
# Installs what the application needs, builds it and starts it; arguments go to the application
# (for example a .fabulano document to open).
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-system-deps.sh
sh scripts/install-front-end-packages.sh
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DFABULANOS_AUTOMATION=OFF -DBUILD_TESTING=OFF
cmake --build build-run --target fabulanos -j"$(nproc)"
exec build-run/src/fabulanos "$@"
