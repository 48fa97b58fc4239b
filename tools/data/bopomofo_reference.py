#!/usr/bin/env python3
"""Derives a reference pinyin -> 注音符号 table from the rime data: the
spelling algebra "pinyin_to_zhuyin" of zhuyin.yaml and the key maps of the
bopomofo schema, applied to every syllable of the terra_pinyin dictionary.
Output: GBK lines "syllable TAB 注音符号", sorted, LF (the form of the
BopomofoMap table, so that the tests compare bytes).

usage: bopomofo_reference.py OUT.tsv"""

import re
import sys

from pinyin_syllables import terra_syllables

RIME = "/usr/share/rime-data"


def algebra(name):
    """The xform rules of one list in zhuyin.yaml, as (pattern, replacement)."""
    rules, inside = [], False
    with open(f"{RIME}/zhuyin.yaml", encoding="utf-8") as lines:
        for line in lines:
            if re.match(r"^\S", line):
                inside = line.startswith(name + ":")
            rule = re.match(r"\s*- xform/([^/]*)/([^/]*)/", line)
            if inside and rule:
                rules.append((rule.group(1), re.sub(r"\$(\d)", r"\\\1", rule.group(2))))
    return rules


def transliteration(text, marker):
    """The 'xlit|from|to|' pair found on the first line containing `marker`."""
    for line in text.splitlines():
        found = re.search(r"xlit\|([^|]*)\|([^|]*)\|", line)
        if found and marker in line:
            return dict(zip(found.group(1), found.group(2)))
    sys.exit(f"bopomofo_reference: no xlit with {marker!r}")


def main(out_path):
    rules = algebra("pinyin_to_zhuyin")
    with open(f"{RIME}/zhuyin.yaml", encoding="utf-8") as f:
        to_keys = transliteration(f.read(), "bpmf")
    with open(f"{RIME}/bopomofo.schema.yaml", encoding="utf-8") as f:
        keys_to_zhuyin = transliteration(f.read(), "ㄅ")
    table = {}
    for syllable in terra_syllables():
        # Tone 5 lets the rules for the neutral-tone r (儿) apply.
        spelled = syllable + ("5" if syllable == "r" else "1")
        for pattern, replacement in rules:
            spelled = re.sub(pattern, replacement, spelled)
        letters = spelled.rstrip("12345")
        table[syllable] = "".join(keys_to_zhuyin[to_keys[c]] for c in letters)
    text = "".join(f"{s}\t{table[s]}\n" for s in sorted(table))
    with open(out_path, "wb") as out:
        out.write(text.encode("gbk"))
    print(f"bopomofo reference: {len(table)} syllables")


if __name__ == "__main__":
    main(sys.argv[1])
