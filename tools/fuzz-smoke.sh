#!/usr/bin/env bash
# Builds the line fuzzer with clang (its own build directory) and runs it for
# the given number of seconds (default 60) on one core. Any finding (crash,
# sanitizer report, leak, timeout) fails the script; the input that caused it
# is left in the build directory. The seed is fixed (TARVIX_FUZZ_SEED, 0 for
# a random one) so that a smoke run repeats the same inputs everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${TARVIX_FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARVIX_FUZZ=ON \
  -DTARVIX_BUILD_UI=OFF -DTARVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target line_fuzzer

mkdir -p fuzz/corpus-local
"$build/fuzz/line_fuzzer" -max_total_time="$seconds" -seed="${TARVIX_FUZZ_SEED:-1}" -timeout=20 -rss_limit_mb=2048 \
  -max_len=8192 -dict=fuzz/line.dict -print_final_stats=1 \
  -artifact_prefix="$build/" fuzz/corpus-local fuzz/corpus
