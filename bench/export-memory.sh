#!/usr/bin/env bash
# Peak memory and time of the command line's file exports on large inputs:
# `--docx`, `--docx --fields` and `--html`, each a separate process on the
# whole file, measured with GNU time (`apt-get install time`).
#
#   bench/export-memory.sh CLI [-d FOLDER_HOLDING_dat] [-o OUT_DIR [-k]] INPUT...
#
# The exports are written under OUT_DIR (default a scratch folder, removed
# at the end) and their sizes printed beside the figures; -k keeps them
# there (to compare two builds' files). The inputs are
# usually the 10 MB corpus of make-corpus.sh and a 50 MB file made from it
# (`for i in 1 2 3 4 5; do cat corpus.txt; done > corpus50.txt`): the
# exports should stay near the conversion's own memory however long the
# input is. The result is converted with the reading line above the hanzi
# line, tone marks and spaces.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 CLI [-d FOLDER_HOLDING_dat] [-o OUT_DIR [-k]] INPUT..." >&2
    exit 2
fi
cli=$(realpath "$1")
shift
data=$(cd "$(dirname "$0")/.." && pwd)
out=
keep=false
while getopts "d:o:k" opt; do
    case $opt in
        d) data=$(realpath "$OPTARG") ;;
        o) out=$OPTARG ;;
        k) keep=true ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ -z "$out" ]; then
    out=$(mktemp -d -t orvalis-export-bench.XXXXXX)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

printf '%-14s %-16s %10s %10s %12s  %s\n' input export "peak MiB" seconds "output MB" status
for input in "$@"; do
    input=$(realpath "$input")
    name=$(basename "$input")
    for kind in docx fields html; do
        case $kind in
            docx) file="$out/$name.docx"; args=(--docx "$file") ;;
            fields) file="$out/$name.fields.docx"; args=(--docx "$file" --fields) ;;
            html) file="$out/$name.html"; args=(--html "$file") ;;
        esac
        log="$out/$name.$kind.time"
        status=0
        (cd "$data" && /usr/bin/time -v "$cli" --layout above --tone-marks --spaces \
            "${args[@]}" "$input") 2>"$log" || status=$?
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$log")
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): *//p' "$log")
        seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' \
            <<<"$wall")
        size=$(stat -c %s "$file" 2>/dev/null || echo 0)
        printf '%-14s %-16s %10.0f %10.1f %12.1f  %s\n' "$name" "$kind" \
            "$((peak / 1024))" "$seconds" "$(awk "BEGIN { print $size / 1e6 }")" "$status"
        $keep || rm -f "$file"
    done
done
