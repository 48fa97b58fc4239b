"""Refines defaults and phrases on labelled polyphone corpora.

A corpus is a pair of files NAME.sent / NAME.lb: one sentence a line with
one character marked as "▁X▁" (U+2581 on both sides) and, on the same line
of the .lb file, its reading (lower-case pinyin, tone digit, "u:" for ü).

Several corpora are learned from together, and each keeps a veto: a change
to a character's default or phrases is taken only when it reads more of the
character's sentences right in total and fewer in none of the corpora. Two
corpora from different sources then have to agree before one of them can
teach the tables its own habits. A default alone may cost a corpus one
sentence when the others gain more, each counted as a share of its own
sentences of the character: 地 as the particle de5 reads a twelfth more of
g2pL's 300 sentences right and one of CPP's twenty wrong, and that one
sentence is then won back by a phrase.

A corpus that holds many sentences of a character must also find a new
default clearly better, not better by a few sentences: a default that reads
the minority of such a corpus right by listing every word of the majority
reading as a phrase gains on the sentences it was learned from and loses on
any text whose words the lists lack.
"""

import collections
import math
import os

from phrase_rule import windows
from reading_syllables import is_syllable

MARK = "\u2581"

# Characters that the 一七八不 rule reads; the corpora do not change them.
RULE_CHARS = "一七八不"

# A corpus holding at least this many sentences of a character has to find a
# new default better by SIGNIFICANT_GAIN standard deviations of the
# difference (the sentences the two defaults read differently); one with fewer
# only must not read worse.
WELL_SAMPLED = 50
SIGNIFICANT_GAIN = 2.0


def load_corpus(prefix, part="all"):
    """[(chars, position, label)] from PREFIX.sent and PREFIX.lb; part
    "even" or "odd" keeps the sentences on even or odd line numbers
    (counted from 0)."""
    with open(prefix + ".sent", encoding="utf-8") as f:
        sents = f.read().splitlines()
    with open(prefix + ".lb", encoding="utf-8") as f:
        labels = f.read().splitlines()
    if len(sents) != len(labels):
        raise ValueError(f"{prefix}: .sent and .lb differ in length")
    items = []
    for n, (s, lb) in enumerate(zip(sents, labels)):
        if (part == "even" and n % 2) or (part == "odd" and not n % 2):
            continue
        a = s.index(MARK)
        b = s.index(MARK, a + 1)
        chars = list(s[:a] + s[a + 1 : b] + s[b + 1 :])
        items.append((chars, a, lb.strip().replace("u:", "v")))
    return items


def parse_corpus_arg(arg):
    """"PREFIX" or "PREFIX:even" / "PREFIX:odd" -> (name, prefix, part)."""
    prefix, part = arg, "all"
    head, sep, tail = arg.rpartition(":")
    if sep and tail in ("all", "even", "odd"):
        prefix, part = head, tail
    folder, base = os.path.split(os.path.abspath(prefix))
    name = f"{os.path.basename(folder)}/{base}" + ("" if part == "all" else f":{part}")
    return name, prefix, part


class _Sentence:
    __slots__ = ("label", "corpus", "windows")

    def __init__(self, chars, k, label, corpus):
        self.label = label
        self.corpus = corpus
        self.windows = [w for w, _ in windows(chars, k)]


def _decided(phrases, s):
    """(reading, window) of the first window that is a phrase, or (None, None)."""
    for w in s.windows:
        r = phrases.get(w)
        if r is not None:
            return r, w
    return None, None


def _read(phrases, default, s):
    r, _ = _decided(phrases, s)
    return r if r is not None else default


def _right_by_corpus(phrases, default, sentences):
    right = collections.Counter()
    for s in sentences:
        right[s.corpus] += _read(phrases, default, s) == s.label
    return right


def learn(model, corpora, reselect, may_be_phrase, is_word=lambda window: False):
    """Refines `model` (readings and phrases, see build_readings.Model) on
    `corpora` (name -> [(chars, position, label)]).

    reselect(ch, default) gives the phrases the word data choose for `ch`
    when `default` is its default; may_be_phrase(window) says whether a
    window may be listed; is_word(window) whether it is a word of the word
    data (such windows are changed first among those that gain as much).
    Returns (defaults changed, phrases added, phrases taken away)."""
    names = list(corpora)
    by_char = collections.defaultdict(list)
    for name, items in corpora.items():
        for chars, k, label in items:
            if chars[k] not in RULE_CHARS:
                by_char[chars[k]].append(_Sentence(chars, k, label, name))
    changed = added = removed = 0
    for ch, sentences in by_char.items():
        if ch not in model.readings:
            continue
        if _learn_default(model, ch, sentences, names, reselect):
            changed += 1
        a, r = _learn_phrases(model, ch, sentences, names, may_be_phrase, is_word)
        added += a
        removed += r
    return changed, added, removed


