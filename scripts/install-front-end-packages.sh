#!/bin/sh
# Installs the npm packages exactly as package-lock.json pins them. Skipped when node_modules was
# already installed from the same lock file.
set -eu
cd "$(dirname "$0")/.."

stamp=node_modules/.installed-from-package-lock.json
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
npm ci --no-audit --no-fund
cp package-lock.json "$stamp"
