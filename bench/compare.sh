#!/usr/bin/env bash
# Whole-process comparison of orvalis-cli with the field's converters and the
# idealised lookup loop on one corpus. Systems run in turn (A B C A B C ...)
# for several rounds so that machine noise falls on all of them alike.
#
#   bench/compare.sh [options] CORPUS ORVALIS_CLI [START_FOLDER]
#
#   CORPUS        UTF-8 text, e.g. from bench/make-corpus.sh
#   ORVALIS_CLI   the orvalis-cli binary
#   START_FOLDER  a folder that holds dat/ (the CLI runs with it as its current
#                 directory); without it synthetic data files are written
#
#   --mode M      peers (default): orvalis-cli, @napi-rs/pinyin, pinyin-pro and
#                 the ideal loop; layouts: every layout against readings only;
#                 linear: 1 MB head against the whole corpus; all: the three
#   --rounds N    rounds per mode (default 5)
#   --scratch D   scratch folder for npm packages and derived files
#                 (default ${TMPDIR:-/tmp}/orvalis-bench)
#   --build D     build folder holding bench/ideal_loop (default build/release)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
mode=peers
rounds=5
scratch=${TMPDIR:-/tmp}/orvalis-bench
build=$repo/build/release

usage() {
    sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

args=()
while [ $# -gt 0 ]; do
    case $1 in
        --mode) mode=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --scratch) scratch=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "compare.sh: unknown option $1" >&2; usage ;;
        *) args+=("$1"); shift ;;
    esac
done
[ ${#args[@]} -ge 2 ] || usage
corpus=$(realpath "${args[0]}")
cli=$(realpath "${args[1]}")
start=${args[2]:-}
case $mode in peers|layouts|linear|all) ;; *) usage ;; esac

[ -x /usr/bin/time ] || { echo "compare.sh: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
mkdir -p "$scratch"
scratch=$(realpath "$scratch")

if [ -z "$start" ]; then
    start=$scratch/synthetic
    [ -d "$start/dat" ] || "$build/bench/write_synthetic_dat" "$start"
    echo "note: synthetic data files in $start (give START_FOLDER for the real ones)"
fi
start=$(realpath "$start")
[ -d "$start/dat" ] || { echo "compare.sh: no dat/ in $start" >&2; exit 1; }

gbk_corpus=$scratch/corpus.gbk
iconv -f UTF-8 -t GBK "$corpus" > "$gbk_corpus"
head_corpus=$scratch/corpus-1mb.txt
head -c 1000000 "$corpus" | sed '$d' > "$head_corpus"

# ---- running and timing ---------------------------------------------------

declare -A name_of cmd_of input_of times_of mem_of
systems=()
loop_rates=""  # the ideal loop's own figure for its lookup loop alone

# add KEY "display name" INPUT_FILE COMMAND...  (the command reads INPUT_FILE)
add() {
    local key=$1
    systems+=("$key")
    name_of[$key]=$2
    input_of[$key]=$3
    shift 3
    cmd_of[$key]=$(printf '%q ' "$@")
    times_of[$key]=""
    mem_of[$key]=""
}

# One timed run: wall time from the shell (nanoseconds), peak RSS from time(1).
run_once() {
    local key=$1 t0 t1 rc=0
    t0=$(date +%s%N)
    (cd "$start" && eval "/usr/bin/time -f %M -o \"\$scratch/rss\" ${cmd_of[$key]}" \
        > /dev/null 2> "$scratch/stderr") || rc=$?
    t1=$(date +%s%N)
    if [ $rc -ne 0 ]; then
        echo "compare.sh: ${name_of[$key]} failed (exit $rc): ${cmd_of[$key]}" >&2
        cat "$scratch/stderr" >&2
        exit 1
    fi
    times_of[$key]+="$(( (t1 - t0) / 1000 )) "
    mem_of[$key]+="$(tail -n 1 "$scratch/rss") "
    if [ "$key" = ideal ]; then
        loop_rates+="$(sed -n 's/^ideal_loop: \([0-9.]*\) MB.*/\1/p' "$scratch/stderr") "
    fi
}

# run_rounds [KEY...]: the rounds of the systems named (default: all), in turn.
run_rounds() {
    local r key
    local keys=("$@")
    [ ${#keys[@]} -gt 0 ] || keys=("${systems[@]}")
    for key in "${keys[@]}"; do run_once "$key"; done  # warm the page cache
    for key in "${keys[@]}"; do
        times_of[$key]=""
        mem_of[$key]=""
        [ "$key" = ideal ] && loop_rates=""
    done
    for ((r = 1; r <= rounds; r++)); do
        for key in "${keys[@]}"; do run_once "$key"; done
    done
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
maximum() { tr ' ' '\n' | grep . | sort -n | tail -n 1; }
minimum() { tr ' ' '\n' | grep . | sort -n | head -n 1; }

# Prints one row per system: MB/s (median and best of the rounds) and peak MiB
# (largest of the rounds), then a ratio against the system REF:
#   ours   REF's speed over this system's on the same text (time ratio), so
#          "2.00x" means REF is twice as fast;
#   layout this system's speed over REF's on the same text (time ratio);
#   rate   this system's MB/s over REF's (the texts differ in size).
report() {
    local title=$1 ref=$2 kind=$3 key label
    case $kind in
        ours) label="ours÷this" ;;
        layout) label="this÷ref" ;;
        rate) label="MB/s÷ref" ;;
    esac
    echo
    echo "$title  ($rounds rounds, systems in turn; MB = 10^6 bytes of each system's input)"
    printf '%-32s %-6s %10s %9s %9s %9s %10s\n' system input bytes "MB/s" best "peak MiB" "$label"
    for key in "${systems[@]}"; do
        awk -v n="${name_of[$key]}" -v enc="$(encoding_of "$key")" \
            -v b="$(stat -c %s "${input_of[$key]}")" -v m="$(echo "${times_of[$key]}" | median)" \
            -v bt="$(echo "${times_of[$key]}" | minimum)" -v k="$(echo "${mem_of[$key]}" | maximum)" \
            -v rb="$(stat -c %s "${input_of[$ref]}")" -v rm="$(echo "${times_of[$ref]}" | median)" \
            -v kind="$kind" 'BEGIN {
                ratio = kind == "ours" ? m / rm : kind == "layout" ? rm / m : (b / m) / (rb / rm)
                printf "%-32s %-6s %10d %9.1f %9.1f %9.1f %9.2fx\n", n, enc, b, b / m, b / bt, k / 1024, ratio }'
    done
}

