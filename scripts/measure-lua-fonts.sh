#!/usr/bin/env bash
# Reads from the font files of latex/LuaFonts.h which characters a LuaTeX
# run of the document can set, and an upper bound of how wide the plant
# table (\small, 9 pt) sets each, and writes latex/LuaGlyphs.h, with the
# hash of the font list (print_measured_inputs --lua) and the versions of
# the font packages.
#   measure-lua-fonts.sh [--check]
# The files are read directly (their character maps and advance widths),
# so no TeX runs. A character counts as covered when one of the fonts maps
# it to a glyph; controls, private use, surrogates, noncharacters and format
# characters are left out. Its bound is the widest advance any of the fonts
# that cover it gives it, upright or bold; the bound of a range of the table
# is the widest of its characters, measured over at most 64 characters at a
# time, so that a narrow script is not measured with a wide one's glyphs.
# With --check the header is made again and compared with the checked-in one;
# the status is 1 when they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
font_packages=(fonts-lmodern fonts-noto-core fonts-noto-cjk fonts-symbola)
scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev python3 "${font_packages[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target print_measured_inputs >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/release/print_measured_inputs --lua > "$work/inputs.txt"
dpkg-query -W -f='// package: ${Package} ${Version}\n' "${font_packages[@]}" > "$work/versions.txt"
python3 - "$work" > "$work/LuaGlyphs.h" <<'PY'
import os, struct, sys, unicodedata
work = sys.argv[1]
data = open(work + '/inputs.txt', 'rb').read()
digest = 0xcbf29ce484222325
for byte in data:
    digest = ((digest ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF

roots = ['/usr/share/fonts', '/usr/share/texmf/fonts/opentype', '/usr/share/texlive/texmf-dist/fonts/opentype']
found = {}
for root in roots:
    for directory, _, files in os.walk(root):
        for name in files:
            found.setdefault(name, os.path.join(directory, name))

def faces(blob):
    """The offsets of the table directories of a font file or collection."""
    if blob[:4] == b'ttcf':
        count, = struct.unpack('>I', blob[8:12])
        return list(struct.unpack('>%dI' % count, blob[12:12 + 4 * count]))
    return [0]

def tables(blob, offset):
    count, = struct.unpack('>H', blob[offset + 4:offset + 6])
    result = {}
    for n in range(count):
        tag, _, start, length = struct.unpack('>4sIII', blob[offset + 12 + 16 * n:offset + 28 + 16 * n])
        result[tag.decode('latin-1')] = (start, length)
    return result

def character_map(blob, start):
    """Code point -> glyph, from the best Unicode subtable (format 12, else 4)."""
    count, = struct.unpack('>H', blob[start + 2:start + 4])
    best = None
    for n in range(count):
        platform, encoding, offset = struct.unpack('>HHI', blob[start + 4 + 8 * n:start + 12 + 8 * n])
        form, = struct.unpack('>H', blob[start + offset:start + offset + 2])
        unicode = platform == 0 or (platform == 3 and encoding in (1, 10))
        if unicode and form in (4, 12) and (best is None or form > best[0]):
            best = (form, start + offset)
    glyphs = {}
    form, at = best
    if form == 12:
        groups, = struct.unpack('>I', blob[at + 12:at + 16])
        for n in range(groups):
            first, last, glyph = struct.unpack('>III', blob[at + 16 + 12 * n:at + 28 + 12 * n])
            for code in range(first, last + 1):
                glyphs[code] = glyph + code - first
    else:
        segments = struct.unpack('>H', blob[at + 6:at + 8])[0] // 2
        ends = struct.unpack('>%dH' % segments, blob[at + 14:at + 14 + 2 * segments])
        base = at + 16 + 2 * segments
        starts = struct.unpack('>%dH' % segments, blob[base:base + 2 * segments])
        deltas = struct.unpack('>%dh' % segments, blob[base + 2 * segments:base + 4 * segments])
        range_base = base + 4 * segments
        offsets = struct.unpack('>%dH' % segments, blob[range_base:range_base + 2 * segments])
        for s in range(segments):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if offsets[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    where = range_base + 2 * s + offsets[s] + 2 * (code - starts[s])
                    glyph, = struct.unpack('>H', blob[where:where + 2])
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    glyphs[code] = glyph
    return glyphs

def advances(path):
    """Code point -> advance in thousandths of a point at 9 pt, widest over the faces."""
    blob = open(path, 'rb').read()
    result = {}
    for face in faces(blob):
        t = tables(blob, face)
        units_per_em, = struct.unpack('>H', blob[t['head'][0] + 18:t['head'][0] + 20])
        metrics, = struct.unpack('>H', blob[t['hhea'][0] + 34:t['hhea'][0] + 36])
        hmtx = t['hmtx'][0]
        for code, glyph in character_map(blob, t['cmap'][0]).items():
            index = min(glyph, metrics - 1)
            advance, = struct.unpack('>H', blob[hmtx + 4 * index:hmtx + 4 * index + 2])
            width = -(-advance * 9000 // units_per_em)
            if width > result.get(code, -1):
                result[code] = width
    return result

widths = {}
for line in data.decode('utf-8').splitlines():
    name, regular, bold = line.split('|')
    for file in sorted({regular, bold}):
        if file not in found:
            sys.exit('%s of %s is not installed' % (file, name))
        for code, width in advances(found[file]).items():
            if width > widths.get(code, -1):
                widths[code] = width

def printable(code):
    if code < 0x20 or (0x7F <= code < 0xA0) or (code & 0xFFFE) == 0xFFFE or 0xFDD0 <= code <= 0xFDEF:
        return False
    return unicodedata.category(chr(code)) not in ('Cc', 'Co', 'Cs', 'Cf', 'Cn')

covered = sorted(code for code in widths if printable(code))
ranges = []
for code in covered:
    width = widths[code]
    last = ranges[-1] if ranges else None
    if last and last[1] == code - 1 and code // 64 == last[0] // 64:
        last[1] = code
        last[2] = max(last[2], width)
    else:
        ranges.append([code, code, width])
# Neighbouring ranges of one bound are one.
merged = []
for first, last, width in ranges:
    if merged and merged[-1][1] == first - 1 and merged[-1][2] == width:
        merged[-1][1] = last
    else:
        merged.append([first, last, width])
ranges = merged
print('// Generated by scripts/measure-lua-fonts.sh: the characters that the fonts')
print('// of a LuaTeX run (latex/LuaFonts.h) cover, and an upper bound of how wide')
print('// the plant table (9 pt) sets them, in thousandths of a point. Do not edit.')
print('// packages it was measured with:')
print(open(work + '/versions.txt').read(), end='')
print('#ifndef LATEX_LUAGLYPHS_H')
print('#define LATEX_LUAGLYPHS_H')
print()
print('#include <cstdint>')
print()
print('// The hash of the font list it was measured from (MeasuredInputs::LuaText).')
print('inline constexpr std::uint64_t kLuaGlyphsInputsHash = 0x%016Xu;' % digest)
print()
print('// Characters first to last, inclusive, none wider than `width`.')
print('struct LuaGlyphRange {')
print('    char32_t first, last;')
print('    std::uint32_t width;')
print('};')
print()
print('// Sorted; %d characters in %d ranges.' % (len(covered), len(ranges)))
print('inline constexpr LuaGlyphRange kLuaGlyphs[] = {')
cells = ['{0x%04X, 0x%04X, %d},' % tuple(r) for r in ranges]
for n in range(0, len(cells), 4):
    print('    ' + ' '.join(cells[n:n + 4]))
print('};')
print()
print('#endif')
PY
scripts/place-generated.sh "$check" "$work" latex/LuaGlyphs.h
