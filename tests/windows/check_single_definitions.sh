#!/bin/bash
# Fails when one symbol is defined (T, D or B) in two of the given static
# libraries, which one program links together. Definitions in COFF COMDAT
# sections (".text$name": inline functions and templates, which the linker
# folds) are left out, as ELF's weak ones (W, V) are by their letters.
# Usage: check_single_definitions.sh NM ARCHIVE...
set -euo pipefail
nm=$1
shift

listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
for archive in "$@"; do
    name=$(basename "$archive")
    "$nm" --defined-only --format=sysv "$archive" |
        awk -F'|' -v archive="$name" '
            NF >= 7 && $3 ~ /^ *[TDB] *$/ && $NF !~ /\$/ {
                symbol = $1
                gsub(/ +$/, "", symbol)
                print symbol "\t" archive
            }' |
        sort -u >>"$listing"
done

if [ ! -s "$listing" ]; then
    echo "no definitions found in: $*" >&2
    exit 1
fi
duplicated=$(cut -f1 "$listing" | sort | uniq -d)
if [ -n "$duplicated" ]; then
    echo "symbols defined in more than one library:" >&2
    while read -r symbol; do
        libraries=$(awk -F'\t' -v s="$symbol" '$1 == s { print $2 }' "$listing" | tr '\n' ' ')
        echo "  $(echo "$symbol" | c++filt -_ 2>/dev/null || echo "$symbol") in $libraries" >&2
    done <<<"$duplicated"
    exit 1
fi
echo "$(wc -l <"$listing") definitions, each in one of $# libraries"