encoding_of() { [ "${input_of[$1]}" = "$gbk_corpus" ] && echo GBK || echo UTF-8; }

reset() { systems=(); }

# ---- the modes ------------------------------------------------------------

mode_peers() {
    "$here/peers/install.sh" "$scratch/peers" | sed 's/^/peer: /'
    export NODE_PATH=$scratch/peers/node_modules
    reset
    add ours "orvalis-cli 0xA0" "$corpus" "$cli" --flags 0xA0 "$corpus"
    add ours1 "orvalis-cli 0xA0 --threads 1" "$corpus" "$cli" --threads 1 --flags 0xA0 "$corpus"
    add napi "@napi-rs/pinyin phrase" "$corpus" node "$here/peers/napi-pinyin.js" "$corpus"
    add pro "pinyin-pro" "$corpus" node "$here/peers/pinyin-pro.js" "$corpus"
    add ideal "ideal loop" "$gbk_corpus" "$build/bench/ideal_loop" --dat "$start" "$gbk_corpus"
    # pinyin-pro's rounds come after the others': on a virtual machine the
    # gigabyte it frees leaves the next few processes slow to get memory
    # (the systems right after it ran about a third slower), which fell on
    # whichever system followed it in turn.
    run_rounds ours ours1 napi ideal
    run_rounds pro
    report "Whole process, tone marks + spaces, phrase resolution" ours ours
    echo "ours÷this: how many times faster orvalis-cli converts the same text (median times);"
    echo "targets: at least 2x @napi-rs/pinyin, at least 0.25x the ideal loop"
    awk -v one="$(echo "${times_of[ours1]}" | median)" -v napi="$(echo "${times_of[napi]}" | median)" \
        'BEGIN { printf "one thread: %.2fx @napi-rs/pinyin (its median time over ours)\n", napi / one }'
    echo "$loop_rates" | tr ' ' '\n' | grep . | sort -n |
        awk '{v[NR] = $1} END { if (NR) printf "ideal loop, lookup loop alone (no start-up, reading or writing): median %.1f MB/s of GBK input, best %.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'

}

mode_layouts() {
    reset
    local f
    for f in 0xA0 0x2A0 0x4A0 0x8A0 0x10A0; do
        add "l$f" "orvalis-cli $f" "$corpus" "$cli" --flags "$f" "$corpus"
    done
    run_rounds
    report "Layouts against readings only" l0xA0 layout
    echo "this÷ref: this layout's speed over readings-only on the same text; target at least 0.50x"
}

mode_linear() {
    reset
    add small "orvalis-cli 0xA0, 1 MB head" "$head_corpus" "$cli" --flags 0xA0 "$head_corpus"
    add big "orvalis-cli 0xA0, whole corpus" "$corpus" "$cli" --flags 0xA0 "$corpus"
    run_rounds
    report "Memory and time against input size" small rate
    local s b ks kb
    s=$(stat -c %s "$head_corpus"); b=$(stat -c %s "$corpus")
    ks=$(echo "${mem_of[small]}" | maximum); kb=$(echo "${mem_of[big]}" | maximum)
    awk -v s="$s" -v b="$b" -v ks="$ks" -v kb="$kb" 'BEGIN {
        slope = (kb - ks) * 1024 / (b - s)
        printf "memory: %.1f MiB + %.2f bytes per input byte (fixed part %.1f MiB)\n",
               ks / 1024, slope, (ks * 1024 - slope * s) / 1048576 }'
}

echo "corpus: $corpus ($(stat -c %s "$corpus") bytes UTF-8, $(stat -c %s "$gbk_corpus") bytes GBK)"
echo "data:   $start/dat"
case $mode in
    peers) mode_peers ;;
    layouts) mode_layouts ;;
    linear) mode_linear ;;
    all) mode_peers; mode_layouts; mode_linear ;;
esac
