#!/usr/bin/env bash
# Checks the shell scripts with shellcheck; builds everything with warnings as
# errors under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test; then builds the fuzz target with clang and runs its seed corpus
# through it.
set -euo pipefail
cd "$(dirname "$0")/.."

# LaTeX with the packages the preamble loads, for the typesetting tests (the
# list the Debian package recommends, with the Cyrillic and Greek encodings and
# cm-super-minimal's Type 1 fonts);
# valgrind for memcheck; xsltproc for the benchmark stylesheet check; clang's
# libFuzzer for the fuzz target; groff to check the manual pages; dpkg-dev,
# debhelper, lintian and build-essential (which dpkg-buildpackage requires of
# every build), with which the package test builds the Debian package and
# checks it; GNU time for the memory a run takes; shellcheck for the scripts.
mapfile -t latex_packages < <(grep -v '^#' packaging/latex-packages.txt)
scripts/install-deps.sh g++ cmake make librapidxml-dev libutf8proc-dev libgtest-dev valgrind xsltproc clang libclang-rt-14-dev \
  poppler-utils groff dpkg-dev debhelper lintian build-essential time shellcheck "${latex_packages[@]}"

# The scripts, catalog2pdf as written before it is configured among them,
# with no finding: each is mended, or disabled on its line with the reason.
shellcheck scripts/*.sh scripts/catalog2pdf.in

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCATALOG2TEX_WERROR=ON -DCATALOG2TEX_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
# LuaLaTeX caches each font the first time a document uses it, a minute or
# more for all of them: typesetting the catalog of every script once fills
# the cache, so that no LuaLaTeX test runs into its time limit on a fresh
# machine. Only its status counts; the PDF is thrown away.
fonts_log=$(mktemp)
if ! build/test/catalog2pdf --engine lualatex -o /dev/null examples/every-script.xml >"$fonts_log" 2>&1; then
  echo "LuaLaTeX could not typeset examples/every-script.xml:" >&2
  cat "$fonts_log" >&2
  rm -f "$fonts_log"
  exit 1
fi
rm -f "$fonts_log"
# The tests make their files under a temporary directory of their own, which
# must be empty again once they have run: a test leaves nothing behind.
# Open to everyone, since some tests start programs there as another user.
test_tmp=$(mktemp -d)
chmod 755 "$test_tmp"
(cd build/test && TMPDIR=$test_tmp ctest --output-on-failure -j"$(nproc)")
if [ -n "$(ls -A "$test_tmp")" ]; then
  echo "the tests left these behind in $test_tmp:" >&2
  ls -lA "$test_tmp" >&2
  exit 1
fi
rmdir "$test_tmp"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCATALOG2TEX_WERROR=ON \
  -DCATALOG2TEX_FUZZ=ON -DCATALOG2TEX_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)"
(cd build/fuzz && ctest --output-on-failure)
