#!/usr/bin/env python3
"""Builds the reading tables as plain GBK text, ready for `mkdat pack`:

  e3.txt  one line per GBK hanzi: the character and its default reading
  e2.txt  phrase blocks settling the polyphonic characters
  e6.txt  e3 for traditional-Chinese systems (the same readings)
  e5.txt  e2 with every phrase also in its traditional form (OpenCC s2t)
  shangshengbiandiao.txt  two-syllable words read third tone + third tone

Defaults and phrases start from open word data and are then refined on
labelled polyphone corpora (--learn, see corpus_learning.py); learning from
part of a corpus (PREFIX:even) leaves the other part to measure what was
learned (--measure).
"""

import argparse
import collections
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import corpus_learning  # noqa: E402
from phrase_rule import phrase_reading, reading_of, windows  # noqa: E402
from reading_syllables import is_syllable  # noqa: E402
import word_sources  # noqa: E402

# A character whose words differ from its own reading only by a neutral tone
# (朋友 you5 beside 友 you3) gets a phrase block only when at least this share
# of its uses in the word data (by word frequency) is neutral: below it, the
# block would colour an everyday character as polyphonic (生 in 先生, 是 in
# 要是) for little gain.
NEUTRAL_MIN_SHARE = 0.05

# A word of the lists read with its character's default is listed as a phrase
# too when a phrase of another reading could match over it in a text and is
# tried after it (试卷 before 卷上 in 试卷上): only words at least this
# frequent in the complete list. The rarer words gained nothing on the
# held-out sentences (one CPP half read a little worse) and would add tens of
# thousands of phrases, every one of them shown in the polyphone tip.
GUARD_MIN_WEIGHT = 1e-10


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--unihan", required=True, help="Unihan_Readings.txt.bz2")
    p.add_argument("--npm-dump", required=True, help="output of dump_npm_sources.js")
    p.add_argument("--pinyin-data", required=True, help="@pinyin-pro/data/json folder")
    p.add_argument("--learn", action="append", default=[], metavar="PREFIX[:even|:odd]",
                   help="labelled corpus PREFIX.sent / PREFIX.lb to learn from (repeatable)")
    p.add_argument("--measure", action="append", default=[], metavar="PREFIX[:even|:odd]",
                   help="labelled corpus to report the tables' accuracy on (with --report)")
    p.add_argument("--out", required=True, help="folder for the plain tables")
    p.add_argument("--no-traditional", action="store_true", help="skip e5/e6 (no OpenCC)")
    p.add_argument("--report", action="store_true", help="print the model's accuracy figures")
    return p.parse_args()


# ---------------------------------------------------------------- defaults

def char_readings(src, hanzi):
    """char -> ordered list of its readings (the first is the default)."""
    unihan, ppro, hotoo = src["unihan"], src["pinyin_pro"], src["hotoo_chars"]
    known = {r[:-1] for rs in unihan.values() for r in rs}
    out = {}
    for ch in hanzi:
        base = ch
        if ch not in unihan and ch not in ppro:
            # Compatibility ideographs read as their unified counterparts.
            import unicodedata

            base = unicodedata.normalize("NFC", ch)
        readings = []
        for table in (unihan, ppro, hotoo):
            for r in table.get(base, []):
                if r not in readings:
                    readings.append(r)
        if not readings:
            continue
        first = unihan.get(base, [None])[0]
        ppro_first = ppro.get(base, [None])[0]
        # pinyin-pro orders a character's readings by use; it reads the
        # labelled corpora better than Unihan's customary first reading.
        default = first or ppro_first or readings[0]
        others = [r for r in readings if r != default and r[:-1] in known]
        if ppro_first in others:
            others = [default] + [r for r in others if r != ppro_first]
            default = ppro_first
        # Other readings only in syllables that Unihan knows (pinyin-pro's
        # colloquial 这 zhei4 has no 注音符号 in the bopomofo table).
        out[ch] = [default] + others
    out["一"], out["不"] = ["yi1", "yi5"], ["bu4", "bu5"]
    out["七"], out["八"] = ["qi1"], ["ba1"]
    return out


def reading_mass(src):
    """char -> reading -> summed frequency over the word data."""
    mass = collections.defaultdict(collections.Counter)
    for word, (syl, freq) in src["complete"].items():
        for ch, r in zip(word, syl):
            mass[ch][r] += freq
    return mass


# ----------------------------------------------------------------- phrases

def implied_suffixes(phrase):
    """Tails of `phrase` that the converter also finds as whole phrases.

    A phrase counts where ASCII bytes stand around it in the records, and a
    GBK trail byte can be one (態 is 91 42): so after such a character the
    rest of the phrase matches on its own, with the phrase's reading."""
    tails = []
    for j in range(1, len(phrase) - 1):
        if phrase[j - 1].encode("gbk")[-1] < 0x80:
            tails.append(phrase[j:])
    return tails


