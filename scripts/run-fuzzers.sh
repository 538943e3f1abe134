#!/bin/bash
# Builds the fuzz targets in their own folder with clang (ASan + UBSan) and runs them all at once,
# each for the same time over its seeds (fuzz/corpus/<target>/) and its kept crash inputs
# (fuzz/regressions/<target>/). Fails when any target reports a crash, a leak, a time-out or
# undefined behaviour; the input that did it is left in <build folder>/artifacts/.
#   bash scripts/run-fuzzers.sh [seconds per target, default 25] [build folder, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-25}
build=${2:-build-fuzz}
targets="command_args_fuzzer build_pdf_fuzzer export_epub_fuzzer build_zip_fuzzer update_manifest_fuzzer
  update_signature_fuzzer"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DFABULANOS_FUZZ=ON -DBUILD_TESTING=OFF -DFABULANOS_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for target in $targets; do
  # New inputs go to the build folder's corpus, never into the committed seeds. An input is a hang
  # after a minute: on a busy shared machine even a start can take seconds.
  mkdir -p "$build/corpus/$target"
  seeds=(fuzz/corpus/"$target")
  if [ -d "fuzz/regressions/$target" ]; then seeds+=(fuzz/regressions/"$target"); fi
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" "${seeds[@]}" \
    >"$build/logs/$target.log" 2>&1 &
  pids+=("$!")
done

failed=0
runs=0
index=0
for target in $targets; do
  if wait "${pids[$index]}"; then
    done_runs=$(grep -o -E "stat::number_of_executed_units: *[0-9]+" "$build/logs/$target.log" | grep -o -E "[0-9]+$")
    runs=$((runs + ${done_runs:-0}))
    echo "$target: ${done_runs:-0} runs"
  else
    failed=$((failed + 1))
    echo "$target: FAILED (log $build/logs/$target.log)"
    grep -E "ERROR: |runtime error: |SUMMARY: " "$build/logs/$target.log" | head -5 || true
  fi
  index=$((index + 1))
done
count=$(echo $targets | wc -w)
echo "fuzz: $count targets, $runs runs in ${seconds} s each, $failed failed"
[ "$failed" -eq 0 ]
