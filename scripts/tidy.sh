#!/bin/sh
# Runs clang-tidy (.clang-tidy holds the checks) over the project's own C++ in parallel; fails on
# any finding. Reads the build's compile_commands.json, so it runs after the build: the sources
# include headers the build generates. The fuzz targets are built in a folder of their own; their
# commands are inferred from their neighbours in the database.
#   sh scripts/tidy.sh [build folder, default build] [jobs, default nproc]
set -eu
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${2:-$(nproc)}
root=$(pwd)
own="^$root/(src|tests|fuzz|bench|tools)/"
# qpdf's JSON.hh holds a std::vector of its own incomplete class, which clang 14 refuses under
# C++20: pdf_document.cpp is read as C++17 (as the fuzz build compiles it); the other files that
# include qpdf need C++20 (std::span) as well, so clang 14 cannot read them and they are skipped.
cpp17=src/pdf_export/pdf_document.cpp
unreadable="$cpp17|bench/pdf_export_bench\.cpp|tests/pdf_export/pdf_build_test\.cpp|tests/pdf_export/pdf_test_support\.cpp"
log=$build/tidy.log

status=0
run-clang-tidy-14 -quiet -p "$build" -j "$jobs" -header-filter "$own" "^$root/(?!($unreadable)\$)(src|tests|bench|tools)/" \
  >"$log" 2>&1 || status=1
clang-tidy-14 -quiet -p "$build" -header-filter "$own" --extra-arg=-std=c++17 "$cpp17" >>"$log" 2>&1 || status=1
git ls-files -z 'fuzz/*.cpp' | xargs -0 -P "$jobs" -n 1 clang-tidy-14 -quiet -p "$build" -header-filter "$own" \
  >>"$log" 2>&1 || status=1

if [ "$status" -ne 0 ]; then
  # Plain text: the findings without the colours.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "^[^ ].*: (warning|error): " | sort -u
  echo "tidy: findings"
  exit 1
fi
echo "tidy: no findings"
