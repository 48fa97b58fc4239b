#!/usr/bin/env bash
# Regenerates every file of dat/ from its source packages.
#
#   tools/data/regenerate.sh
#
# Installs the Debian packages it reads (unicode-data, opencc, node, python3),
# installs the npm packages in a scratch folder outside the repository, builds
# mkdat, writes the reading tables (e2, e3, e5, e6, shangshengbiandiao.txt),
# learned from the labelled polyphone corpora, and then runs
# tools/data/regenerate-tables.sh for the other tables.
#
# Environment:
#   ORVALIS_DATA_SCRATCH  scratch folder (default: $TMPDIR/orvalis-data)
#   ORVALIS_CPP_DIR       the CPP polyphone data set (dev.sent, dev.lb) to
#                         learn from (default: shared/data/cpp-dev beside the
#                         repository)
#   ORVALIS_G2PL_DIR      the g2pL polyphone data set; its training split
#                         (train.sent, train.lb) is learned from (default:
#                         shared/data/g2pl beside the repository)
set -euo pipefail
# The scripts leave no compiled Python behind in the repository.
export PYTHONDONTWRITEBYTECODE=1

repo="$(cd "$(dirname "$0")/../.." && pwd)"
here="$repo/tools/data"
scratch="${ORVALIS_DATA_SCRATCH:-${TMPDIR:-/tmp}/orvalis-data}"
dat="$repo/dat"

# Pinned so that the same command gives the same files.
npm_packages=(pinyin-pro@3.29.5 @pinyin-pro/data@1.3.1 pinyin@4.0.0)

sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi

echo "== Debian packages"
debs=(unicode-data opencc python3 g++ cmake ninja-build pkg-config libopencc-dev)
# A node that came with its own npm (not Debian's) stays as it is.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then debs+=(nodejs npm); fi
$sudo_cmd apt-get update -qq
$sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${debs[@]}" >/dev/null

echo "== npm packages in $scratch"
mkdir -p "$scratch/npm"
if [ ! -f "$scratch/npm/package.json" ]; then
    (cd "$scratch/npm" && npm init -y >/dev/null)
fi
(cd "$scratch/npm" && npm install --no-audit --no-fund --silent "${npm_packages[@]}")
modules="$scratch/npm/node_modules"

echo "== mkdat"
cmake -S "$repo" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$scratch/build" --target mkdat -j 2 >/dev/null
mkdat="$scratch/build/tools/mkdat"

# The labelled corpora: $1 the variable naming the folder, $2 the folder's
# name under shared/data, $3 a file it must hold.
find_corpus() {
    local dir="${!1:-}" d
    if [ -z "$dir" ]; then
        for d in "$repo/../shared/data/$2" "$repo/../../shared/data/$2"; do
            if [ -f "$d/$3" ]; then dir="$(cd "$d" && pwd)"; break; fi
        done
    fi
    if [ -z "$dir" ] || [ ! -f "$dir/$3" ]; then
        echo "regenerate.sh: the labelled corpus $2 ($3) was not found; set $1" >&2
        return 1
    fi
    echo "$dir"
}
cpp_dir="$(find_corpus ORVALIS_CPP_DIR cpp-dev dev.sent)"
g2pl_dir="$(find_corpus ORVALIS_G2PL_DIR g2pl train.sent)"

echo "== reading tables"
plain="$scratch/plain"
mkdir -p "$plain" "$dat"
node "$here/dump_npm_sources.js" "$modules" "$scratch/npm_sources.json"
python3 "$here/build_readings.py" \
    --unihan /usr/share/unicode/Unihan_Readings.txt.bz2 \
    --npm-dump "$scratch/npm_sources.json" \
    --pinyin-data "$modules/@pinyin-pro/data/json" \
    --learn "$g2pl_dir/train" --learn "$cpp_dir/dev" --out "$plain"
for table in e2 e3 e5 e6; do
    "$mkdat" pack "$plain/$table.txt" "$dat/$table.dat"
done
cp "$plain/shangshengbiandiao.txt" "$dat/shangshengbiandiao.txt"

if [ -f "$here/regenerate-tables.sh" ]; then
    echo "== other tables"
    wubi98="$cpp_dir/../wubi98-full-codes.tsv"
    if [ -z "${WUBI98:-}" ] && [ -f "$wubi98" ]; then export WUBI98="$wubi98"; fi
    MKDAT="$mkdat" bash "$here/regenerate-tables.sh"
fi
echo "== done: $dat"
