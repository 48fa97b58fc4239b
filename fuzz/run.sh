#!/usr/bin/env bash
# Runs libFuzzer targets for a while each, starting from their seed corpora.
#
#   fuzz/run.sh [-t seconds] [-b build-dir] [-o out-dir] [target...]
#
# Every target (or those named) runs for `seconds` (default 10) on a copy of
# fuzz/corpus/<target>/ in a scratch folder, so nothing is written back into
# the repository. Prints per target the executions, the edges reached (cov),
# the features (ft), the working corpus's size and the crash artefacts left.
# The scratch folders are kept under `out-dir` when given (crash inputs,
# logs), else removed unless something crashed. Exits non-zero when a target
# crashed or could not be run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds=10
build="$here/../build/fuzz"
out=
while getopts "t:b:o:" opt; do
    case $opt in
        t) seconds=$OPTARG ;;
        b) build=$OPTARG ;;
        o) out=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(convert_fuzz text_codec_fuzz data_files_fuzz settings_fuzz docx_export_fuzz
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

status=0
printf '%-22s %12s %8s %8s %8s %8s\n' target execs cov ft corpus crashes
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
    mkdir -p "$work/corpus" "$work/artefacts"
    if [ -d "$here/corpus/$target" ]; then
        cp -r "$here/corpus/$target/." "$work/corpus/"
    fi
    # shellcheck disable=SC2046
    "$binary" "$work/corpus" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/artefacts/" -timeout=60 $(max_len "$target") \
        >"$work/log" 2>&1 || true
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$work/log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(find "$work/corpus" -type f | wc -l)
    crashes=$(find "$work/artefacts" -type f | wc -l)
    printf '%-22s %12s %8s %8s %8s %8s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
        "$corpus" "$crashes"
    if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
        status=1
        echo "  log and inputs kept in $work" >&2
        grep -m 3 -E 'ERROR|SUMMARY|deadly signal' "$work/log" | sed 's/^/  /' >&2 || true
    elif [ -z "$out" ]; then
        rm -rf "$work"
    fi
done
exit $status
