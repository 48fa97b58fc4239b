#!/usr/bin/env bash
# Printed pages: orvalis-cli --pdf on texts that fill about 10 and 100 A4
# pages (a worksheet sentence repeated, readings above with tone marks, the
# settings' sizes), each run a process of its own measured by /usr/bin/time.
# Prints pages, seconds, peak MiB per run and the growth of the peak per 100
# pages: the typesetter paints line by line, so it stays small (what grows is
# the PDF's own bytes, held until the file replaces the old one).
#
#   bench/print.sh ORVALIS_CLI START_FOLDER [PAGES...]
#
#   ORVALIS_CLI   the orvalis-cli binary (built with the desktop libraries)
#   START_FOLDER  a folder that holds dat/ (the CLI runs in it)
#   PAGES         page counts to aim at (default: 10 100)
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
cli=$(realpath "$1")
start=$(realpath "$2")
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(10 100)
for tool in /usr/bin/time pdfinfo; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install time poppler-utils)" >&2; exit 2; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvalis-print-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
sentence='我们是学生，他们也是老师。中国人说：你好！银行行长在长江边上。'

text() {  # text LINES > FILE
    local i
    for ((i = 0; i < $1; i++)); do echo "$sentence"; done
}

pages() {
    pdfinfo "$1" | awk '/^Pages:/ {print $2}'
}

typeset() {  # typeset LINES -> "pages seconds peak_kib"
    text "$1" >"$scratch/in.txt"
    (cd "$start" && /usr/bin/time -f '%e %M' -o "$scratch/time.txt" \
        "$cli" --layout above --spaces --tone-marks --pdf "$scratch/out.pdf" "$scratch/in.txt")
    read -r seconds peak <"$scratch/time.txt"
    echo "$(pages "$scratch/out.pdf") $seconds $peak"
}

# Lines per page, from a short run.
read -r calibration _ _ < <(typeset 200)
printf '%-8s %-8s %-8s %-10s\n' lines pages seconds peak_MiB
first_pages="" first_peak=""
for target in "${targets[@]}"; do
    lines=$(( (target * 200 + calibration - 1) / calibration ))
    read -r got seconds peak < <(typeset "$lines")
    printf '%-8s %-8s %-8s %-10s\n' "$lines" "$got" "$seconds" "$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')"
    if [ -z "$first_pages" ]; then
        first_pages=$got first_peak=$peak
    else
        awk -v p0="$first_pages" -v k0="$first_peak" -v p="$got" -v k="$peak" \
            'BEGIN {printf "peak growth: %.2f MiB per 100 pages\n", (k - k0) / 1024 / (p - p0) * 100}'
    fi
done
