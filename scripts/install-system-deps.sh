#!/bin/sh
# Installs the Debian packages the build and the tests need; only what is missing.
set -eu

BUILD_PACKAGES="build-essential cmake pkg-config nodejs npm \
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev \
  libsimdjson-dev nlohmann-json3-dev libqpdf-dev fonts-urw-base35 fonts-droid-fallback \
  libzip-dev zlib1g-dev libpugixml-dev libbrotli-dev libsodium-dev uuid-dev dpkg-dev file"
TEST_PACKAGES="libgtest-dev libgmock-dev xvfb xauth webkit2gtk-driver dbus-daemon dbus-x11 openbox openssl minisign \
  x11-utils xdotool imagemagick qpdf poppler-utils epubcheck unzip pandoc libreoffice-writer-nogui \
  clang-14 libclang-rt-14-dev desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin clang-format-14 \
  clang-tidy-14"

want="$BUILD_PACKAGES"
if [ "${1:-}" = "--with-tests" ]; then
  want="$want $TEST_PACKAGES"
fi

missing=""
for package in $want; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

# node and npm may come from outside Debian's packages; skip them when present.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=$(echo "$missing" | tr ' ' '\n' | grep -v -x -e nodejs -e npm | tr '\n' ' ')
fi

if [ -n "$(echo "$missing" | tr -d ' ')" ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y --no-install-recommends $missing
fi

# Vite and Vitest need Node.js 20 or later; Debian 12's own nodejs package is older.
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "Node.js $(node --version) is too old: the front-end build needs Node.js 20 or later" >&2
  exit 1
fi
