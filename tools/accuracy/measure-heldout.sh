#!/usr/bin/env bash
# Measures the reading tables on every split of the labelled polyphone
# corpora and prints one table: the shipped tables (dat/), tables learned
# with one half of the CPP sentences held out (from the g2pL training split
# and the even, or the odd, CPP lines), tables from the word data alone, and
# pinyin-pro with its complete word data beside them. The g2pL development
# split is never learned from.
#
#   tools/accuracy/measure-heldout.sh
#
# Run tools/data/regenerate.sh first: this reuses its scratch folder (the npm
# packages and the build). Environment: ORVALIS_DATA_SCRATCH, ORVALIS_CPP_DIR
# and ORVALIS_G2PL_DIR as for regenerate.sh.
set -euo pipefail
# The scripts leave no compiled Python behind in the repository.
export PYTHONDONTWRITEBYTECODE=1

repo="$(cd "$(dirname "$0")/../.." && pwd)"
here="$repo/tools/accuracy"
scratch="${ORVALIS_DATA_SCRATCH:-${TMPDIR:-/tmp}/orvalis-data}"
modules="$scratch/npm/node_modules"
if [ ! -f "$scratch/npm_sources.json" ] || [ ! -d "$modules" ]; then
    echo "measure-heldout.sh: run tools/data/regenerate.sh first" >&2
    exit 1
fi

# $1 the variable naming the folder, $2 the folder's name under shared/data,
# $3 a file it must hold.
find_corpus() {
    local dir="${!1:-}" d
    if [ -z "$dir" ]; then
        for d in "$repo/../shared/data/$2" "$repo/../../shared/data/$2"; do
            if [ -f "$d/$3" ]; then dir="$(cd "$d" && pwd)"; break; fi
        done
    fi
    if [ -z "$dir" ] || [ ! -f "$dir/$3" ]; then
        echo "measure-heldout.sh: the labelled corpus $2 ($3) was not found; set $1" >&2
        return 1
    fi
    echo "$dir"
}
cpp="$(find_corpus ORVALIS_CPP_DIR cpp-dev dev.sent)/dev"
g2pl="$(find_corpus ORVALIS_G2PL_DIR g2pl train.sent)"

cmake -S "$repo" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$scratch/build" --target mkdat orvalis-accuracy -j 2 >/dev/null
mkdat="$scratch/build/tools/mkdat"
accuracy="$scratch/build/tools/accuracy/orvalis-accuracy"

# build NAME [--learn SPLIT]...: reading tables in $scratch/tables-NAME/dat.
build() {
    local out="$scratch/tables-$1"
    shift
    mkdir -p "$out/plain" "$out/dat"
    python3 "$repo/tools/data/build_readings.py" \
        --unihan /usr/share/unicode/Unihan_Readings.txt.bz2 \
        --npm-dump "$scratch/npm_sources.json" \
        --pinyin-data "$modules/@pinyin-pro/data/json" \
        --no-traditional --out "$out/plain" "$@"
    for table in e2 e3; do "$mkdat" pack "$out/plain/$table.txt" "$out/dat/$table.dat"; done
}
echo "== building the tables to compare (a few minutes)" >&2
build even --learn "$g2pl/train" --learn "$cpp:even"
build odd --learn "$g2pl/train" --learn "$cpp:odd"
build words

splits=("$cpp:odd" "$cpp:even" "$cpp" "$g2pl/dev" "$g2pl/train")
# column TITLE FOLDER SEEN-SPLITS: measures the tables of FOLDER on every split.
column() {
    printf 'column\t%s\t%s\n' "$1" "$3"
    "$accuracy" --start-folder "$2" --tsv "${splits[@]}" | sed "s/^/cell\t$1\t/"
}
{
    printf 'row\t%s\t%s\n' "$cpp:odd" "CPP dev, odd lines" "$cpp:even" "CPP dev, even lines" \
        "$cpp" "CPP dev, all" "$g2pl/dev" "g2pL dev" "$g2pl/train" "g2pL train"
    column "shipped" "$repo" "$cpp:odd,$cpp:even,$cpp,$g2pl/train"
    column "learned from g2pL train + CPP even" "$scratch/tables-even" "$cpp:even,$cpp,$g2pl/train"
    column "learned from g2pL train + CPP odd" "$scratch/tables-odd" "$cpp:odd,$cpp,$g2pl/train"
    column "word data only" "$scratch/tables-words" ""
    if [ -d "$modules/pinyin-pro" ]; then
        printf 'column\t%s\t\n' "pinyin-pro + complete"
        node "$here/peer-pinyin-pro.js" "$modules" "${splits[@]}" |
            sed "s/^/cell\tpinyin-pro + complete\t/"
    fi
} | python3 "$here/accuracy_table.py"
