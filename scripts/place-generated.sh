#!/usr/bin/env bash
# Puts headers that a generator made in a temporary directory into the tree,
# or, with "true" as the first argument, only compares them with the
# checked-in ones.
#   place-generated.sh CHECK WORKDIR HEADER...
# Each HEADER is a path in the tree; WORKDIR holds the new one under its
# base name. When placing, every header is first copied beside its
# destination and then renamed over it, so that no header is ever left
# half-written. When checking, the lines that record the packages
# ("// package...") are left out of the comparison: they change with every
# point release, the tables should not. The status is 1 when a table differs.
set -euo pipefail
check=$1 work=$2
shift 2

status=0
for header in "$@"; do
  made="$work/$(basename "$header")"
  [ -s "$made" ] || { echo "$made is empty" >&2; exit 1; }
  if [ "$check" = true ]; then
    if diff -u --label "$header" --label "regenerated" <(grep -v '^// package' "$header") \
        <(grep -v '^// package' "$made") >"$work/diff.txt"; then
      echo "$header: up to date"
    else
      cat "$work/diff.txt"
      echo "$header: differs from what the generator makes now" >&2
      status=1
    fi
  fi
done
[ "$check" = true ] && exit "$status"

for header in "$@"; do
  cp "$work/$(basename "$header")" "$header.new"
done
for header in "$@"; do
  mv -f "$header.new" "$header"
  echo "Wrote $header"
done
