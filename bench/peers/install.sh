#!/usr/bin/env bash
# Installs the two peer converters into SCRATCH_DIR (never into the repository).
#   bench/peers/install.sh SCRATCH_DIR
set -euo pipefail
dir=${1:?usage: install.sh SCRATCH_DIR}
mkdir -p "$dir"
cd "$dir"
[ -f package.json ] || npm init -y >/dev/null
if [ ! -d node_modules/pinyin-pro ] || [ ! -d node_modules/@napi-rs/pinyin ]; then
    npm install --no-audit --no-fund --silent pinyin-pro @napi-rs/pinyin >/dev/null
fi
node -e 'for (const p of ["pinyin-pro", "@napi-rs/pinyin"]) console.log(p, require(p + "/package.json").version)'
