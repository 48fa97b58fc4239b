#!/usr/bin/env python3
"""Writes the KanaReadingTable: modified Hepburn romaji of single kana and of
the two-kana syllables (きゃ, シェ ...), one "<kana><romaji>" line each, LF,
GBK. A lookup takes the first occurrence of its kana anywhere in the text, so
every single kana comes before the pairs that start with it.

usage: kana_table.py OUT.txt [CHECK.tsv]   (CHECK.tsv: UTF-8 "kana TAB romaji"
for tools/data/check_kana.js)"""

import sys

VOWELS = "aiueo"
ROWS = [  # hiragana row, romaji of its kana (None: no kana in that place)
    ("あいうえお", ["a", "i", "u", "e", "o"]),
    ("かきくけこ", ["ka", "ki", "ku", "ke", "ko"]),
    ("がぎぐげご", ["ga", "gi", "gu", "ge", "go"]),
    ("さしすせそ", ["sa", "shi", "su", "se", "so"]),
    ("ざじずぜぞ", ["za", "ji", "zu", "ze", "zo"]),
    ("たちつてと", ["ta", "chi", "tsu", "te", "to"]),
    ("だぢづでど", ["da", "ji", "zu", "de", "do"]),
    ("なにぬねの", ["na", "ni", "nu", "ne", "no"]),
    ("はひふへほ", ["ha", "hi", "fu", "he", "ho"]),
    ("ばびぶべぼ", ["ba", "bi", "bu", "be", "bo"]),
    ("ぱぴぷぺぽ", ["pa", "pi", "pu", "pe", "po"]),
    ("まみむめも", ["ma", "mi", "mu", "me", "mo"]),
    ("やゆよ", ["ya", "yu", "yo"]),
    ("らりるれろ", ["ra", "ri", "ru", "re", "ro"]),
    # Modified Hepburn writes the particle を as o, and the obsolete ゐ ゑ as i e.
    ("わゐゑを", ["wa", "i", "e", "o"]),
    ("ん", ["n"]),
    # Small kana read like their full forms.
    ("ぁぃぅぇぉ", ["a", "i", "u", "e", "o"]),
    ("ゃゅょゎ", ["ya", "yu", "yo", "wa"]),
]

KATAKANA_ONLY = [("ヴ", "vu"), ("ヵ", "ka"), ("ヶ", "ke"), ("ー", "-")]

# i-column kana that combine with small ゃ ゅ ょ, and the romaji stem of the
# combination (しゃ sha, ちゃ cha, じゃ ja).
YOUON = [("き", "ky"), ("ぎ", "gy"), ("し", "sh"), ("じ", "j"), ("ち", "ch"), ("ぢ", "j"),
         ("に", "ny"), ("ひ", "hy"), ("び", "by"), ("ぴ", "py"), ("み", "my"), ("り", "ry")]

# Katakana spellings of foreign sounds.
EXTENDED = [
    ("ファ", "fa"), ("フィ", "fi"), ("フェ", "fe"), ("フォ", "fo"), ("フュ", "fyu"),
    ("ティ", "ti"), ("ディ", "di"), ("トゥ", "tu"), ("ドゥ", "du"), ("テュ", "tyu"), ("デュ", "dyu"),
    ("ウィ", "wi"), ("ウェ", "we"), ("ウォ", "wo"),
    ("シェ", "she"), ("ジェ", "je"), ("チェ", "che"),
    ("ツァ", "tsa"), ("ツィ", "tsi"), ("ツェ", "tse"), ("ツォ", "tso"), ("イェ", "ye"),
    ("ヴァ", "va"), ("ヴィ", "vi"), ("ヴェ", "ve"), ("ヴォ", "vo"), ("ヴュ", "vyu"),
]


def katakana(text):
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in text)


def entries():
    singles, pairs = [], []
    for kana, romaji in ROWS:
        singles += list(zip(kana, romaji))
    singles += [(katakana(k), r) for k, r in singles] + KATAKANA_ONLY
    for kana, stem in YOUON:
        for small, vowel in zip("ゃゅょ", "auo"):
            pairs.append((kana + small, stem + vowel))
    pairs += [(katakana(k), r) for k, r in pairs] + EXTENDED
    return singles + pairs


def main(out_path, check_path=None):
    table = entries()
    with open(out_path, "wb") as out:
        out.write("".join(f"{k}{r}\n" for k, r in table).encode("gbk"))
    if check_path:
        with open(check_path, "w", encoding="utf-8") as out:
            out.write("".join(f"{k}\t{r}\n" for k, r in table))
    print(f"kana: {len(table)} entries")


if __name__ == "__main__":
    main(*sys.argv[1:])
