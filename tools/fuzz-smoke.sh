#!/usr/bin/env bash
# Builds the fuzzers with clang (their own build directory) and runs the line
# fuzzer for the given number of seconds (default 60), then the differential
# fuzzer (Tarvix's functions against the MPFR oracle) and the line
# differential fuzzer (whole lines against the line oracle) for a quarter of
# that each, each on one core. Any finding (crash, sanitizer report, leak,
# timeout, a differential mismatch) fails the script; the input that caused
# it is left in the build directory. The seed is fixed (TARVIX_FUZZ_SEED, 0 for a random
# one) so that a smoke run repeats the same inputs everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${TARVIX_FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTARVIX_FUZZ=ON \
  -DTARVIX_BUILD_UI=OFF -DTARVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target line_fuzzer differential_fuzzer line_differential_fuzzer

mkdir -p fuzz/corpus-local fuzz/differential-corpus-local fuzz/line-differential-corpus-local
"$build/fuzz/line_fuzzer" -max_total_time="$seconds" -seed="${TARVIX_FUZZ_SEED:-1}" -timeout=20 -rss_limit_mb=2048 \
  -max_len=8192 -dict=fuzz/line.dict -print_final_stats=1 \
  -artifact_prefix="$build/" fuzz/corpus-local fuzz/corpus
"$build/fuzz/differential_fuzzer" -max_total_time="$(( (seconds + 3) / 4 ))" -seed="${TARVIX_FUZZ_SEED:-1}" \
  -timeout=30 -rss_limit_mb=2048 -max_len=4200 -dict=fuzz/differential.dict -print_final_stats=1 \
  -artifact_prefix="$build/differential-" fuzz/differential-corpus-local fuzz/differential-corpus
"$build/fuzz/line_differential_fuzzer" -max_total_time="$(( (seconds + 3) / 4 ))" -seed="${TARVIX_FUZZ_SEED:-1}" \
  -timeout=30 -rss_limit_mb=2048 -max_len=600 -dict=fuzz/line-differential.dict -print_final_stats=1 \
  -artifact_prefix="$build/line-differential-" fuzz/line-differential-corpus-local fuzz/line-differential-corpus