def word_table(src, hanzi_set):
    """word (2-4 hanzi) -> (syllables, weight): every word of the lists,
    the modern list's reading before the complete list's before pinyin's."""
    words = {}
    for word, syl in src["hotoo_words"].items():
        if 2 <= len(word) <= 4 and all(c in hanzi_set for c in word):
            words[word] = (syl, 0.0)
    for word, (syl, freq) in src["complete"].items():
        if 2 <= len(word) <= 4 and all(c in hanzi_set for c in word):
            words[word] = (syl, freq)
    for word, (syl, freq) in src["modern"].items():
        if 2 <= len(word) <= 4 and all(c in hanzi_set for c in word):
            words[word] = (syl, freq)
    return words


def occurrences_by_char(words, readings):
    """char -> [(word, position, reading, weight)] for characters that have
    more than one reading in the word data or in their reading list."""
    occ = collections.defaultdict(list)
    for word, (syl, weight) in words.items():
        seen = {}
        for k, (ch, r) in enumerate(zip(word, syl)):
            if seen.get(ch, r) != r:
                seen[ch] = None  # the same character read two ways: no phrase
            elif ch not in seen:
                seen[ch] = r
        for k, (ch, r) in enumerate(zip(word, syl)):
            if seen.get(ch) is not None and is_syllable(r):
                occ[ch].append((word, k, r, weight))
    return occ


def reduplicated_adverbs(words):
    """Occurrences of 地 for the reduplicated words of the lists followed by
    地 (慢慢地, 好好地): the adverbial particle de5, which the lists hold for
    only a few of them (悄悄地)."""
    occ = []
    for word in words:
        if len(word) == 2 and word[0] == word[1] and word[0] != "地":
            phrase = word + "地"
            if phrase not in words:
                occ.append((phrase, 2, "de5", 0.0))
    return occ


def neutral_only_share(ch, readings, phrases, mass):
    """For a character whose readings differ from its default only by the
    neutral tone (友 you3, 朋友 you5), the share of its uses in the word data
    read neutral; None for any other character."""
    default = readings[0]
    if default.endswith("5"):
        return None
    others = (set(readings) | set(phrases.values())) - {default}
    if not others or others != {default[:-1] + "5"}:
        return None
    uses = mass.get(ch, {})
    total = sum(uses.values())
    return uses.get(default[:-1] + "5", 0.0) / total if total else 0.0


def draw_neutral_line(model, mass):
    """Takes the neutral tone away from characters that read neutral in too
    few of their uses (NEUTRAL_MIN_SHARE): no block, one reading. Returns
    those characters."""
    dropped = set()
    for ch in sorted(model.readings):
        if ch in corpus_learning.RULE_CHARS:
            continue
        share = neutral_only_share(ch, model.readings[ch], model.phrases_of(ch), mass)
        if share is not None and share < NEUTRAL_MIN_SHARE:
            model.readings[ch] = model.readings[ch][:1]
            model.phrases[ch] = {}
            dropped.add(ch)
    return dropped


def without_neutral(phrases, reading):
    """`phrases` less those that only make `reading` neutral."""
    neutral = reading[:-1] + "5"
    return {w: r for w, r in phrases.items() if r != neutral}


# Tones that 一 and 不 take by the 一七八不 rule rather than by themselves.
CHANGED_TONES = {"一": ("yi2", "yi4"), "不": ("bu2",)}


def rule_default(ch, default):
    """How the converter reads a character of a word when no phrase decides:
    its default, or the 一七八不 rule inside the word (None: it depends on
    what follows the word)."""

    def predict(word, k):
        if ch in "一七八不":
            if k + 1 >= len(word):
                return None if ch == "一" else default[ch]
            return reading_of(list(word), k, lambda c: {}, default.get)
        return default[ch]

    return predict


def select_phrases(ch, occ, default):
    """The smallest phrase set, shortest words first, under which every word
    of the word data reads right on its own. 一 and 不 get phrases only for
    their own tones where the 一七八不 rule would change them: a changed tone
    in a phrase would hold even with the rule switched off."""
    predict = rule_default(ch, default)
    changed = CHANGED_TONES.get(ch, ())
    phrases = {}
    for word, k, r, weight in sorted(occ, key=lambda o: (len(o[0]), -o[3], o[0])):
        if ch in CHANGED_TONES and weight <= 0.0:
            continue  # only the pinyin-pro data writes the changed tones
        if implied_suffixes(word):
            continue
        got = phrase_reading(phrases, list(word), k)
        if got is None:
            got = predict(word, k)
        if got != r and word not in phrases and r not in changed:
            phrases[word] = r
    return phrases


