#!/usr/bin/env bash
# Regenerates the other tables of dat/ from their Debian and npm sources:
#   e1.dat kana romaji, e4.dat bopomofo, e7.dat / e8.dat Cantonese,
#   e9.dat Wubi codes, 分词2.txt ... 分词5.txt word lists,
# and the bopomofo reference table of the data tests.
#
# usage: tools/data/regenerate-tables.sh [--no-install]
#   MKDAT=path/to/mkdat   use that mkdat instead of building one
#   WUBI98=path/to/wubi98-full-codes.tsv   (default: ../shared/data/ beside the repo)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
here=tools/data
export PYTHONDONTWRITEBYTECODE=1

packages=(rime-data-bopomofo rime-data-terra-pinyin rime-data-jyut6ping3 ibus-table-wubi
          fcitx-table-wubi unicode-data python3-jieba opencc python3)
npm_packages=(hepburn@1.3.0 wanakana@5.3.1)

if [ "${1:-}" != "--no-install" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${packages[@]}" >/dev/null
    # A node installed otherwise (with its own npm) is left alone.
    if ! command -v npm >/dev/null; then
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            nodejs npm >/dev/null
    fi
fi

if [ -z "${MKDAT:-}" ]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j2 --target mkdat >/dev/null
    MKDAT="$root/build/dev/tools/mkdat"
fi

wubi98=${WUBI98:-$root/../shared/data/wubi98-full-codes.tsv}
if [ ! -f "$wubi98" ]; then
    echo "regenerate-tables: no Wubi-98 table at $wubi98 (set WUBI98)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 $here/kana_table.py "$work/e1.txt" "$work/e1.tsv"
python3 $here/bopomofo_table.py "$work/e4.txt"
python3 $here/cantonese_tables.py "$work/e8.txt" "$work/e7.txt"
python3 $here/wubi_table.py "$wubi98" "$work/e9.txt"
python3 $here/segmentation_lists.py "$work"
python3 $here/bopomofo_reference.py tests/data/bopomofo_reference.tsv

(cd "$work" && npm install --silent --no-audit --no-fund --no-save "${npm_packages[@]}" >/dev/null)
NODE_PATH="$work/node_modules" node $here/check_kana.js "$work/e1.tsv"

mkdir -p dat
for n in 1 4 7 8 9; do
    "$MKDAT" pack "$work/e$n.txt" "dat/e$n.dat"
done
for n in 2 3 4 5; do
    cp "$work/分词$n.txt" "dat/分词$n.txt"
done

echo "sources:"
for p in "${packages[@]:0:8}"; do
    echo "  $p $(dpkg-query -W -f='${Version}' "$p")"
done
echo "  npm ${npm_packages[*]}"
