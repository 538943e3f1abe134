#!/bin/bash
# Installs what the build and the tests need, builds everything (warnings are errors) and runs
# every check: the lint and layout checks, clang-tidy over the host's C++, the host's GoogleTest
# suites, the front end's Vitest suites and type check, the end-to-end cases in the real window
# under Xvfb, and the Debian package (scripts/check-package.sh). Ends with each runner's summary
# line; exits non-zero if anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
logs=$build/test-logs
jobs=$(nproc)
# Plain runner output: the logs are read back for the summary.
export NO_COLOR=1
# A check that needs a tool this script installs fails when the tool is missing instead of skipping.
export CI=true

sh scripts/install-system-deps.sh --with-tests
sh scripts/install-front-end-packages.sh
cmake -S . -B "$build" -DFABULANOS_AUTOMATION=ON -DBUILD_TESTING=ON -DFABULANOS_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j"$jobs"
mkdir -p "$logs"

failed=0
step() {
  local name=$1
  shift
  echo "== $name"
  if ! "$@" 2>&1 | tee "$logs/$name.log"; then
    failed=1
    echo "== $name FAILED"
  fi
}

step lint sh scripts/lint.sh
step tidy sh scripts/tidy.sh "$build" "$jobs"
step host ctest --test-dir "$build" --output-on-failure -j"$jobs"
step fuzz bash scripts/run-fuzzers.sh 25
step front-end npx vitest run
step types npx tsc --noEmit -p tsconfig.json
# A session bus of its own and a display with a window manager: CI has neither.
step e2e dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
  sh tests/e2e/with-window-manager.sh node tests/e2e/run.mjs "$build"
step package bash scripts/check-package.sh

echo "== Summary"
grep -h -E "^lint: no findings" "$logs/lint.log" || echo "lint: findings"
grep -h -E "^tidy: no findings" "$logs/tidy.log" || echo "tidy: findings"
grep -h -E "tests passed, [0-9]+ tests? failed out of" "$logs/host.log" || echo "ctest: no summary"
grep -h -E "^fuzz: [0-9]+ targets" "$logs/fuzz.log" || echo "fuzz: no summary"
# ctest counts a skipped test among the passed ones: name those that did not run.
grep -h -E "\(Skipped\)" "$logs/host.log" | sed -E 's/^[[:space:]]*[0-9]+ - /ctest: did not run: /' || true
grep -h -E "^ *Tests +[0-9]+ " "$logs/front-end.log" || echo "vitest: no summary"
if [ -s "$logs/types.log" ]; then echo "tsc: type errors"; else echo "tsc: no type errors"; fi
grep -h -E "^e2e: [0-9]+ passed, [0-9]+ failed" "$logs/e2e.log" || echo "e2e: no summary"
grep -h -E "^package check: " "$logs/package.log" || echo "package check: no summary"
exit "$failed"
