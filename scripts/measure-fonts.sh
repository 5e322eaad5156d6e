#!/usr/bin/env bash
# Asks pdflatex, with wynik.tex's own preamble, what the converter needs
# to know about the document's fonts, and writes it as C++ tables:
#   latex/TypesetCharacters.h  the characters beyond ASCII that typeset in
#                                the upright, italic and bold fonts without an
#                                error or a missing glyph: directly, or as
#                                Cyrillic, Greek or Vietnamese letters in
#                                their own encodings, and which of them read
#                                back from the PDF as something else;
#   latex/GlyphWidths.h        how wide the plant table (\small, 9 pt) sets
#                                each printable ASCII character, the Polish
#                                letters, the euro sign, the Cyrillic, Greek
#                                and Vietnamese letters and every other
#                                character that typesets, in each font, the
#                                ASCII ones without the italic correction,
#                                which is measured apart; and the kerning of
#                                pairs of ASCII characters;
#   latex/CjkGlyphs.h          which characters each CJK family prints and
#                                how wide (scripts/measure-cjk-fonts.sh).
# The preamble and the escapes come from the converter itself
# (print_measured_inputs), and both tables carry their hash: the unit tests
# fail when either changes until this script has run again.
#
# The headers are written whole or not at all: they are made in a temporary
# directory and moved into place only when every step has succeeded. Each
# records the versions of the TeX packages it was measured with.
#
# With --check, nothing is replaced: the headers are made again in the
# temporary directory and their tables compared with the checked-in ones
# (the recorded versions left out); the status is 1 when they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
mapfile -t tex_packages < <(grep -v '^#' packaging/latex-packages.txt)
scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev python3 poppler-utils "${tex_packages[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target print_measured_inputs >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-query -W -f='// package: ${Package} ${Version}\n' "${tex_packages[@]}" > "$work/versions.txt"
build/release/print_measured_inputs > "$work/inputs.txt"
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
data = open(work + '/inputs.txt', 'rb').read()
digest = 0xcbf29ce484222325
for byte in data:
    digest = ((digest ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
open(work + '/hash.txt', 'w').write('0x%016X' % digest)
text = data.decode('utf-8')
preamble_text, escape_lines = text.split('% escapes\n')
preamble = preamble_text.splitlines() + [r'\tracinglostchars=2', r'\newlength\w', r'\begin{document}']
escaped = {line[0]: line[2:] for line in escape_lines.splitlines()}
escaped[' '] = r'\ '
styles = ('textrm', 'textit', 'textbf')

# Which characters inputenc knows at all (D), and which Vietnamese letters
# it knows before the T5 encoding is loaded (B): only those print in T1
# where TeX lacks T5.
lines = list(preamble)
t5 = next(k for k, line in enumerate(lines) if line.startswith(r'\IfFileExists{t5enc.def}'))
lines[t5:t5] = [r'\ifcsname u8:\detokenize{%s}\endcsname\typeout{B %X}\fi' % (chr(code), code)
                for code in [0x1A0, 0x1A1, 0x1AF, 0x1B0] + list(range(0x1EA0, 0x1EFA))]
for code in range(0xA0, 0x10000):
    if not 0xD800 <= code < 0xE000:
        lines.append(r'\ifcsname u8:\detokenize{%s}\endcsname\typeout{D %X}\fi' % (chr(code), code))
lines.append(r'\end{document}')
open(work + '/known.tex', 'w', encoding='utf-8').write('\n'.join(lines) + '\n')

# Each printable ASCII character as the converter writes it, the Polish
# letters and the euro sign, set as the plant table sets them: in the font
# alone, without the italic correction that \textit and its kin add at the
# end of their text, which is measured apart, once per glyph (K).
declarations = {'textrm': r'\rmfamily', 'textit': r'\itshape', 'textbf': r'\bfseries'}
lines = list(preamble) + [r'\small', r'\newlength\wv']
for style in styles:
    for ch in [chr(c) for c in range(32, 127)] + list('ąćęłńóśźżĄĆĘŁŃÓŚŹŻ€'):
        text = r'\euro' if ch == '€' else escaped.get(ch, ch)
        lines.append(r'\settowidth\w{{%s %s}}\typeout{W %s %d \the\w}' % (declarations[style], text, style, ord(ch)))
        lines.append(r'\settowidth\wv{\%s{%s}}\addtolength\wv{-\w}\typeout{K %s %d \the\wv}' % (style, text, style, ord(ch)))
# Each pair of printable ASCII characters that print as themselves: how
# much narrower or wider TeX sets the two together than apart, its kerning
# and ligatures (P).
plain = [chr(c) for c in range(33, 127) if chr(c) not in escaped]
for style in styles:
    lines.append(r'\def\pair#1#2{\settowidth\w{{%s #1#2}}\settowidth\wv{{%s #1}}\addtolength\w{-\wv}'
                 r'\settowidth\wv{{%s #2}}\addtolength\w{-\wv}\ifdim\w=0pt\else\typeout{P %s \number`#1/\number`#2/\the\w}\fi}'
                 % (declarations[style], declarations[style], declarations[style], style))
    for a in plain:
        for b in plain:
            lines.append(r'\pair{%s}{%s}' % (a, b))
lines.append(r'\end{document}')
open(work + '/widths.tex', 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
PY
hash=$(cat "$work/hash.txt")
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error known.tex >/dev/null)
grep '^D ' "$work/known.log" | cut -d' ' -f2 > "$work/known.txt"
grep '^B ' "$work/known.log" | cut -d' ' -f2 > "$work/known-in-t1.txt"

# Each known character typeset alone in each font, directly and, for the
# Cyrillic and Greek blocks and the Vietnamese letters, in its own encoding
# through \Cyr, \Grk or \Viet; an error or a missing glyph after its marker
# rules it out. Each probe ends a paragraph, which keeps TeX's count of
# errors in one paragraph low.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
head = open(work + '/known.tex', encoding='utf-8').read().split(r'\begin{document}')[0]
lines = [head + r'\begin{document}', r'\small']
def script(code):
    if 0x400 <= code <= 0x4FF:
        return 'Cyr'
    if 0x370 <= code <= 0x3FF or 0x1F00 <= code <= 0x1FFF:
        return 'Grk'
    if code in (0x1A0, 0x1A1, 0x1AF, 0x1B0) or 0x1EA0 <= code <= 0x1EF9:
        return 'Viet'
    return None
for line in open(work + '/known.txt'):
    code = int(line, 16)
    for style in ('textrm', 'textit', 'textbf'):
        lines.append(r'\typeout{C %X plain %s}\setbox0\vbox{\noindent\%s{%s}\par}' % (code, style, style, chr(code)))
        lines.append(r'\settowidth\w{\%s{%s}}\typeout{W \the\w}' % (style, chr(code)))
        macro = script(code)
        if macro:
            run = r'\%s{\%s{%s}{}}' % (style, macro, chr(code))
            lines.append(r'\typeout{C %X %s %s}\setbox0\vbox{\noindent%s\par}\settowidth\w{%s}\typeout{W \the\w}'
                         % (code, macro, style, run, run))
lines.append(r'\typeout{C END}')
lines.append(r'\end{document}')
open(work + '/typeset.tex', 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
PY
(cd "$work" && { pdflatex -interaction=nonstopmode typeset.tex >/dev/null || true; })
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error widths.tex >/dev/null)

# Which characters typeset, in which way, and how wide the script letters are.
python3 - "$work" <<'PY'
import sys, json
work = sys.argv[1]
seen, bad, widths = set(), set(), {}
current = None
for line in open(work + '/typeset.log', encoding='utf-8', errors='replace'):
    if line.startswith('C '):
        parts = line.split()
        current = None if parts[1] == 'END' else (int(parts[1], 16), parts[2], parts[3])
        if current:
            seen.add(current)
    elif current and line.startswith('W '):
        widths[current] = round(float(line.split()[1][:-2]) * 1000)
    elif current and (line.startswith('!') or 'Missing character' in line):
        bad.add(current)
def good(kind):
    codes = {c for c, k, _ in seen if k == kind}
    return sorted(c for c in codes if all((c, kind, s) in seen and (c, kind, s) not in bad
                                          for s in ('textrm', 'textit', 'textbf')))
# Letters of the Cyrillic and Greek blocks are always written through \Cyr
# and \Grk, whose second form prints where TeX lacks their encodings: none
# of them may be written as it is, even where this installation could.
blocks = lambda c: 0x370 <= c <= 0x4FF or 0x1F00 <= c <= 0x1FFF
result = {'plain': [c for c in good('plain') if not blocks(c)], 'Cyr': good('Cyr'), 'Grk': good('Grk'),
          'Viet': good('Viet')}
result['widths'] = {'%d' % c: [widths[(c, k, s)] for s in ('textrm', 'textit', 'textbf')]
                    for k in ('Cyr', 'Grk', 'Viet') for c in result[k]}
# Every other character as its own font sets it, where the list of printable
# ASCII, Polish letters and the euro sign measured apart does not hold it.
result['plain_widths'] = {'%d' % c: [widths[(c, 'plain', s)] for s in ('textrm', 'textit', 'textbf')]
                          for c in result['plain']}
json.dump(result, open(work + '/typeset.json', 'w'))
# Each character in the contexts a value gives it, to read the PDF's text
# back: alone, inside a word, between digits, and twice in a row (a script
# letter in a run of its own script).
head = open(work + '/known.tex', encoding='utf-8').read().split(r'\begin{document}')[0]
lines = [head + r'\begin{document}', r'\raggedright\parindent0pt']
def contexts(write):
    return r'%s x%sx 1%s1 %s' % (write(1), write(1), write(1), write(2))
for kind in ('Cyr', 'Grk'):
    for code in result[kind]:
        lines.append(r'R%X:%s\par' % (code, contexts(lambda n: r'\%s{%s}{}' % (kind, chr(code) * n))))
for code in result['plain']:
    lines.append(r'R%X:%s\par' % (code, contexts(lambda n: chr(code) * n)))
# The Vietnamese letters in T5 too: one that T1 sets stays in T1, the others
# are set through \Viet.
for code in result['Viet']:
    lines.append(r'V%X:%s\par' % (code, contexts(lambda n: r'\Viet{%s}{}' % (chr(code) * n))))
lines.append(r'\end{document}')
open(work + '/readback.tex', 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
PY
# Read back in the order of the page's content and in reading order, as a
# search or a copy of the text may take it.
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error readback.tex >/dev/null \
  && pdftotext -raw -enc UTF-8 readback.pdf readback-raw.txt && pdftotext -enc UTF-8 readback.pdf readback.txt)

python3 - "$work" "$hash" > "$work/TypesetCharacters.h" <<'PY'
import sys, json, unicodedata
work, digest = sys.argv[1], sys.argv[2]
result = json.load(open(work + '/typeset.json'))
# A character whose text does not read back exactly as itself, without
# normalisation, in every context and in both orders, blanks aside (a letter
# and a combining mark where the font builds it from an accent and a
# letter, a Latin look-alike, a glyph named after another character, two
# glyphs that a ligature joins) gets an ActualText span. So does one whose
# line is not found at all. A blank or a format character prints nothing to
# read.
read = {}
for name in ('readback-raw.txt', 'readback.txt'):
    for line in open(work + '/' + name, encoding='utf-8'):
        # The first line of each page after the first follows a form feed.
        line = line.lstrip('\f').rstrip('\n')
        if line[:1] in ('R', 'V') and ':' in line:
            code_text, text = line[1:].split(':', 1)
            read.setdefault((line[0], int(code_text, 16)), []).append(''.join(text.split()))
def misread_in(kind, codes):
    return [code for code in codes if unicodedata.category(chr(code)) not in ('Zs', 'Cf')
            and read.get((kind, code), []) != [(chr(code) + 'x%sx1%s1' + chr(code) * 2) % (chr(code), chr(code))] * 2]
misread = misread_in('R', result['plain'] + result['Cyr'] + result['Grk'])
viet_misread = misread_in('V', result['Viet'])
# A Vietnamese letter that T1 sets without T5 stays in T1, marked like the
# other letters T1 builds where it does not read back as itself, and prints
# where TeX lacks T5; every other one is set through \Viet, and only there.
known_in_t1 = {int(line, 16) for line in open(work + '/known-in-t1.txt')}
in_t1 = {c for c in result['plain'] if c in known_in_t1}
result['Viet'] = [c for c in result['Viet'] if c not in in_t1]
viet = set(result['Viet'])
result['plain'] = [c for c in result['plain'] if c not in viet]
misread = sorted({c for c in misread if c not in viet} | {c for c in viet_misread if c in viet})
for code in viet:
    result['plain_widths'].pop('%d' % code, None)
for code in in_t1:
    result['widths'].pop('%d' % code, None)
json.dump(result, open(work + '/typeset.json', 'w'))
def ranges(codes):
    out = []
    for code in sorted(codes):
        if out and out[-1][1] == code - 1:
            out[-1][1] = code
        else:
            out.append([code, code])
    return out
def table(name, comment, codes):
    print(comment)
    print('inline constexpr CharacterRange %s[] = {' % name)
    for first, last in ranges(codes):
        print('    {0x%04X, 0x%04X},' % (first, last))
    print('};')
    print()
print('// Generated by scripts/measure-fonts.sh: the characters beyond ASCII that')
print('// the preamble typesets in the upright, italic and bold fonts. Do not edit.')
print('// packages it was measured with:')
print(open(work + '/versions.txt').read(), end='')
print('#ifndef LATEX_TYPESETCHARACTERS_H')
print('#define LATEX_TYPESETCHARACTERS_H')
print()
print('#include <cstdint>')
print()
print('#include "latex/CharacterRange.h"')
print()
print('// The hash of what was measured (MeasuredInputs).')
print('inline constexpr std::uint64_t kTypesetCharactersInputsHash = %su;' % digest)
print()
print('// Each table is sorted, each range inclusive.')
table('kTypesetCharacters', '// Set in the text font as they are.', result['plain'])
table('kCyrillicLetters', '// Set through \\Cyr, in the T2A encoding, where TeX has it.', result['Cyr'])
table('kGreekLetters', '// Set through \\Grk, in the LGR encoding, where TeX has it.', result['Grk'])
table('kVietnameseLetters', '// Set through \\Viet, in the T5 encoding, where TeX has it.', result['Viet'])
table('kMisreadCharacters', '// Characters whose glyphs read back as something else.', misread)
print('#endif')
PY

python3 - "$work" "$hash" > "$work/GlyphWidths.h" <<'PY'
import sys, json
work, digest = sys.argv[1], sys.argv[2]
widths, corrections, pairs = {}, {}, {}
for line in open(work + '/widths.log', encoding='utf-8', errors='replace'):
    if line.startswith('W '):
        _, style, code, width = line.split()
        widths.setdefault(int(code), {})[style] = round(float(width[:-2]) * 1000)
    elif line.startswith('K '):
        _, style, code, width = line.split()
        corrections.setdefault(int(code), {})[style] = round(float(width[:-2]) * 1000)
    elif line.startswith('P '):
        _, style, numbers = line.split()
        first, second, width = numbers.split('/')
        pairs.setdefault((int(first), int(second)), {})[style] = round(float(width[:-2]) * 1000)
styles = ('textrm', 'textit', 'textbf')
rows = {code: [w[s] for s in styles] + [corrections[code]['textit']] for code, w in widths.items()}
# The other characters are measured as \textit sets them, its correction
# included in the width.
measured = json.load(open(work + '/typeset.json'))
for code, w in measured['widths'].items():
    rows[int(code)] = w + [0]
for code, w in measured['plain_widths'].items():
    rows.setdefault(int(code), w + [0])
print('// Generated by scripts/measure-fonts.sh: how wide the plant table sets each')
print('// character in its 9 pt fonts, in thousandths of a point. Do not edit.')
print('// packages it was measured with:')
print(open(work + '/versions.txt').read(), end='')
print('#ifndef LATEX_GLYPHWIDTHS_H')
print('#define LATEX_GLYPHWIDTHS_H')
print()
print('#include <cstdint>')
print()
print('// The hash of what was measured (MeasuredInputs).')
print('inline constexpr std::uint64_t kGlyphWidthsInputsHash = %su;' % digest)
print()
print('struct GlyphWidth {')
print('    char32_t code;')
print('    std::uint16_t upright, italic, bold;')
print('    // What \\textit adds after the glyph when it ends the text.')
print('    std::uint16_t italic_correction;')
print('};')
print()
print('// How much two printable ASCII characters that print as themselves are set')
print('// closer together (negative) or further apart than alone: kerning and')
print('// ligatures; pairs for which every font gives 0 are left out.')
print('struct GlyphPair {')
print('    char first, second;')
print('    std::int16_t upright, italic, bold;')
print('};')
print()
print('// Sorted by code point: the printable ASCII characters (special characters as')
print('// the converter escapes them), the Polish letters, the euro sign, the')
print('// Cyrillic, Greek and Vietnamese letters in their own encodings, and every')
print('// other character that the fonts set.')
print('inline constexpr GlyphWidth kGlyphWidths[] = {')
for code in sorted(rows):
    print('    {0x%04X, %d, %d, %d, %d},' % (code, *rows[code]))
print('};')
print()
def char_literal(code):
    return "'\\''" if code == 39 else "'%s'" % chr(code)
print('// Sorted by the first character, then the second.')
print('inline constexpr GlyphPair kGlyphPairs[] = {')
for first, second in sorted(pairs):
    p = pairs[(first, second)]
    print('    {%s, %s, %d, %d, %d},' % (char_literal(first), char_literal(second), *[p.get(s, 0) for s in styles]))
print('};')
print()
print('#endif')
PY
# The CJK fonts, a step of its own that measures only when its inputs change.
cjk_status=0
scripts/measure-cjk-fonts.sh "$check" build/release/print_measured_inputs || cjk_status=$?
scripts/place-generated.sh "$check" "$work" latex/TypesetCharacters.h latex/GlyphWidths.h
exit "$cjk_status"