# ---------------------------------------------------------------- learning

class Model:
    def __init__(self, readings, phrases):
        self.readings = readings  # char -> [default, ...]
        self.phrases = phrases  # char -> {phrase: reading}

    def default_of(self, ch):
        r = self.readings.get(ch)
        return r[0] if r else None

    def phrases_of(self, ch):
        return self.phrases.get(ch, {})

    def read(self, chars, k):
        return reading_of(chars, k, self.phrases_of, self.default_of)


def accuracy(model, items):
    good = sum(model.read(c, k) == lb for c, k, lb in items)
    return good / len(items) if items else 0.0


def overruns(phrase, p, word, k):
    """Whether `phrase`, with its character at `p`, can match in a text where
    `word` stands with the same character at `k`, and is tried after `word`
    (shorter, or as long with fewer characters before it)."""
    if (len(phrase), p) >= (len(word), k):
        return False
    lo, hi = -min(p, k), min(len(phrase) - p, len(word) - k)
    return all(phrase[p + d] == word[k + d] for d in range(lo, hi))


def guard_default_words(model, occ, corpora):
    """Lists the words of the lists that read a character by its default
    and that a phrase of another reading could overrun in a text
    (GUARD_MIN_WEIGHT), except where that reads a sentence of the corpora
    wrongly that was read right. Returns the number of words listed."""
    seen = collections.defaultdict(list)
    for items in corpora.values():
        for chars, k, label in items:
            for w, _ in windows(chars, k):
                seen[(chars[k], w)].append((chars, k, label))
    listed = 0
    for ch in sorted(model.phrases):
        phrases = model.phrases[ch]
        if not phrases or ch in corpus_learning.RULE_CHARS:
            continue
        default = model.default_of(ch)
        others = [(w, p) for w, r in phrases.items() if r != default
                  for p, c in enumerate(w) if c == ch]
        for word, k, r, weight in sorted(occ.get(ch, []), key=lambda o: (o[0], o[1])):
            if (r != default or weight < GUARD_MIN_WEIGHT or word in phrases
                    or implied_suffixes(word)):
                continue
            if not any(overruns(w, p, word, k) for w, p in others):
                continue
            sentences = seen.get((ch, word), [])
            before = [model.read(c, j) == lb for c, j, lb in sentences]
            phrases[word] = r
            if any(b and model.read(c, j) != lb for b, (c, j, lb) in zip(before, sentences)):
                del phrases[word]
            else:
                listed += 1
    return listed


# ----------------------------------------------------------------- writing

def block_lines(ch, model, weights):
    """Reading lines of one block: the default first, then the others."""
    by_reading = collections.defaultdict(list)
    for w, r in model.phrases_of(ch).items():
        by_reading[r].append(w)
    order = list(model.readings.get(ch, []))
    for r in sorted(by_reading):
        if r not in order:
            order.append(r)
    lines = []
    for r in order:
        ws = sorted(by_reading.get(r, []), key=lambda w: (-weights.get(w, 0.0), w))
        lines.append(" ".join([r] + ws))
    return lines


def is_polyphonic(ch, model, gb2312):
    return bool(model.phrases_of(ch)) or (ch in gb2312 and len(model.readings.get(ch, [])) > 1)


def phrase_text(model, chars, weights, gb2312):
    out = []
    for ch in chars:
        if ch in "一七八不" and not model.phrases_of(ch):
            continue
        if is_polyphonic(ch, model, gb2312):
            out.append("." + ch)
            out.extend(block_lines(ch, model, weights))
    return "\r\n".join(out) + "\r\n"


def reading_text(model, chars):
    return "".join(f"{ch}{model.readings[ch][0]}\r\n" for ch in chars if ch in model.readings)


def sandhi_text(src):
    words = sorted(
        (w for w, (syl, _) in src["modern"].items()
         if len(w) == 2 and syl[0].endswith("3") and syl[1].endswith("3")),
        key=lambda w: w.encode("gbk", errors="replace"),
    )
    words = [w for w in words if can_gbk(w)]
    return "".join(w + "\r\n" for w in words)


