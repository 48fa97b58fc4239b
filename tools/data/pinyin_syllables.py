"""The set of Mandarin syllables (lower-case pinyin, v for ü, no tone digit)
that the reading tables can hold: those of Unihan's kMandarin readings and a
short list of our own. The rime terra_pinyin syllables serve only the
reference table of the tests."""

import bz2
import re
import unicodedata

UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
TERRA_PINYIN = "/usr/share/rime-data/terra_pinyin.dict.yaml"

# Syllables that Unihan's readings lack but Mandarin dictionaries use:
# interjections without a vowel, ê (spelt "eh"), the 儿 of erhua (r), and a
# few rare syllables (嗲 dia, 得 dei, 孪 lvan, 崖 yai in older readings ...).
EXTRA_SYLLABLES = {"m", "hm", "n", "ng", "hng", "eh", "r",
                   "dei", "dia", "lvan", "nia", "pia", "tei", "yai"}


def plain_syllable(marked):
    """zhōng -> zhong, lǜ -> lv (tone marks dropped, ü written v)."""
    text = unicodedata.normalize("NFD", marked.lower())
    text = text.replace("u\u0308", "v")
    text = "".join(ch for ch in text if unicodedata.category(ch) != "Mn")
    return text


def unihan_syllables():
    found = set()
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[1] == "kMandarin":
                found.update(plain_syllable(r) for r in fields[2].split())
    return found


def terra_syllables():
    found = set()
    body = False
    with open(TERRA_PINYIN, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("..."):
                body = True
                continue
            fields = line.rstrip("\n").split("\t")
            if body and len(fields) >= 2 and not line.startswith("#"):
                found.update(re.sub(r"\d$", "", s) for s in fields[1].split())
    return found


def all_syllables():
    found = unihan_syllables() | EXTRA_SYLLABLES
    return sorted(s for s in found if re.fullmatch(r"[a-z]+", s))
