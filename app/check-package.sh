#!/usr/bin/env bash
# Checks what the package hands to the desktop and to Debian's tools: the
# AppStream metadata, the desktop entry, the manual pages, the shell
# completions and the copyright file's format. With --deb BUILD_DIR it also
# builds the Debian package in BUILD_DIR (configured here with the /usr
# prefix, release flags, programs only) and runs lintian on it: errors fail,
# warnings are listed.
set -euo pipefail
cd "$(dirname "$0")"

fail=0
check() {
    local what=$1
    shift
    if ! out=$("$@" 2>&1); then
        echo "FAIL $what"
        echo "$out"
        fail=1
    else
        echo "ok   $what"
    fi
}

check "AppStream metadata" appstreamcli validate --no-net --pedantic io.github.orvalis.Orvalis.metainfo.xml
check "desktop entry" desktop-file-validate orvalis.desktop
for page in man/orvalis.1 man/orvalis-cli.1; do
    # groff's warnings name macros and escapes a man reader would show wrongly.
    check "manual page $page" bash -c "! LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l '$page' 2>&1 >/dev/null | grep ."
done
check "bash completion" bash -n completions/orvalis-cli.bash
command -v zsh >/dev/null && check "zsh completion" zsh -n completions/_orvalis-cli
command -v fish >/dev/null && check "fish completion" fish -n completions/orvalis-cli.fish
# Every License short name of a Files paragraph has its stand-alone paragraph.
check "copyright licences" python3 - debian/copyright <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = [p for p in re.split(r"\n\s*\n", text) if p.strip()]
assert paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
used, defined = set(), set()
for p in paragraphs[1:]:
    m = re.search(r"^License: *(.+)$", p, re.M)
    assert m, "paragraph without License: " + p[:60]
    names = set(re.split(r" +(?:and|or) +", m.group(1).strip()))
    (used if p.startswith("Files:") else defined).update(names)
missing = used - defined
assert not missing, "no licence text for: " + ", ".join(sorted(missing))
PY

if [ "${1:-}" = "--deb" ]; then
    build=$(realpath -m "${2:?--deb needs a build folder}")
    source_dir=$(realpath ..)
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DORVALIS_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" >/dev/null
    (cd "$build" && cpack -G DEB >/dev/null)
    deb=$(ls -t "$build"/orvalis_*.deb | head -1)
    echo "lintian $deb"
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
    echo "$report"
    if echo "$report" | grep -q '^E: '; then
        echo "FAIL lintian reports errors"
        fail=1
    else
        echo "ok   lintian: no errors"
    fi
fi
exit $fail