def can_gbk(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def opencc(texts, config):
    """Converts each text through the OpenCC command line."""
    joined = "\n".join(texts) + "\n"
    res = subprocess.run(["opencc", "-c", config], input=joined.encode("utf-8"),
                         capture_output=True, check=True)
    out = res.stdout.decode("utf-8").split("\n")
    return out[: len(texts)]


def to_traditional(texts):
    return opencc(texts, "s2t.json")


def traditional_model(model, chars):
    """Phrase sets extended with the traditional form of every phrase, keyed
    by the traditional form of the character."""
    keys = [(ch, w) for ch in chars for w in model.phrases_of(ch)]
    trad = to_traditional([w for _, w in keys])
    phrases = {ch: dict(ph) for ch, ph in model.phrases.items()}
    readings = {ch: list(rs) for ch, rs in model.readings.items()}
    # A traditional character is read by default as its simplified form is
    # (車 as 车 che1, 麼 as 么 me5).
    for tch, sch in zip(chars, opencc(chars, "t2s.json")):
        if len(sch) == 1 and sch != tch and sch in readings and tch in readings:
            first = readings[sch][0]
            readings[tch] = [first] + [r for r in readings[tch] if r != first]
    for (ch, w), tw in zip(keys, trad):
        if len(tw) != len(w) or tw == w or not can_gbk(tw):
            continue
        r = model.phrases[ch][w]
        for k in (i for i, c in enumerate(w) if c == ch):
            tch = tw[k]
            if not tails_agree(tw, tch, r, phrases.get(tch, {}), readings.get(tch)):
                continue
            phrases.setdefault(tch, {}).setdefault(tw, r)
            if tch != ch and tch in readings and r not in readings[tch]:
                readings[tch].append(r)
    return Model(readings, phrases)


def tails_agree(phrase, ch, reading, phrases, readings):
    """Whether every tail of `phrase` that the converter finds on its own
    (see implied_suffixes) would give `ch` the reading it gets anyway."""
    for tail in implied_suffixes(phrase):
        for k in (i for i, c in enumerate(tail) if c == ch):
            alone = phrase_reading(phrases, list(tail), k)
            if alone is None and readings:
                alone = readings[0]
            if alone != reading:
                return False
    return True


def write_gbk(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("gbk"))


def main():
    args = parse_args()
    src = word_sources.load_all(args.unihan, args.npm_dump, args.pinyin_data)
    hanzi = word_sources.gbk_hanzi()
    hanzi_set = set(hanzi)
    gb2312 = set(word_sources.gb2312_hanzi())

    readings = char_readings(src, hanzi)
    words = word_table(src, hanzi_set)
    weights = {w: wt for w, (_, wt) in words.items()}
    occ = occurrences_by_char(words, readings)
    occ["地"].extend(reduplicated_adverbs(words))
    default = {ch: rs[0] for ch, rs in readings.items()}
    phrases = {ch: select_phrases(ch, o, default) for ch, o in occ.items()}
    model = Model(readings, phrases)
    no_neutral = draw_neutral_line(model, reading_mass(src))

    measured = []
    for arg in args.measure:
        name, prefix, part = corpus_learning.parse_corpus_arg(arg)
        measured.append((name, corpus_learning.load_corpus(prefix, part)))

    def report(title):
        if args.report:
            figures = " ".join(f"{name} {100 * accuracy(model, items):.2f} %"
                               for name, items in measured)
            print(f"{title}: {figures}", flush=True)

    if args.report:
        print(f"neutral tone taken from {len(no_neutral)} characters")
    report("word data only")
    corpora = {}
    if args.learn:
        for arg in args.learn:
            name, prefix, part = corpus_learning.parse_corpus_arg(arg)
            corpora[name] = corpus_learning.load_corpus(prefix, part)

        def reselect(ch, reading):
            phrases = select_phrases(ch, occ.get(ch, []), {ch: reading})
            return without_neutral(phrases, reading) if ch in no_neutral else phrases

        def may_be_phrase(window):
            return all(c in model.readings for c in window) and not implied_suffixes(window)

        changed, added, removed = corpus_learning.learn(model, corpora, reselect, may_be_phrase,
                                                        is_word=lambda w: w in words)
        if args.report:
            print(f"learned from {', '.join(corpora)}: {changed} defaults, "
                  f"+{added} -{removed} phrases")
    guarded = guard_default_words(model, occ, corpora)
    if args.report:
        print(f"{guarded} words of the defaults listed against phrases that overrun them")
    report("learned" if args.learn else "word data, guarded")

    os.makedirs(args.out, exist_ok=True)
    write_gbk(os.path.join(args.out, "e3.txt"), reading_text(model, hanzi))
    write_gbk(os.path.join(args.out, "e2.txt"), phrase_text(model, hanzi, weights, gb2312))
    write_gbk(os.path.join(args.out, "shangshengbiandiao.txt"), sandhi_text(src))
    if not args.no_traditional:
        tmodel = traditional_model(model, hanzi)
        write_gbk(os.path.join(args.out, "e6.txt"), reading_text(tmodel, hanzi))
        write_gbk(os.path.join(args.out, "e5.txt"), phrase_text(tmodel, hanzi, weights, gb2312))


if __name__ == "__main__":
    main()
