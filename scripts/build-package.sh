#!/bin/sh
# Installs what the build needs, builds the program for /usr and makes its Debian package in
# build-package/. Arguments go to CMake's configuration (a release passes its settings here, such
# as -DFABULANOS_USAGE_KEY=...). Ends with the package's path.
set -eu
cd "$(dirname "$0")/.."

build="build-package"
sh scripts/install-system-deps.sh
sh scripts/install-front-end-packages.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFABULANOS_AUTOMATION=OFF -DBUILD_TESTING=OFF "$@"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/fabulanos_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/fabulanos_*.deb
