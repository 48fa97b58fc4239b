#!/usr/bin/env bash
# Whole-process cost of a growing phrase table: orvalis-cli converts the same
# corpus with the tables of START_FOLDER and with a copy whose phrase table
# (dat/e2.dat) grow_phrases made FACTOR times as large with made-up phrases.
# The two run in turn, round after round, so that load from other users of
# the machine falls on both alike. Also times the start-up on a one-line
# input with each table.
#
#   bench/phrase_growth.sh [options] CORPUS ORVALIS_CLI START_FOLDER
#
#   --factor F    size of the grown table over today's (default 4)
#   --rounds N    rounds (default 15)
#   --threads N   conversion threads (default 1)
#   --flags W     option word (default 0xA0: readings only, tone marks, spaces)
#   --scratch D   scratch folder (default ${TMPDIR:-/tmp}/orvalis-bench)
#   --build D     build folder holding bench/grow_phrases (default build/release)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
factor=4
rounds=15
threads=1
flags=0xA0
scratch=${TMPDIR:-/tmp}/orvalis-bench
build=$repo/build/release

usage() {
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

args=()
while [ $# -gt 0 ]; do
    case $1 in
        --factor) factor=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --threads) threads=$2; shift 2 ;;
        --flags) flags=$2; shift 2 ;;
        --scratch) scratch=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "phrase_growth.sh: unknown option $1" >&2; usage ;;
        *) args+=("$1"); shift ;;
    esac
done
[ ${#args[@]} -eq 3 ] || usage
corpus=$(realpath "${args[0]}")
cli=$(realpath "${args[1]}")
start=$(realpath "${args[2]}")
[ -x /usr/bin/time ] || { echo "phrase_growth.sh: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
[ -f "$start/dat/e2.dat" ] || { echo "phrase_growth.sh: no dat/e2.dat in $start" >&2; exit 1; }

mkdir -p "$scratch"
grown=$(realpath "$scratch")/grown-phrases
rm -rf "$grown"
mkdir -p "$grown"
cp -r "$start/dat" "$grown/dat"
"$build/bench/grow_phrases" "$factor" "$start/dat/e2.dat" "$grown/dat/e2.dat"
line=$(realpath "$scratch")/one-line.txt
printf '\xe9\x93\xb6\xe8\xa1\x8c\xe8\xa1\x8c\xe9\x95\xbf\n' > "$line"  # 银行行长

# One run: wall seconds, user + system CPU seconds (from the shell's
# `times`, to the millisecond), peak KiB.
run_once() {
    local folder=$1 input=$2 t0 t1 cpu
    t0=$(date +%s%N)
    cpu=$(cd "$folder" && /usr/bin/time -f '%M' -o "$scratch/growth-rss" \
        "$cli" --threads "$threads" --flags "$flags" "$input" > /dev/null && times)
    cpu=${cpu##*$'\n'}  # the second line: the children's times
    t1=$(date +%s%N)
    echo "$cpu" | awk -v w="$(( (t1 - t0) / 1000 ))" -v k="$(tail -n 1 "$scratch/growth-rss")" '{
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.6f %.3f %s\n", w / 1e6, u[1] * 60 + u[2] + s[1] * 60 + s[2], k }'
}

declare -A wall cpu peak
for key in today grown today-start grown-start; do wall[$key]=""; cpu[$key]=""; peak[$key]=""; done
record() {
    local key=$1 w c p
    read -r w c p < <(run_once "$2" "$3")
    wall[$key]+="$w "; cpu[$key]+="$c "; peak[$key]+="$p "
}

echo "load before: $(uptime)"
run_once "$start" "$corpus" > /dev/null  # warm the page cache
run_once "$grown" "$corpus" > /dev/null
for ((r = 1; r <= rounds; r++)); do
    record today "$start" "$corpus"
    record grown "$grown" "$corpus"
    record today-start "$start" "$line"
    record grown-start "$grown" "$line"
done
echo "load after:  $(uptime)"

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
maximum() { tr ' ' '\n' | grep . | sort -n | tail -n 1; }

echo
echo "orvalis-cli --threads $threads --flags $flags, $rounds rounds in turn (medians)"
printf '%-34s %9s %9s %9s\n' run "wall s" "cpu s" "peak MiB"
for key in today grown today-start grown-start; do
    case $key in
        today) name="corpus, today's phrase table" ;;
        grown) name="corpus, phrase table x$factor" ;;
        today-start) name="one line, today's phrase table" ;;
        grown-start) name="one line, phrase table x$factor" ;;
    esac
    printf '%-34s %9.3f %9.3f %9.1f\n' "$name" "$(echo "${wall[$key]}" | median)" \
        "$(echo "${cpu[$key]}" | median)" "$(awk -v k="$(echo "${peak[$key]}" | maximum)" 'BEGIN {print k / 1024}')"
done
awk -v a="$(echo "${wall[today]}" | median)" -v b="$(echo "${wall[grown]}" | median)" \
    -v c="$(echo "${cpu[today]}" | median)" -v d="$(echo "${cpu[grown]}" | median)" 'BEGIN {
    printf "grown over today: wall %.3fx, cpu %.3fx (target: at most 1.05x)\n", b / a, d / c }'
