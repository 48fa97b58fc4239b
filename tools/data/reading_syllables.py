"""Pinyin syllables as the reading tables store them: lower-case ASCII, `v`
for u-umlaut, one tone digit 1-5 (5 neutral)."""

import re
import unicodedata

_MARKS = {
    "\u0304": "1",  # macron
    "\u0301": "2",  # acute
    "\u030c": "3",  # caron
    "\u0300": "4",  # grave
}

_VALID_BY_INITIAL = {
    "": "a o e ai ei ao ou an en ang eng er",
    "b": "a o ai ei ao an en ang eng i ie iao ian in ing u",
    "p": "a o ai ei ao ou an en ang eng i ie iao ian in ing u",
    "m": "a o e ai ei ao ou an en ang eng i ie iao iu ian in ing u",
    "f": "a o ei ou an en ang eng u",
    "d": "a e ai ei ao ou an en ang eng ong i ia ie iao iu ian ing u uo ui uan un",
    "t": "a e ai ei ao ou an ang eng ong i ie iao ian ing u uo ui uan un",
    "n": "a e ai ei ao ou an en ang eng ong i ie iao iu ian in iang ing u uo uan v ve",
    "l": "a o e ai ei ao ou an ang eng ong i ia ie iao iu ian in iang ing u uo uan un v ve",
    "g": "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang",
    "k": "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang",
    "h": "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang",
    "j": "i ia ie iao iu ian in iang ing iong u ue uan un",
    "q": "i ia ie iao iu ian in iang ing iong u ue uan un",
    "x": "i ia ie iao iu ian in iang ing iong u ue uan un",
    "zh": "a e i ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang",
    "ch": "a e i ai ao ou an en ang eng ong u ua uo uai ui uan un uang",
    "sh": "a e i ai ei ao ou an en ang eng u ua uo uai ui uan un uang",
    "r": "e i ao ou an en ang eng ong u ua uo ui uan un",
    "z": "a e i ai ei ao ou an en ang eng ong u uo ui uan un",
    "c": "a e i ai ao ou an en ang eng ong u uo ui uan un",
    "s": "a e i ai ao ou an en ang eng ong u uo ui uan un",
    "y": "a o e ao ou an in ang ing ong i u ue uan un",
    "w": "a o ai ei an en ang eng u",
}

SYLLABLES = frozenset(
    ini + fin for ini, fins in _VALID_BY_INITIAL.items() for fin in fins.split()
) | frozenset(
    # Rare but attested: interjections and a few readings of single characters.
    "m n ng hm hng ei e o yo lo den nou dia ou kei shei cei zei tei nun fiao "
    "rua lia biang pou sei gei hei nei pei zhei dei shua".split()
)


def is_syllable(reading):
    """True for a toneless syllable followed by one tone digit 1-5."""
    return (
        len(reading) >= 2
        and reading[-1] in "12345"
        and reading[:-1] in SYLLABLES
    )


def from_marked(text):
    """Tone-marked pinyin (one syllable, as the npm packages and Unihan write
    it) -> stored form, e.g. "lǜ" -> "lv4", "de" -> "de5". None when the
    result is no syllable."""
    text = text.strip().lower().replace("u:", "v")
    tone = "5"
    letters = []
    for ch in unicodedata.normalize("NFD", text):
        if ch in _MARKS:
            tone = _MARKS[ch]
        elif ch == "\u0308":  # diaeresis: u-umlaut
            if letters and letters[-1] == "u":
                letters[-1] = "v"
        elif ch == "\u0302":  # circumflex: e-circumflex, read as e
            continue
        elif ch in "12345" and letters:
            tone = ch
        elif "a" <= ch <= "z":
            letters.append(ch)
        else:
            return None
    body = "".join(letters)
    if body == "e" and "\u0302" in unicodedata.normalize("NFD", text):
        body = "ei"
    reading = body + tone
    return reading if is_syllable(reading) else None
