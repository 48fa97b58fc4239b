#!/usr/bin/env bash
# Regenerates every file of dat/ from its source packages.
#
#   tools/data/regenerate.sh
#
# Installs the Debian packages it reads (unicode-data, opencc, node, python3),
# installs the npm packages in a scratch folder outside the repository, builds
# mkdat, writes the reading tables (e2, e3, e5, e6, shangshengbiandiao.txt)
# and then runs tools/data/regenerate-tables.sh for the other tables.
#
# Environment:
#   ORVALIS_DATA_SCRATCH  scratch folder (default: $TMPDIR/orvalis-data)
#   ORVALIS_CPP_DIR       the CPP polyphone data set (dev.sent, dev.lb) to
#                         learn from (default: shared/data/cpp-dev beside the
#                         repository)
set -euo pipefail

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

cpp_dir="${ORVALIS_CPP_DIR:-}"
if [ -z "$cpp_dir" ]; then
    for d in "$repo/../shared/data/cpp-dev" "$repo/../../shared/data/cpp-dev"; do
        if [ -f "$d/dev.sent" ]; then cpp_dir="$(cd "$d" && pwd)"; break; fi
    done
fi
if [ -z "$cpp_dir" ] || [ ! -f "$cpp_dir/dev.sent" ]; then
    echo "regenerate.sh: the CPP data set (dev.sent, dev.lb) was not found; set ORVALIS_CPP_DIR" >&2
    exit 1
fi

echo "== reading tables"
plain="$scratch/plain"
mkdir -p "$plain" "$dat"
node "$here/dump_npm_sources.js" "$modules" "$scratch/npm_sources.json"
python3 "$here/build_readings.py" \
    --unihan /usr/share/unicode/Unihan_Readings.txt.bz2 \
    --npm-dump "$scratch/npm_sources.json" \
    --pinyin-data "$modules/@pinyin-pro/data/json" \
    --cpp "$cpp_dir" --out "$plain"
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
