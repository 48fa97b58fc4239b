#!/usr/bin/env bash
# Peak memory and time of the command line's file exports on large inputs:
# `--docx`, `--docx --fields` and `--html`, each a separate process on the
# whole file, measured with GNU time (`apt-get install time`).
#
#   bench/export-memory.sh CLI [-d FOLDER_HOLDING_dat] [-o OUT_DIR [-k]] [-x EXPORT_FILE]
#                          INPUT...
#
# The exports are written under OUT_DIR (default a scratch folder, removed
# at the end) and their sizes printed beside the figures; -k keeps them
# there (to compare two builds' files). The inputs are
# usually the 10 MB corpus of make-corpus.sh and a 50 MB file made from it
# (`for i in 1 2 3 4 5; do cat corpus.txt; done > corpus50.txt`): the
# exports should stay near the conversion's own memory however long the
# input is. The result is converted with the reading line above the hanzi
# line, tone marks and spaces.
#
# With -x (build/release/bench/export_file) the dialog's way is measured
# too, in rows "dialog-...": the converted result, as the result box holds
# it, is taken to engine text whole and exported by the functions the
# dialog's commands call (the result box and the dialog themselves left out).
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 CLI [-d FOLDER_HOLDING_dat] [-o OUT_DIR [-k]] [-x EXPORT_FILE] INPUT..." >&2
    exit 2
fi
cli=$(realpath "$1")
shift
data=$(cd "$(dirname "$0")/.." && pwd)
out=
keep=false
tool=
while getopts "d:o:kx:" opt; do
    case $opt in
        d) data=$(realpath "$OPTARG") ;;
        o) out=$OPTARG ;;
        k) keep=true ;;
        x) tool=$(realpath "$OPTARG") ;;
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
# Runs `command...` under GNU time and prints its row.
measure() {
    local name=$1 kind=$2 file=$3
    shift 3
    local log="$out/$name.$kind.time" status=0
    (cd "$data" && /usr/bin/time -v "$@") 2>"$log" || status=$?
    local peak wall seconds size
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$log")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): *//p' "$log")
    seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$wall")
    size=$(stat -c %s "$file" 2>/dev/null || echo 0)
    printf '%-14s %-16s %10.0f %10.1f %12.1f  %s\n' "$name" "$kind" \
        "$((peak / 1024))" "$seconds" "$(awk "BEGIN { print $size / 1e6 }")" "$status"
    $keep || rm -f "$file"
}

stacked=(--layout above --tone-marks --spaces)
for input in "$@"; do
    input=$(realpath "$input")
    name=$(basename "$input")
    measure "$name" docx "$out/$name.docx" "$cli" "${stacked[@]}" --docx "$out/$name.docx" "$input"
    measure "$name" fields "$out/$name.fields.docx" \
        "$cli" "${stacked[@]}" --docx "$out/$name.fields.docx" --fields "$input"
    measure "$name" html "$out/$name.html" "$cli" "${stacked[@]}" --html "$out/$name.html" "$input"
    if [ -n "$tool" ]; then
        result="$out/$name.result.txt"
        (cd "$data" && "$cli" "${stacked[@]}" "$input" >"$result" 2>/dev/null)
        for kind in docx fields html; do
            file="$out/$name.dialog.$kind"
            measure "$name" "dialog-$kind" "$file" "$tool" "$kind" "$result" "$file"
        done
        rm -f "$result"
    fi
done
