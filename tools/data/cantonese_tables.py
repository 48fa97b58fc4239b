#!/usr/bin/env python3
"""Writes the two Cantonese tables of the alternative notation (Jyutping with
tone digits), GBK, CR LF:

  AltCharReadingTable: "<char><reading>" per line, every reading of a
      character on a line of its own, the most common first (the reader takes
      the first line of a character).
  AltPolyphonePhraseText: for each character with several readings, a block
      "." + char, then "<reading> <phrase> <phrase>..." lines.

Source: rime-data-jyut6ping3 (characters with their weights, the word list,
the essay word frequencies), its traditional keys also given their
simplified form through OpenCC; characters it lacks come from Unihan
kCantonese.

usage: cantonese_tables.py CHARS_OUT.txt PHRASES_OUT.txt"""

import bz2
import re
import sys
from collections import defaultdict

from gbk_hanzi import gbk_hanzi
from opencc_t2s import t2s_lines

RIME = "/usr/share/rime-data"
UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
JYUTPING = re.compile(r"[a-z]+[1-6]")
DEFAULT_WEIGHT = 100.0  # a reading listed without a percentage

# GB2312 characters that neither source reads: 肀 is the radical form of 聿.
OWN_READINGS = {"肀": ["jyut6"]}


def rime_entries(name):
    """The body lines of a rime dictionary, split at TAB."""
    body = False
    with open(f"{RIME}/{name}", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("..."):
                body = True
            elif body and line.strip() and not line.startswith("#"):
                yield line.rstrip("\n").split("\t")


def weight_of(field):
    return float(field.rstrip("%")) if field.endswith("%") else DEFAULT_WEIGHT


def encodes_in_gbk(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def read_char_weights():
    """char -> {reading: weight} from the rime character list."""
    weights = defaultdict(dict)
    for fields in rime_entries("jyut6ping3.chars.dict.yaml"):
        if len(fields) >= 2 and len(fields[0]) == 1 and JYUTPING.fullmatch(fields[1]):
            weight = weight_of(fields[2]) if len(fields) > 2 else DEFAULT_WEIGHT
            old = weights[fields[0]].get(fields[1], -1.0)
            weights[fields[0]][fields[1]] = max(old, weight)
    return weights


def read_words():
    """[(word, [readings])] of the rime word list, whole hanzi words only."""
    words = []
    for fields in rime_entries("jyut6ping3.words.dict.yaml"):
        if len(fields) < 2:
            continue
        readings = fields[1].split()
        if len(readings) == len(fields[0]) and all(JYUTPING.fullmatch(r) for r in readings):
            words.append((fields[0], readings))
    return words


def read_essay():
    freq = {}
    with open(f"{RIME}/essay-cantonese.txt", encoding="utf-8") as lines:
        for line in lines:
            word, _, count = line.rstrip("\n").partition("\t")
            if count.isdigit():
                freq[word] = int(count)
    return freq


def with_simplified(words, essay):
    """(word, readings, frequency) for the word list plus the simplified form
    of every traditional word, which shares the frequency of its source (the
    essay counts traditional words)."""
    simplified = t2s_lines(sorted({w for w, _ in words}))
    result = [(w, r, essay.get(w, 0)) for w, r in words]
    for word, readings in words:
        simple = simplified.get(word, word)
        if simple != word and len(simple) == len(word):
            result.append((simple, readings, essay.get(word, 0)))
    return result


def reading_usage(words):
    """(char, reading) -> how often the reading is used in the word list,
    weighted by the word frequencies."""
    usage = defaultdict(int)
    for word, readings, freq in words:
        for char, reading in zip(word, readings):
            usage[(char, reading)] += freq + 1
    return usage


def merge_simplified_keys(weights):
    """Gives each simplified form the readings of its traditional forms."""
    simplified = t2s_lines(sorted(weights))
    merged = defaultdict(dict)
    for char, readings in weights.items():
        for key in {char, simplified.get(char, char)}:
            if len(key) != 1:
                continue
            for reading, weight in readings.items():
                merged[key][reading] = max(merged[key].get(reading, -1.0), weight)
    return merged


def unihan_cantonese():
    readings = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[1] == "kCantonese":
                char = chr(int(fields[0][2:], 16))
                readings[char] = [r for r in fields[2].split() if JYUTPING.fullmatch(r)]
    return readings


def ordered_readings(weights, usage, unihan):
    """char -> readings, most common first, for every GBK hanzi that has any."""
    table = {}
    for char in gbk_hanzi():
        if char in weights:
            readings = weights[char]
            table[char] = sorted(readings, key=lambda r: (-readings[r], -usage[(char, r)], r))
        elif unihan.get(char):
            table[char] = unihan[char]
        elif char in OWN_READINGS:
            table[char] = OWN_READINGS[char]
    return table


def phrase_readings(table, words):
    """char -> {phrase: reading}: the reading the character has in each 2- to
    4-character word that the essay counts. A word listed with several readings for the character
    keeps the one ranked first for that character."""
    phrases = defaultdict(dict)
    for word, readings, freq in words:
        # Words the essay never met are mostly rare or colloquial fragments;
        # leaving them out keeps the blocks lean.
        if freq == 0 or not 2 <= len(word) <= 4 or not encodes_in_gbk(word):
            continue
        for pos, char in enumerate(word):
            order = table.get(char)
            if not order or len(order) < 2 or reading_of_char(word, readings, pos) is None:
                continue
            if readings[pos] not in order:
                continue
            old = phrases[char].get(word)
            if old is None or order.index(readings[pos]) < order.index(old):
                phrases[char][word] = readings[pos]
    return phrases


def reading_of_char(word, readings, pos):
    """A character met twice in a word is kept only as a doubled pair (AA),
    whose second reading the phrase line carries."""
    count = word.count(word[pos])
    if count == 1:
        return readings[pos]
    if count == 2 and pos + 1 < len(word) and word[pos + 1] == word[pos]:
        return readings[pos]
    return None


def needed_phrases(char, default, phrases):
    """The phrases with another reading than the default, and those with the
    default reading that hold such a phrase around the character (a longer
    window is tried first, so they keep a shorter phrase from deciding)."""
    other = {w: r for w, r in phrases.items() if r != default}
    kept = dict(other)
    for word, reading in phrases.items():
        if reading == default and len(word) > 2:
            if any(short in word for short in other if len(short) < len(word)):
                kept[word] = reading
    return kept


def phrase_text(char, kept, words_readings):
    by_reading = defaultdict(list)
    for word in sorted(kept):
        entry = word
        doubled = word.find(char + char)
        if doubled >= 0:
            entry += words_readings[word][doubled + 1]
        by_reading[kept[word]].append(entry)
    lines = [f".{char}"]
    for reading in sorted(by_reading):
        lines.append(reading + " " + " ".join(by_reading[reading]))
    return "\r\n".join(lines) + "\r\n"


def main(chars_out, phrases_out):
    words = with_simplified(read_words(), read_essay())
    usage = reading_usage(words)
    table = ordered_readings(merge_simplified_keys(read_char_weights()), usage,
                             unihan_cantonese())
    with open(chars_out, "wb") as out:
        out.write("".join(f"{c}{r}\r\n" for c, rs in table.items() for r in rs).encode("gbk"))

    words_readings = {}
    for word, readings, _ in words:
        words_readings.setdefault(word, readings)
    blocks, phrase_count = [], 0
    for char, phrases in sorted(phrase_readings(table, words).items(),
                                key=lambda item: item[0].encode("gbk")):
        kept = needed_phrases(char, table[char][0], phrases)
        if kept:
            blocks.append(phrase_text(char, kept, words_readings))
            phrase_count += len(kept)
    with open(phrases_out, "wb") as out:
        out.write("".join(blocks).encode("gbk"))
    polyphonic = sum(1 for rs in table.values() if len(rs) > 1)
    print(f"cantonese: {len(table)} characters, {sum(map(len, table.values()))} readings, "
          f"{polyphonic} with several; {len(blocks)} phrase blocks, {phrase_count} phrases")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
