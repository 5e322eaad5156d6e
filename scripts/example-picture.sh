#!/usr/bin/env bash
# Regenerates docs/example.png, the README's picture of the first page of the
# typeset example catalog.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh texlive-latex-base texlive-latex-recommended texlive-fonts-recommended \
  texlive-lang-polish poppler-utils
scripts/example.sh
mkdir -p docs
pdftoppm -png -r 80 -f 1 -l 1 -singlefile out/example/wynik.pdf docs/example
echo "Wrote docs/example.png"
