#!/usr/bin/env bash
# Benchmarks the converter on generated catalogs of 1, 10 and 100 MB against
# xsltproc with an equivalent stylesheet and against the I/O floor (reading
# the input and writing as many bytes). Prints median times (hyperfine),
# throughput, ratios and peak memory (GNU time), in two regimes: warm, each
# run right after another, and cold, each run after three idle seconds, when
# this kind of virtual machine has handed freed memory back to its host and
# fresh memory costs far more.
#
# With --hostile, times instead the catalogs built to cost more than their
# size: many entity declarations, reports that step back on one long line,
# and the "did you mean" search over a record of many children. Each runs at
# every size given (1, 4 and 16 MB by default), and its time is printed with
# the ratio to the 1 MB time: linear time keeps it near 4 per 4x of input.
# CATALOG2TEX names another build of the converter to time; HOSTILE_KINDS
# names fewer of the catalogs.
#
# With --memory, measures instead the peak memory (GNU time's maximum
# resident size) of one food whose NAME is a single value of the size (1, 4
# and 16 MB by default, as UTF-8 after entities are expanded), of each kind
# in MEMORY_KINDS: LaTeX specials that are escaped ("{"), letters beyond
# ASCII ("é"), bytes that are not UTF-8, Chinese characters, Cyrillic
# letters, and "{" written through entities (one entity of a quarter of
# the size referred to four times; one reference per character). It prints
# each peak less the base, the peak with a value of a few bytes, as bytes
# per byte of value, the time with its ratio to the smallest size's (near 4
# per 4x of input where time is linear), and the converter's status.
#
# With --engines, times catalog2pdf with pdflatex and with LuaLaTeX on one
# catalog of RECORDS records (2,000 by default) in every script, the
# records of examples/every-script.xml over and over: each engine's median
# of three runs (hyperfine, after one run that fills LuaLaTeX's font cache),
# its peak memory (GNU time), the pages and the PDF's size.
#   scripts/bench.sh [SIZES_IN_MB...]
#   scripts/bench.sh --hostile [SIZES_IN_MB...]
#   scripts/bench.sh --memory [SIZES_IN_MB...]
#   scripts/bench.sh --engines [RECORDS]
set -euo pipefail
cd "$(dirname "$0")/.."
hostile=false
memory=false
engines=false
if [ "${1:-}" = --hostile ]; then
  hostile=true
  shift
elif [ "${1:-}" = --memory ]; then
  memory=true
  shift
elif [ "${1:-}" = --engines ]; then
  engines=true
  shift
fi
sizes=("$@")

if $engines; then
  mapfile -t latex_packages < <(grep -v '^#' packaging/latex-packages.txt)
  scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev hyperfine time poppler-utils "${latex_packages[@]}"
elif $hostile || $memory; then
  scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev
else
  scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev hyperfine xsltproc time
