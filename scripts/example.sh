#!/usr/bin/env bash
# Builds catalog2tex and converts the example catalog into out/example/wynik.tex,
# then typesets it to out/example/wynik.pdf when pdflatex is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++ cmake make librapidxml-dev
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >/dev/null

mkdir -p out/example
cp examples/SampleTest.xml out/example/SampleTest.xml
(cd out/example && ../../build/release/catalog2tex)
echo "Wrote out/example/wynik.tex"

if command -v pdflatex >/dev/null; then
  (cd out/example && pdflatex -interaction=nonstopmode -halt-on-error wynik.tex >/dev/null)
  echo "Typeset out/example/wynik.pdf"
else
  echo "pdflatex is not installed; typeset it with: cd out/example && pdflatex wynik.tex"
fi
