#!/usr/bin/env bash
# Builds the benchmark corpus (about 10 MB of mixed Chinese/ASCII UTF-8 text,
# about 30 % hanzi) from Debian's Chinese packages into the folder given.
# Nothing of it belongs in the repository.
#
#   bench/make-corpus.sh OUT_DIR [SIZE_BYTES]
#
# Writes OUT_DIR/corpus.txt. The same package versions give the same bytes.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 OUT_DIR [SIZE_BYTES]" >&2
    exit 2
fi
out_dir=$1
size=${2:-10000000}
here=$(cd "$(dirname "$0")" && pwd)

packages=(manpages-zh fortunes-zh debian-reference-zh-cn python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$out_dir"
python3 "$here/corpus/build_corpus.py" "$out_dir/corpus.txt" "$size"