def _clearly_better(gains, differing, held, names):
    """Whether every corpus that holds (`held`) WELL_SAMPLED sentences of the
    character gains SIGNIFICANT_GAIN standard deviations where the two
    defaults read any of its sentences differently."""
    return all(held[c] < WELL_SAMPLED or not differing[c]
               or gain >= SIGNIFICANT_GAIN * math.sqrt(differing[c])
               for c, gain in zip(names, gains))


def _learn_default(model, ch, sentences, names, reselect):
    """Another default replaces the general one when, with the phrases the
    word data then need, it reads more of the character's sentences right,
    more as a share of each corpus's sentences, at most one fewer in any
    corpus, and clearly more in a corpus that holds many of them (see
    _clearly_better)."""
    general = model.default_of(ch)
    general_phrases = model.phrases_of(ch)
    before = _right_by_corpus(general_phrases, general, sentences)
    held = collections.Counter(s.corpus for s in sentences)
    candidates = set(model.readings[ch]) | {s.label for s in sentences if is_syllable(s.label)}
    best = None
    for r in sorted(candidates):
        if r == general:
            continue
        phrases = reselect(ch, r)
        after = _right_by_corpus(phrases, r, sentences)
        gains = [after[c] - before[c] for c in names]
        shares = sum(gain / held[c] for c, gain in zip(names, gains) if held[c])
        if min(gains) < -1 or sum(gains) < 1 or shares <= 0:
            continue
        differing = collections.Counter(
            s.corpus for s in sentences
            if (_read(phrases, r, s) == s.label) != (_read(general_phrases, general, s) == s.label))
        if not _clearly_better(gains, differing, held, names):
            continue
        if best is None or sum(gains) > best[0]:
            best = (sum(gains), r, phrases)
    if best is None:
        return False
    _, r, phrases = best
    model.readings[ch] = [r] + [x for x in model.readings[ch] if x != r]
    model.phrases[ch] = phrases
    return True


def _learn_phrases(model, ch, sentences, names, may_be_phrase, is_word):
    """Adds windows of wrongly read sentences as phrases, or takes away the
    phrase that decided wrongly, one change at a time, the change that reads
    most sentences right first (ties: a word of the word data, being a unit
    of the language, before a window that only happens to stand there; then
    the shorter window; then the first in character order), while a change
    still gains without a loss in any corpus."""
    phrases = dict(model.phrases_of(ch))
    default = model.default_of(ch)
    by_window = collections.defaultdict(list)
    for s in sentences:
        for w in s.windows:
            by_window[w].append(s)
    right = {id(s): _read(phrases, default, s) == s.label for s in sentences}
    allowed = {}
    added = removed = 0
    while True:
        candidates = set()
        for s in sentences:
            if right[id(s)] or not is_syllable(s.label):
                continue
            for w in s.windows:
                if phrases.get(w) != s.label:
                    if w not in allowed:
                        allowed[w] = may_be_phrase(w)
                    if allowed[w]:
                        candidates.add((w, s.label))
            _, w = _decided(phrases, s)
            if w is not None:
                candidates.add((w, ""))
        best = None
        for w, r in sorted(candidates):
            trial = dict(phrases)
            if r:
                trial[w] = r
            else:
                del trial[w]
            gains = collections.Counter()
            for s in by_window[w]:
                gains[s.corpus] += (_read(trial, default, s) == s.label) - right[id(s)]
            total = sum(gains.values())
            if total < 1 or min(gains[c] for c in names) < 0:
                continue
            key = (total, is_word(w), -len(w))
            if best is None or key > best[0]:
                best = (key, w, r, trial)
        if best is None:
            break
        _, w, r, phrases = best
        for s in by_window[w]:
            right[id(s)] = _read(phrases, default, s) == s.label
        if r:
            added += 1
        else:
            removed += 1
    model.phrases[ch] = phrases
    return added, removed
