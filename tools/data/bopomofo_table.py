#!/usr/bin/env python3
"""Writes the BopomofoMap table: one line per syllable, "syllable TAB 注音符号",
LF line ends, GBK. The 注音符号 are computed from the spelling rules of
Hanyu Pinyin, not looked up.

usage: bopomofo_table.py OUT.txt"""

import sys

from pinyin_syllables import all_syllables

INITIALS = {
    "b": "ㄅ", "p": "ㄆ", "m": "ㄇ", "f": "ㄈ", "d": "ㄉ", "t": "ㄊ", "n": "ㄋ",
    "l": "ㄌ", "g": "ㄍ", "k": "ㄎ", "h": "ㄏ", "j": "ㄐ", "q": "ㄑ", "x": "ㄒ",
    "zh": "ㄓ", "ch": "ㄔ", "sh": "ㄕ", "r": "ㄖ", "z": "ㄗ", "c": "ㄘ", "s": "ㄙ",
}

# Finals in their full (unabbreviated) spelling.
FINALS = {
    "": "", "a": "ㄚ", "o": "ㄛ", "e": "ㄜ", "eh": "ㄝ", "ai": "ㄞ", "ei": "ㄟ",
    "ao": "ㄠ", "ou": "ㄡ", "an": "ㄢ", "en": "ㄣ", "ang": "ㄤ", "eng": "ㄥ",
    "er": "ㄦ",
    "i": "ㄧ", "ia": "ㄧㄚ", "io": "ㄧㄛ", "ie": "ㄧㄝ", "iai": "ㄧㄞ",
    "iao": "ㄧㄠ", "iou": "ㄧㄡ", "ian": "ㄧㄢ", "in": "ㄧㄣ", "iang": "ㄧㄤ",
    "ing": "ㄧㄥ",
    "u": "ㄨ", "ua": "ㄨㄚ", "uo": "ㄨㄛ", "uai": "ㄨㄞ", "uei": "ㄨㄟ",
    "uan": "ㄨㄢ", "uen": "ㄨㄣ", "uang": "ㄨㄤ", "ueng": "ㄨㄥ", "ung": "ㄨㄥ",
    "v": "ㄩ", "ve": "ㄩㄝ", "van": "ㄩㄢ", "vn": "ㄩㄣ", "iung": "ㄩㄥ",
}

# Syllables outside the initial + final scheme. GBK has no ㄫ, so ng and hng
# take the forms Taiwanese dictionaries print for 嗯 and 哼.
SPECIAL = {
    "r": "ㄦ", "m": "ㄇ", "hm": "ㄏㄇ", "n": "ㄣ", "ng": "ㄣ", "hng": "ㄏㄥ",
}

EMPTY_RHYME_INITIALS = {"zh", "ch", "sh", "r", "z", "c", "s"}


def split_initial(syllable):
    for length in (2, 1):
        head = syllable[:length]
        if head in INITIALS and len(syllable) > length:
            return head, syllable[length:]
    return "", syllable


def zero_initial_final(rest):
    """y/w spellings back to the finals they stand for: yi -> i, ya -> ia,
    yu -> v, wu -> u, wa -> ua, wong -> ueng."""
    if rest.startswith("yu"):
        return "v" + rest[2:]
    if rest.startswith("yi"):
        return rest[1:]
    if rest.startswith("y"):
        return "i" + rest[1:]
    if rest == "wong":
        return "ueng"
    if rest.startswith("wu"):
        return rest[1:]
    if rest.startswith("w"):
        return "u" + rest[1:]
    return rest


def full_final(initial, final):
    if initial in ("j", "q", "x") and final.startswith("u"):
        final = "v" + final[1:]
    if initial in EMPTY_RHYME_INITIALS and final == "i":
        return ""
    expansions = {"iu": "iou", "ui": "uei", "un": "uen", "ong": "ung", "iong": "iung"}
    if initial and final == "ue":  # lue / nue, the spelling without v
        return "ve"
    return expansions.get(final, final)


def to_bopomofo(syllable):
    """The 注音符号 of a syllable, or None when it is no Mandarin syllable."""
    if syllable in SPECIAL:
        return SPECIAL[syllable]
    initial, rest = split_initial(syllable)
    final = full_final(initial, rest if initial else zero_initial_final(rest))
    if final not in FINALS or (not initial and not final):
        return None
    return INITIALS.get(initial, "") + FINALS[final]


def main(out_path):
    lines = []
    for syllable in all_syllables():
        zhuyin = to_bopomofo(syllable)
        if zhuyin is None:
            sys.exit(f"bopomofo_table: no rule gives {syllable}")
        lines.append(f"{syllable}\t{zhuyin}\n")
    with open(out_path, "wb") as out:
        out.write("".join(lines).encode("gbk"))
    print(f"bopomofo: {len(lines)} syllables")


if __name__ == "__main__":
    main(sys.argv[1])
