#!/usr/bin/env bash
# Runs the libFuzzer targets, in one of three ways:
#
#   fuzz/run.sh -r [-b build-dir] [target...]
#       replays every committed input of each target once: its seeds
#       (fuzz/corpus/<target>/) and the inputs that once made it fail
#       (fuzz/regressions/<target>/). Nothing random; what CI runs first.
#   fuzz/run.sh -f | -n runs [-s seed] [-b build-dir] [-o out-dir] [target...]
#       a fixed number of runs from a fixed seed (default 1): the same
#       inputs on every machine for one build. With -f each target makes
#       its own number (fixed_runs below, some seconds each); what CI runs
#       next.
#   fuzz/run.sh [-t seconds] [-k] [-b build-dir] [-o out-dir] [target...]
#       random runs of `seconds` (default 10) each, for development.
#       With -k every crashing input is copied into fuzz/regressions/<target>/
#       to be committed with its fix, so that every later replay runs it.
#
# The fuzzing runs start from a copy of the seeds and the regression inputs
# in a scratch folder, so nothing is written back into the repository but
# what -k keeps. They print per target the executions, the edges reached
# (cov), the features (ft), the working corpus's size and the crash
# artefacts left. The scratch folders are kept under `out-dir` when given
# (crash inputs, logs), else removed unless something crashed. Exits
# non-zero when a target crashed or could not be run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds=10
runs=
seed=1
replay=false
keep=false
build="$here/../build/fuzz"
out=
fixed=false
while getopts "t:n:fs:rkb:o:" opt; do
    case $opt in
        t) seconds=$OPTARG ;;
        n) runs=$OPTARG ;;
        f) fixed=true ;;
        s) seed=$OPTARG ;;
        r) replay=true ;;
        k) keep=true ;;
        b) build=$OPTARG ;;
        o) out=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(convert_fuzz text_codec_fuzz data_files_fuzz settings_fuzz word_processor_fuzz
             segmentation_fuzz kana_fuzz export_fuzz core_fuzz)
fi

# Longest input per target: the data files and the exports take several
# pieces; the text boundary sets its own (longer) limit.
max_len() {
    case $1 in
        text_codec_fuzz) ;;
        data_files_fuzz | export_fuzz | kana_fuzz) echo -max_len=4096 ;;
        *) echo -max_len=1024 ;;
    esac
}

# The runs each target makes with -f: about as many as take a few seconds
# on two cores (the data files and the converters load tables per run).
fixed_runs() {
    case $1 in
        data_files_fuzz) echo 300 ;;
        convert_fuzz) echo 500 ;;
        word_processor_fuzz) echo 1000 ;;
        settings_fuzz | segmentation_fuzz) echo 2000 ;;
        kana_fuzz) echo 3000 ;;
        export_fuzz | text_codec_fuzz) echo 4000 ;;
        *) echo 10000 ;;
    esac
}

# The committed inputs of a target, one path a line.
committed_inputs() {
    local dir
    for dir in "$here/corpus/$1" "$here/regressions/$1"; do
        [ -d "$dir" ] && find "$dir" -type f
    done
    return 0
}

# Runs every committed input of `target` once, without mutation.
replay_target() {
    local target=$1 binary=$2 work=$3
    local -a inputs
    mapfile -t inputs < <(committed_inputs "$target" | sort)
    if [ ${#inputs[@]} -eq 0 ]; then
        printf '%-22s %12s\n' "$target" "no inputs"
        return 0
    fi
    local status=0
    "$binary" -artifact_prefix="$work/artefacts/" -timeout=60 "${inputs[@]}" >"$work/log" 2>&1 ||
        status=1
    printf '%-22s %12s %s\n' "$target" "${#inputs[@]}" "$([ $status -eq 0 ] && echo ok || echo FAILED)"
    return $status
}

# Fuzzes `target` for `seconds`, or for `runs` runs from `seed`.
fuzz_target() {
    local target=$1 binary=$2 work=$3
    mkdir -p "$work/corpus"
    committed_inputs "$target" | while read -r input; do
        cp "$input" "$work/corpus/"
    done
    local -a limit=(-max_total_time="$seconds") launch=()
    if $fixed || [ -n "$runs" ]; then
        limit=(-runs="$(if $fixed; then fixed_runs "$target"; else echo "$runs"; fi)" -seed="$seed")
        # The same runs every time: no corpus reloads on a clock, and the
        # same addresses (the fuzzer learns from compared values, pointers
        # among them, which address randomisation would change).
        limit+=(-reload=0)
        launch=("${no_aslr[@]}")
    fi
    # shellcheck disable=SC2046
    "${launch[@]}" "$binary" "$work/corpus" "${limit[@]}" -print_final_stats=1 \
        -artifact_prefix="$work/artefacts/" -timeout=60 $(max_len "$target") \
        >"$work/log" 2>&1 || true
    local execs last cov ft corpus crashes
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$work/log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(find "$work/corpus" -type f | wc -l)
    crashes=$(find "$work/artefacts" -type f | wc -l)
    printf '%-22s %12s %8s %8s %8s %8s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
        "$corpus" "$crashes"
    if $keep && [ "$crashes" -gt 0 ]; then
        mkdir -p "$here/regressions/$target"
        cp "$work/artefacts/"* "$here/regressions/$target/"
        echo "  crash inputs copied to fuzz/regressions/$target/: commit them with the fix" >&2
    fi
    [ "$crashes" -eq 0 ] && [ -n "$execs" ]
}

no_aslr=()
if { $fixed || [ -n "$runs" ]; } && ! $replay; then
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        no_aslr=(setarch "$(uname -m)" -R)
    else
        echo "setarch -R is refused here: fixed runs may differ from one run to the next" >&2
    fi
fi

status=0
if $replay; then
    printf '%-22s %12s\n' target inputs
else
    printf '%-22s %12s %8s %8s %8s %8s\n' target execs cov ft corpus crashes
fi
for target in "${targets[@]}"; do
    binary="$build/fuzz/$target"
    if [ ! -x "$binary" ]; then
        echo "$target: not built ($binary)" >&2
        status=1
        continue
    fi
    if [ -n "$out" ]; then
        work="$out/$target"
        rm -rf "$work"
        mkdir -p "$work"
    else
        work="$(mktemp -d -t "orvalis-fuzz-$target.XXXXXX")"
    fi
    mkdir -p "$work/artefacts"
    if $replay; then
        replay_target "$target" "$binary" "$work" && ok=true || ok=false
    else
        fuzz_target "$target" "$binary" "$work" && ok=true || ok=false
    fi
    if ! $ok; then
        status=1
        echo "  log and inputs kept in $work" >&2
        { grep 'Running:' "$work/log" | tail -n 1
          grep -m 3 -E 'ERROR|SUMMARY|deadly signal' "$work/log"; } | sed 's/^/  /' >&2 || true
    elif [ -z "$out" ]; then
        rm -rf "$work"
    fi
done
exit $status
