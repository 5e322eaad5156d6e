#!/usr/bin/env bash
# Differential check: a generated catalog converted by catalog2tex and by
# xsltproc with the stylesheet must give the same wynik.tex.
#   check_stylesheet.sh GEN_CATALOG CATALOG2TEX STYLESHEET
# Exits 77 (skipped) when xsltproc is not installed.
set -euo pipefail
gen=$1 converter=$2 stylesheet=$3
command -v xsltproc >/dev/null || { echo "xsltproc is not installed"; exit 77; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for seed in 1 2 3; do
  mkdir -p "$dir/ours" "$dir/xslt"
  "$gen" 200000 "$seed" > "$dir/ours/SampleTest.xml"
  (cd "$dir/ours" && "$converter")
  xsltproc -o "$dir/xslt/wynik.tex" "$stylesheet" "$dir/ours/SampleTest.xml"
  # XSLT 1.0 cannot measure text, so the stylesheet writes the plant table's
  # column line and header row as constants; those two lines, which hold the
  # widths the converter measures, are left out of the comparison.
  for side in ours xslt; do
    sed '/^\\begin{longtable}/,+1d' "$dir/$side/wynik.tex" > "$dir/$side/compared.tex"
  done
  if ! cmp "$dir/ours/compared.tex" "$dir/xslt/compared.tex"; then
    diff "$dir/ours/compared.tex" "$dir/xslt/compared.tex" | head -20
    exit 1
  fi
  echo "seed $seed: $(wc -l < "$dir/ours/wynik.tex") lines identical but for the table's column line and header row"
done
