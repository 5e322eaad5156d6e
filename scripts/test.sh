#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The typesetting tests need LaTeX with the packages the preamble loads.
scripts/install-deps.sh g++ cmake make librapidxml-dev libgtest-dev \
  texlive-latex-base texlive-latex-recommended texlive-fonts-recommended texlive-lang-polish poppler-utils
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCATALOG2TEX_WERROR=ON -DCATALOG2TEX_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
cd build/test
ctest --output-on-failure -j"$(nproc)"
