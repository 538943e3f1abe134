#!/bin/sh
# Installs the npm packages exactly as package-lock.json pins them: all of them, or with --app-only
# just what the application needs to build (not the test and lint tools). No package's install
# script runs: the only ones with a script are the browser drivers webdriverio brings along, which
# nothing uses (the end-to-end cases drive WebKitWebDriver). Skipped when node_modules already
# holds what is asked from the same lock file.
set -eu
cd "$(dirname "$0")/.."

everything=node_modules/.installed-from-package-lock.json
if [ "${1:-}" = "--app-only" ]; then
  stamp=node_modules/.installed-app-from-package-lock.json
  omit="--omit=dev"
else
  stamp=$everything
  omit=""
fi
if cmp -s package-lock.json "$everything" 2>/dev/null || cmp -s package-lock.json "$stamp" 2>/dev/null; then
  exit 0
fi
npm ci $omit --ignore-scripts --no-audit --no-fund
cp package-lock.json "$stamp"
