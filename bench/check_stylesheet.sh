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
  if ! cmp "$dir/ours/wynik.tex" "$dir/xslt/wynik.tex"; then
    diff "$dir/ours/wynik.tex" "$dir/xslt/wynik.tex" | head -20
    exit 1
  fi
  echo "seed $seed: $(wc -l < "$dir/ours/wynik.tex") lines identical"
done