fi
if [ -z "${CATALOG2TEX:-}" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATALOG2TEX_TESTS=OFF >/dev/null
  cmake --build build/release -j"$(nproc)" >/dev/null
fi

top=$PWD
converter=${CATALOG2TEX:-$top/build/release/catalog2tex}

if $engines; then
  records=${sizes[0]:-2000}
  dir=$top/build/bench/engines
  mkdir -p "$dir"
  cd "$dir"
  # The example's records, one a line there, taken in turn until there are
  # enough.
  { echo '<CATALOG>'
    grep -E '^ *<(PLANT|FOOD|BOOK)>' "$top/examples/every-script.xml" \
      | awk -v n="$records" '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }'
    echo '</CATALOG>'; } >catalog.xml
  catalog2pdf=$top/build/release/catalog2pdf
  "$catalog2pdf" --engine lualatex -o warm.pdf catalog.xml >/dev/null 2>&1
  printf '%-9s %8s %10s %9s %6s %9s\n' engine records median_s peak_MiB pages PDF_MiB
  for engine in pdflatex lualatex; do
    hyperfine -N --runs 3 --export-csv "$engine.csv" -n "$engine" \
      "$catalog2pdf --engine $engine -o $engine.pdf catalog.xml" >/dev/null 2>&1
    median=$(tail -n 1 "$engine.csv" | cut -d, -f4)
    peak=$(/usr/bin/time -f %M "$catalog2pdf" --engine "$engine" -o "$engine.pdf" catalog.xml 2>&1 >/dev/null | tail -n 1)
    pages=$(pdfinfo "$engine.pdf" | awk '/^Pages:/ { print $2 }')
    awk -v e="$engine" -v r="$records" -v m="$median" -v p="$peak" -v g="$pages" -v b="$(stat -c %s "$engine.pdf")" \
      'BEGIN { printf "%-9s %8d %10.1f %9.0f %6d %9.1f\n", e, r, m, p / 1024, g, b / 1048576 }'
  done
  exit 0
fi

# Writes a hostile catalog of about `mb` megabytes of kind `kind` to
# SampleTest.xml in the current directory.
hostile_catalog() {
  local kind=$1 mb=$2 bytes=$(($2 * 1000000))
  case $kind in
    entities)
      # Each declaration of a new name, about 22 bytes.
      { echo '<!DOCTYPE CATALOG ['
        seq -f '<!ENTITY e%07.0f "x">' 1 $((bytes / 22))
        echo ']><CATALOG><FOOD><NAME>&e0000001;</NAME></FOOD></CATALOG>'; } > SampleTest.xml ;;
    long-line)
      # One line: a comment of the size, then 100 books that each give a
      # reason to report at a place and at one before it.
      { printf '<CATALOG><!--'
        head -c "$bytes" /dev/zero | tr '\0' x
        printf -- '-->'
        for _ in $(seq 100); do
          printf '<BOOK><AUTHR/><TITLE>T</TITLE><GENER>G</GENER><PRICE>1</PRICE><DATE>2015-40-12</DATE>'
          printf '<TITLE>T</TITLE></BOOK>'
        done
        printf '</CATALOG>'; } > SampleTest.xml ;;
    did-you-mean)
      # One record whose children are all near misses of its fields.
      { printf '<CATALOG><BOOK>'
        { yes '<AUTHR/><TITEL/><GENRE/><PRCE/><DTAE/>' || true; } | head -n $((bytes / 38)) | tr -d '\n'
        printf '</BOOK></CATALOG>'; } > SampleTest.xml ;;
  esac
}

# Writes to SampleTest.xml a catalog of one food whose name is one value of
# kind `kind` and of `bytes` bytes of UTF-8 once entities are expanded.
long_value_catalog() {
  local kind=$1 bytes=$2
  # `count` copies of `text` on standard output.
  repeat() { { yes "$1" || true; } | head -n "$2" | tr -d '\n'; }
  local declarations=''
  case $kind in
    entity-4x) declarations="<!ENTITY e \"$(repeat '{' $((bytes / 4)))\">" ;;
    entity-refs) declarations='<!ENTITY a "{">' ;;
  esac
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE CATALOG [%s]>\n<CATALOG><FOOD><NAME>' "$declarations"
    case $kind in
      brace) repeat '{' "$bytes" ;;
      e-acute) repeat 'é' $((bytes / 2)) ;;
      not-utf8) repeat $'\x81' "$bytes" ;;
      han) repeat '中' $((bytes / 3)) ;;
      cyrillic) repeat 'Д' $((bytes / 2)) ;;
      entity-4x) printf '&e;&e;&e;&e;' ;;
      entity-refs) repeat '&a;' "$bytes" ;;
    esac
    printf '</NAME><PRICE>3</PRICE><DESCRIPTION>d</DESCRIPTION><CALORIES>2</CALORIES></FOOD></CATALOG>\n'
  } > SampleTest.xml
}

