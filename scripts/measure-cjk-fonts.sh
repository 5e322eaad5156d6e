#!/usr/bin/env bash
# The step of scripts/measure-fonts.sh that measures the CJK fonts: which
# characters each family of TeX's CJK package prints, so that they read back
# from the PDF as themselves, and how wide the plant table (\small, 9 pt)
# sets them. It writes latex/CjkGlyphs.h, with the hash of what it measured
# (print_measured_inputs --cjk: the preamble's CJK block, the families and
# the characters a run may hold) and the versions of the CJK packages.
#   measure-cjk-fonts.sh CHECK PRINT_MEASURED_INPUTS
# It takes several minutes, so it measures only when the inputs or the
# packages' versions differ from the header's, or when CHECK is "true":
# then the header is made again and compared with the checked-in one, as
# scripts/place-generated.sh does; the status is 1 when they differ.
# One pdflatex run per family sets every candidate character.
set -euo pipefail
cd "$(dirname "$0")/.."
check=$1 print_inputs=$2
header=latex/CjkGlyphs.h

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$print_inputs" --cjk > "$work/inputs.txt"
mapfile -t cjk_packages < <(grep -v '^#' packaging/latex-packages.txt | grep '^latex-cjk')
[ "${#cjk_packages[@]}" -gt 0 ] || { echo "packaging/latex-packages.txt names no latex-cjk package" >&2; exit 1; }
dpkg-query -W -f='// package: ${Package} ${Version}\n' "${cjk_packages[@]}" > "$work/versions.txt"
hash=$(python3 - "$work/inputs.txt" <<'PY'
import sys
digest = 0xcbf29ce484222325
for byte in open(sys.argv[1], 'rb').read():
    digest = ((digest ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
print('0x%016X' % digest)
PY
)
if [ "$check" != true ] && grep -qx "inline constexpr std::uint64_t kCjkGlyphsInputsHash = ${hash}u;" "$header" \
    && diff -q <(grep '^// package: ' "$header") "$work/versions.txt" >/dev/null; then
  echo "$header: inputs and packages unchanged, not measured again"
  exit 0
fi

# Each candidate character alone in a box, as a run of one family sets it:
# an error or a missing glyph after its marker rules it out, and so does a
# width of 0; the box then goes on the page after its code, to be read back.
# Each ends a paragraph, which keeps TeX's count of errors in one paragraph
# low. A character that inputenc knows is left out: the CJK package hands it
# to inputenc, which sets it in the text fonts. A family's font is split into one font per 256 characters: a
# character whose font is missing is left out (TeX would stop at it), and
# no font is made.
python3 - "$work" <<'PY'
import sys, re, subprocess
work = sys.argv[1]
def fonts_present(family):
    description = subprocess.run(['kpsewhich', 'c70%s.fd' % family], capture_output=True, text=True).stdout.strip()
    if not description:
        return set()
    match = re.search(r'\{m\}\{n\}\s*\{\s*<->\s*CJK\s*\*\s*(\w+)\s*\}', open(description).read())
    if not match:
        return set()
    names = ['%s%02x.tfm' % (match.group(1), plane) for plane in range(256)]
    found = subprocess.run(['kpsewhich'] + names, capture_output=True, text=True).stdout.split()
    return {int(name[-6:-4], 16) for name in found}
text = open(work + '/inputs.txt', encoding='utf-8').read()
head, rest = text.split('% families\n')
families_text, ranges_text = rest.split('% characters\n')
families = families_text.split()
codes = []
for line in ranges_text.splitlines():
    first, last = (int(part, 16) for part in line.split())
    codes.extend(range(first, last + 1))
open(work + '/families.txt', 'w').write('\n'.join(families) + '\n')
for family in families:
    planes = fonts_present(family)
    lines = [head + r'\tracinglostchars=2', r'\begin{document}', r'\raggedright\parindent0pt']
    for code in [code for code in codes if code >> 8 in planes]:
        lines.append(r'\typeout{C %X}\ifcsname u8:\detokenize{%s}\endcsname\typeout{L}\else'
                     r'\setbox0\hbox{\small\Cjk{%s}{%s}{}}\typeout{W \the\wd0}R%X:\box0\par\fi'
                     % (code, chr(code), family, chr(code), code))
    lines.append(r'\typeout{C END}')
    lines.append(r'\end{document}')
    open('%s/%s.tex' % (work, family), 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
PY
while read -r family; do
  (cd "$work" && { MKTEXTFM=0 MKTEXPK=0 MKTEXMF=0 pdflatex -interaction=nonstopmode "$family.tex" >/dev/null || true; })
  [ -s "$work/$family.pdf" ] || { echo "pdflatex made no PDF for $family" >&2; exit 1; }
  pdftotext -raw -enc UTF-8 "$work/$family.pdf" "$work/$family.txt"
done < "$work/families.txt"

python3 - "$work" "$hash" > "$work/CjkGlyphs.h" <<'PY'
import sys, unicodedata
work, digest = sys.argv[1], sys.argv[2]
families = open(work + '/families.txt').read().split()
tables = {}
for family in families:
    widths, bad, current = {}, set(), None
    for line in open('%s/%s.log' % (work, family), encoding='utf-8', errors='replace'):
        if line.startswith('C '):
            current = None if line.split()[1] == 'END' else int(line.split()[1], 16)
        elif current is not None and line.startswith('W '):
            widths[current] = round(float(line.split()[1][:-2]) * 1000)
        elif current is not None and (line.startswith('!') or 'Missing character' in line or line == 'L\n'):
            bad.add(current)
    read = {}
    for line in open('%s/%s.txt' % (work, family), encoding='utf-8'):
        line = line.lstrip('\f').rstrip('\n')
        if line.startswith('R') and ':' in line:
            code_text, text = line[1:].split(':', 1)
            read[int(code_text, 16)] = text.strip()
    printed = {}
    misread = 0
    for code, width in widths.items():
        if code in bad or width <= 0:
            continue
        # A blank prints nothing to read back; every other character must
        # read back exactly as itself, without normalisation, or it is left
        # to its placeholder.
        blank = unicodedata.category(chr(code)) == 'Zs'
        if not blank and read.get(code, '') != chr(code):
            misread += 1
            continue
        printed[code] = width
    print('%s: %d characters print, %d more set but read back as something else' % (family, len(printed), misread),
          file=sys.stderr)
    tables[family] = printed
print('// Generated by scripts/measure-fonts.sh: the characters that each family of')
print('// the CJK package prints, reading back as themselves, and how wide the plant')
print('// table (9 pt) sets them, in thousandths of a point. Do not edit.')
print('// packages it was measured with:')
print(open(work + '/versions.txt').read(), end='')
print('#ifndef LATEX_CJKGLYPHS_H')
print('#define LATEX_CJKGLYPHS_H')
print()
print('#include <cstdint>')
print()
print('// The hash of what was measured (MeasuredInputs::CjkText).')
print('inline constexpr std::uint64_t kCjkGlyphsInputsHash = %su;' % digest)
print()
print('// Characters first to last, inclusive, all of one width.')
print('struct CjkGlyphRange {')
print('    char32_t first, last;')
print('    std::uint16_t width;')
print('};')
print()
for family in families:
    ranges = []
    for code in sorted(tables[family]):
        width = tables[family][code]
        if ranges and ranges[-1][1] == code - 1 and ranges[-1][2] == width:
            ranges[-1][1] = code
        else:
            ranges.append([code, code, width])
    print('// Sorted; %d characters.' % len(tables[family]))
    print('inline constexpr CjkGlyphRange k%sGlyphs[] = {' % family.capitalize())
    # Four ranges a line, as the other generated tables.
    cells = ['{0x%04X, 0x%04X, %d},' % (first, last, width) for first, last, width in ranges]
    for n in range(0, len(cells), 4):
        print('    ' + ' '.join(cells[n:n + 4]))
    print('};')
    print()
print('#endif')
PY
scripts/place-generated.sh "$check" "$work" "$header"
