#!/usr/bin/env bash
# Runs a fuzzing campaign over the whole conversion: scripts/fuzz.sh [SECONDS]
# (default 600). New corpus entries go to build/fuzz/work-corpus, inputs that
# crash to build/fuzz/artifacts; once one is fixed, add it as a row of the
# end-to-end table (tests/ConversionCases.h), whose inputs seed the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

scripts/install-deps.sh clang libclang-rt-14-dev cmake make librapidxml-dev libutf8proc-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCATALOG2TEX_FUZZ=ON -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" >/dev/null
build/fuzz/fuzz/write_seeds build/fuzz/seeds
mkdir -p build/fuzz/work-corpus build/fuzz/artifacts
build/fuzz/fuzz/fuzz_conversion -max_total_time="$seconds" -dict=fuzz/xml.dict -max_len=65536 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
  build/fuzz/work-corpus build/fuzz/seeds examples tests/golden
