#!/usr/bin/env bash
# Measures what the tables learn from the CPP data set on sentences they did
# not learn from: builds the reading tables from the even-numbered sentences
# and measures on the odd ones, then the other way round.
#
#   tools/accuracy/measure-heldout.sh
#
# Run tools/data/regenerate.sh first: this reuses its scratch folder (the npm
# packages and the mkdat build). Environment: ORVALIS_DATA_SCRATCH and
# ORVALIS_CPP_DIR as for regenerate.sh.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="${ORVALIS_DATA_SCRATCH:-${TMPDIR:-/tmp}/orvalis-data}"
modules="$scratch/npm/node_modules"
if [ ! -f "$scratch/npm_sources.json" ] || [ ! -d "$modules" ]; then
    echo "measure-heldout.sh: run tools/data/regenerate.sh first" >&2
    exit 1
fi
cpp_dir="${ORVALIS_CPP_DIR:-}"
if [ -z "$cpp_dir" ]; then
    for d in "$repo/../shared/data/cpp-dev" "$repo/../../shared/data/cpp-dev"; do
        if [ -f "$d/dev.sent" ]; then cpp_dir="$(cd "$d" && pwd)"; break; fi
    done
fi
if [ -z "$cpp_dir" ]; then
    echo "measure-heldout.sh: set ORVALIS_CPP_DIR to the CPP data set" >&2
    exit 1
fi

cmake --build "$scratch/build" --target mkdat orvalis-accuracy -j 2 >/dev/null
mkdat="$scratch/build/tools/mkdat"
accuracy="$scratch/build/tools/accuracy/orvalis-accuracy"

for train in even odd; do
    if [ "$train" = even ]; then measure=odd; else measure=even; fi
    out="$scratch/heldout-$train"
    mkdir -p "$out/plain" "$out/dat"
    python3 "$repo/tools/data/build_readings.py" \
        --unihan /usr/share/unicode/Unihan_Readings.txt.bz2 \
        --npm-dump "$scratch/npm_sources.json" \
        --pinyin-data "$modules/@pinyin-pro/data/json" \
        --cpp "$cpp_dir" --train-part "$train" --no-traditional --out "$out/plain"
    for table in e2 e3; do "$mkdat" pack "$out/plain/$table.txt" "$out/dat/$table.dat"; done
    echo "== learned from the $train sentences, measured on the $measure ones"
    "$accuracy" --start-folder "$out" --part "$measure" --top 15 "$cpp_dir"
done
