#!/usr/bin/env bash
# Builds catalog2tex, converts the example catalog into out/example/wynik.tex
# and typesets it to out/example/wynik.pdf, installing the LaTeX packages that
# the document needs; then typesets the catalog of every script with LuaLaTeX
# into out/example/every-script.pdf, which fills LuaLaTeX's font cache.
set -euo pipefail
cd "$(dirname "$0")/.."

# The compiler and libraries, and the LaTeX packages that the Debian package recommends.
mapfile -t latex_packages < <(grep -v '^#' packaging/latex-packages.txt)
scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev "${latex_packages[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >/dev/null

mkdir -p out/example
cp examples/SampleTest.xml out/example/SampleTest.xml
(cd out/example && ../../build/release/catalog2tex)
echo "Wrote out/example/wynik.tex"

(cd out/example && pdflatex wynik.tex </dev/null >/dev/null)
echo "Typeset out/example/wynik.pdf"

# LuaLaTeX caches each font the first time a document uses it, a minute or
# more for all of them: a catalog with every script the document prints,
# in every field, fills the cache now rather than on a user's first run.
echo "Typesetting out/example/every-script.pdf with LuaLaTeX (a minute or more while its font cache fills)"
if ! build/release/catalog2pdf --engine lualatex -o out/example/every-script.pdf examples/every-script.xml \
  >out/example/every-script.log 2>&1; then
  cat out/example/every-script.log >&2
  exit 1
fi
echo "Typeset out/example/every-script.pdf"
