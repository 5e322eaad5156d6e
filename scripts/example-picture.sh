#!/usr/bin/env bash
# Regenerates the README's pictures: docs/example.png, the first page of the
# typeset example catalog, and docs/long-table.png, a page from the middle of
# the plant table of a generated catalog with about 280 plants.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh poppler-utils
scripts/example.sh
mkdir -p docs
pdftoppm -png -r 80 -f 1 -l 1 -singlefile out/example/wynik.pdf docs/example

mkdir -p out/long-table
build/release/bench/gen_catalog 171000 7 > out/long-table/SampleTest.xml
(cd out/long-table && ../../build/release/catalog2tex && pdflatex wynik.tex </dev/null >/dev/null)
pdftoppm -png -r 80 -f 3 -l 3 -singlefile out/long-table/wynik.pdf docs/long-table
echo "Wrote docs/example.png and docs/long-table.png"
