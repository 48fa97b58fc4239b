#!/usr/bin/env bash
# Long inputs: orvalis-cli (and the dialog, through dialog_bench) on 10, 25
# and 50 MB made by repeating a corpus, in every layout and every notation.
# Prints one line per run and a table: mode, size, seconds, peak MiB, MiB per
# MB of input, and per mode the growth of the peak from the smallest to the
# largest size (MiB per MB): with the input streamed it stays near zero.
#
#   bench/load.sh [options] CORPUS ORVALIS_CLI START_FOLDER
#
#   CORPUS        UTF-8 text, e.g. from bench/make-corpus.sh
#   ORVALIS_CLI   the orvalis-cli binary (release build)
#   START_FOLDER  a folder that holds dat/ (the CLI runs in it)
#
#   --sizes "A B C"   input sizes in MB of 10^6 bytes (default "10 25 50")
#   --kana            kana mode through MeCab too (slow: see bench/README.md)
#   --dialog BIN      dialog_bench: the dialog at every size in its first mode
#                     (a process each, for a clean peak), then every mode at
#                     the largest size
#   --no-cli          only the dialog
#   --scratch D       folder for the inputs (default ${TMPDIR:-/tmp}/orvalis-bench)
set -euo pipefail

sizes="10 25 50"
kana=0
dialog=
run_cli=1
scratch=${TMPDIR:-/tmp}/orvalis-bench

usage() {
    sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

args=()
while [ $# -gt 0 ]; do
    case $1 in
        --sizes) sizes=$2; shift 2 ;;
        --kana) kana=1; shift ;;
        --dialog) dialog=$(realpath "$2"); shift 2 ;;
        --no-cli) run_cli=0; shift ;;
        --scratch) scratch=$2; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "load.sh: unknown option $1" >&2; usage ;;
        *) args+=("$1"); shift ;;
    esac
done
[ ${#args[@]} -eq 3 ] || usage
corpus=$(realpath "${args[0]}")
cli=$(realpath "${args[1]}")
start=$(realpath "${args[2]}")
[ -d "$start/dat" ] || { echo "load.sh: no dat/ in $start" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "load.sh: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
mkdir -p "$scratch"
scratch=$(realpath "$scratch")

# The input of SIZE MB: the corpus repeated, cut at the last line end before
# SIZE x 10^6 bytes.
input_of() {
    local size=$1 file=$scratch/load-$1mb.txt bytes
    bytes=$((size * 1000000))
    if [ ! -s "$file" ] || [ "$(stat -c %s "$file")" -gt "$bytes" ]; then
        local corpus_bytes copies
        corpus_bytes=$(stat -c %s "$corpus")
        copies=$((bytes / corpus_bytes + 1))
        for _ in $(seq "$copies"); do cat "$corpus"; done | head -c "$bytes" | sed '$d' > "$file"
    fi
    echo "$file"
}

results=$scratch/load-results.txt
: > "$results"

# ---- command line -----------------------------------------------------------

layouts="reading above below hanzi-left reading-left"
declare -A notation_args=(
    [digits]="--tone-digits"
    [marks]="--tone-marks"
    [bopomofo]="--bopomofo --tone-marks"
    [alt]="--alt"
    [wubi86]="--wubi 86"
    [wubi98]="--wubi 98"
    [kana]="--kana"
)
notations="digits marks bopomofo alt wubi86 wubi98"
[ "$kana" = 1 ] && notations="$notations kana"

failed=0
if [ "$run_cli" = 1 ]; then
    for size in $sizes; do
        file=$(input_of "$size")
        mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1e6 }')
        for notation in $notations; do
            for layout in $layouts; do
                # shellcheck disable=SC2086
                if ! out=$(cd "$start" && { /usr/bin/time -f '%e %M' -o "$scratch/load-time" \
                        "$cli" ${notation_args[$notation]} --layout "$layout" --spaces "$file" |
                        wc -c; } 2> "$scratch/load-stderr"); then
                    echo "load.sh: cli $notation/$layout failed on $size MB:" >&2
                    cat "$scratch/load-stderr" >&2
                    failed=1
                    continue
                fi
                read -r seconds kib < <(tail -n 1 "$scratch/load-time")
                echo "cli $notation/$layout $mb $seconds $((kib / 1024)) $out" | tee -a "$results"
            done
        done
    done
fi

# ---- the dialog -------------------------------------------------------------

if [ -n "$dialog" ]; then
    dialog_run() {  # SIZE ARGS...
        local size=$1 file
        shift
        file=$(input_of "$size")
        if ! (cd "$start" && ORVALIS_BENCH_START=$start ORVALIS_BENCH_TEXT=$file \
                /usr/bin/time -f '%e %M' -o "$scratch/load-time" \
                "$dialog" --load "$size" "$@" > "$scratch/load-dialog" 2> "$scratch/load-stderr"); then
            echo "load.sh: dialog on $size MB failed:" >&2
            cat "$scratch/load-stderr" >&2
            failed=1
        fi
        grep '^#' "$scratch/load-dialog" || true
        read -r _ kib < <(tail -n 1 "$scratch/load-time")
        # Each line: dialog MODE MB SECONDS GAP_MS PAINTS PEAK_SO_FAR RESULT_CHARS LOOP_MS.
        grep '^dialog ' "$scratch/load-dialog" | tee -a "$scratch/load-dialog-lines" |
            awk -v kib="$kib" -v last="$(grep -c '^dialog ' "$scratch/load-dialog")" \
                '{ n++; peak = n == last ? int(kib / 1024) : $7;
                   print $1, $2, $3, $4, peak, "-", $5, $9 }' >> "$results"
    }
    : > "$scratch/load-dialog-lines"
    for size in $sizes; do dialog_run "$size" --modes first; done
    largest=${sizes##* }
    extra=()
    [ "$kana" = 1 ] && extra=(--kana)
    dialog_run "$largest" --modes all "${extra[@]}"
fi

# ---- the table ----------------------------------------------------------------

echo
awk '
    { face[NR] = $1; mode[NR] = $2; mb[NR] = $3; sec[NR] = $4; peak[NR] = $5; gap[NR] = $7
      loop[NR] = $8
      key = $1 " " $2
      if (!(key in lo) || $3 < lo[key]) { lo[key] = $3; lopeak[key] = $5 }
      if (!(key in hi) || $3 >= hi[key]) { hi[key] = $3; hipeak[key] = $5 } }
    END {
        printf "%-6s %-22s %6s %8s %9s %9s %8s %8s\n", "face", "mode", "MB", "seconds",
               "peak MiB", "MiB/MB", "gap ms", "loop ms"
        for (i = 1; i <= NR; i++)
            printf "%-6s %-22s %6.1f %8.2f %9d %9.2f %8s %8s\n", face[i], mode[i], mb[i], sec[i],
                   peak[i], peak[i] / mb[i], gap[i] == "" ? "-" : gap[i],
                   loop[i] == "" ? "-" : loop[i]
        print ""
        print "growth of the peak from the smallest to the largest size (MiB per MB):"
        for (key in hi)
            if (hi[key] > lo[key])
                printf "  %-28s %6.2f\n", key, (hipeak[key] - lopeak[key]) / (hi[key] - lo[key])
    }' "$results"
exit "$failed"