if $memory; then
  [ ${#sizes[@]} -gt 0 ] || sizes=(1 4 16)
  # Peak resident memory of one run in KiB, then its status.
  peak_and_status() {
    local status=0
    /usr/bin/time -o peak.txt -f %M "$converter" >/dev/null 2>&1 || status=$?
    echo "$(tail -n 1 peak.txt) $status"
  }
  printf '%-12s %6s %10s %10s %12s %9s %8s %7s\n' value size peak_MiB base_MiB beyond/byte seconds vs_first status
  for kind in ${MEMORY_KINDS:-brace e-acute not-utf8 han cyrillic entity-4x entity-refs}; do
    dir=$top/build/bench/memory-$kind
    mkdir -p "$dir"
    cd "$dir"
    long_value_catalog "$kind" 6
    read -r base _ < <(peak_and_status)
    first=
    for mb in "${sizes[@]}"; do
      long_value_catalog "$kind" $((mb * 1000000))
      start=$(date +%s.%N)
      read -r peak status < <(peak_and_status)
      end=$(date +%s.%N)
      seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
      [ -n "$first" ] || first=$seconds
      awk -v k="$kind" -v mb="$mb" -v p="$peak" -v b="$base" -v s="$seconds" -v f="$first" -v st="$status" 'BEGIN {
        printf "%-12s %5sMB %10.1f %10.1f %12.2f %9.3f %7.1fx %7s\n", k, mb, p / 1024, b / 1024,
               (p - b) * 1024 / (mb * 1e6), s, s / f, st }'
    done
    cd "$top"
  done
  exit 0
fi

if $hostile; then
  [ ${#sizes[@]} -gt 0 ] || sizes=(1 4 16)
  printf '%-13s %6s %9s %9s\n' catalog size seconds vs_1MB
  for kind in ${HOSTILE_KINDS:-entities long-line did-you-mean}; do
    first=
    for mb in "${sizes[@]}"; do
      dir=$top/build/bench/hostile-$kind-$mb
      mkdir -p "$dir"
      cd "$dir"
      hostile_catalog "$kind" "$mb"
      start=$(date +%s.%N)
      "$converter" >/dev/null 2>&1 || true
      end=$(date +%s.%N)
      cd "$top"
      seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
      [ -n "$first" ] || first=$seconds
      awk -v k="$kind" -v mb="$mb" -v s="$seconds" -v f="$first" \
        'BEGIN { printf "%-13s %5sMB %9.3f %8.1fx\n", k, mb, s, s / f }'
    done
  done
  exit 0
fi
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100)
floor=$top/build/release/bench/io_floor
stylesheet=$top/bench/catalog2tex.xsl

# Peak resident memory of one run, in KiB.
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

printf '%-6s %-5s %-11s %9s %8s %12s %10s %10s %10s\n' size mode tool median MB/s min-max vs_xslt vs_floor peak/input
for mb in "${sizes[@]}"; do
  dir=$top/build/bench/$mb
  mkdir -p "$dir"
  cd "$dir"
  "$top/build/release/bench/gen_catalog" $((mb * 1000000)) 1 > SampleTest.xml
  bytes=$(stat -c %s SampleTest.xml)
  declare -A peak
  peak[catalog2tex]=$(peak_kib "$converter")
  peak[xsltproc]=$(peak_kib xsltproc -o wynik.tex "$stylesheet" SampleTest.xml)
  peak[io_floor]=$(peak_kib "$floor")
  for mode in warm cold; do
    runs=10
    [ "$mb" -ge 100 ] && runs=5
    if [ "$mode" = warm ]; then
      regime=(--warmup 1)
    else
      regime=(--prepare 'sleep 3')
      runs=$((runs / 2 + 1))
    fi
    hyperfine -N "${regime[@]}" --runs "$runs" --export-csv times.csv \
      -n catalog2tex "$converter" \
      -n xsltproc "xsltproc -o wynik.tex $stylesheet SampleTest.xml" \
      -n io_floor "$floor" >/dev/null 2>&1
    declare -A median spread
    # Columns: command,mean,stddev,median,user,system,min,max
    while IFS=, read -r name _ _ med _ _ min max; do
      median[$name]=$med
      spread[$name]=$(awk -v a="$min" -v b="$max" 'BEGIN { printf "%.3f-%.3f", a, b }')
    done < <(tail -n +2 times.csv)
    for name in catalog2tex xsltproc io_floor; do
      awk -v name="$name" -v mode="$mode" -v mb="$mb" -v bytes="$bytes" -v t="${median[$name]}" \
          -v s="${spread[$name]}" -v x="${median[xsltproc]}" -v f="${median[io_floor]}" -v p="${peak[$name]}" 'BEGIN {
        printf "%-6s %-5s %-11s %8.3fs %8.1f %12s %9.1fx %9.2fx %9.2fx\n", mb "MB", mode, name, t, bytes / t / 1e6, s,
               x / t, t / f, p * 1024 / bytes }'
    done
  done
  cd "$top"
done
# The largest catalog again, declared windows-1250, so that every byte goes
# through the conversion to UTF-8: its time and peak memory against UTF-8's,
# the two run in turn.
mb=${sizes[$((${#sizes[@]} - 1))]}
utf8_dir=$top/build/bench/$mb
legacy_dir=$top/build/bench/$mb-windows-1250
mkdir -p "$legacy_dir"
sed '1s/encoding="UTF-8"/encoding="windows-1250"/' "$utf8_dir/SampleTest.xml" > "$legacy_dir/SampleTest.xml"
utf8_peak=$(cd "$utf8_dir" && peak_kib "$converter")
legacy_peak=$(cd "$legacy_dir" && peak_kib "$converter")
hyperfine --warmup 1 --runs 5 --export-csv "$legacy_dir/times.csv" \
  -n utf-8 "cd $utf8_dir && $converter" -n windows-1250 "cd $legacy_dir && $converter" >/dev/null 2>&1
declare -A encoding_median
while IFS=, read -r name _ _ med _; do
  encoding_median[$name]=$med
done < <(tail -n +2 "$legacy_dir/times.csv")
awk -v mb="$mb" -v u="${encoding_median[utf-8]}" -v w="${encoding_median[windows-1250]}" -v up="$utf8_peak" \
    -v wp="$legacy_peak" 'BEGIN {
  printf "%s MB declared windows-1250: %.3fs against %.3fs in UTF-8 (%.2fx), peak %d MiB against %d MiB\n",
         mb, w, u, w / u, wp / 1024, up / 1024 }'

# One value of 16 M characters beyond ASCII, from a catalog declared
# ISO-8859-1 (each "é" byte becomes two of UTF-8): one plant whose common
# name is a single word of them, measured for the table and broken where
# its column needs. Its peak memory as a multiple of the file's size.
long_dir=$top/build/bench/long-value
mkdir -p "$long_dir"
{
  printf '<?xml version="1.0" encoding="ISO-8859-1"?>\n<CATALOG><PLANT><COMMON>'
  head -c 16000000 /dev/zero | tr '\0' '\351'
  printf '</COMMON><BOTANICAL>b</BOTANICAL><ZONE>5</ZONE><LIGHT>Sun</LIGHT><PRICE>2.50</PRICE>'
  printf '<AVAILABILITY>1</AVAILABILITY></PLANT></CATALOG>\n'
} > "$long_dir/SampleTest.xml"
long_bytes=$(stat -c %s "$long_dir/SampleTest.xml")
long_peak=$(cd "$long_dir" && peak_kib "$converter")
awk -v p="$long_peak" -v b="$long_bytes" 'BEGIN {
  printf "one 16 MB value (ISO-8859-1, all beyond ASCII): peak %d MiB, %.2fx the input\n", p / 1024, p * 1024 / b }'

echo "vs_xslt: how many times faster than xsltproc; vs_floor: how many times the I/O floor's time;"
echo "peak/input: peak resident memory as a multiple of the input size."
