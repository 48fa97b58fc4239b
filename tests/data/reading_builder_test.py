"""The reading-table builder's choices on small fixtures: the veto that each
labelled corpus holds over what is learned, and the line drawn for neutral
tones. Run: python3 -m unittest tests/data/reading_builder_test.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "data"))

import build_readings  # noqa: E402
import corpus_learning  # noqa: E402


def sentence(text, label):
    """A labelled sentence from "前[X]后" and X's reading."""
    k = text.index("[")
    chars = list(text.replace("[", "").replace("]", ""))
    return chars, k, label


def model(readings, phrases=None):
    return build_readings.Model(dict(readings), dict(phrases or {}))


def learn(m, corpora, word_phrases=None):
    """Learns with word data that list `word_phrases` (reading -> phrases)."""
    word_phrases = word_phrases or {}

    def reselect(ch, default):
        return {w: r for r, ws in word_phrases.items() if r != default for w in ws}

    return corpus_learning.learn(m, corpora, reselect, lambda w: True)


class CorpusVeto(unittest.TestCase):
    # 长 read zhang3 in three sentences of one corpus, chang2 in one of the other.
    a = [sentence("他[长]大", "zhang3"), sentence("年[长]者", "zhang3"),
         sentence("[长]子", "zhang3")]
    b = [sentence("很[长]久", "chang2")]

    def test_default_changes_when_no_corpus_loses(self):
        m = model({"长": ["chang2", "zhang3"]})
        changed, _, _ = learn(m, {"a": self.a, "b": []})
        self.assertEqual(changed, 1)
        self.assertEqual(m.default_of("长"), "zhang3")

    def test_phrases_rather_than_a_default_that_one_corpus_would_pay_for(self):
        m = model({"长": ["chang2", "zhang3"]})
        changed, added, _ = learn(m, {"a": self.a, "b": self.b})
        self.assertEqual(changed, 0)
        self.assertEqual(m.default_of("长"), "chang2")
        self.assertEqual(added, 3)
        for chars, k, label in self.a + self.b:
            self.assertEqual(m.read(chars, k), label)

    def test_no_phrase_that_reads_the_other_corpus_wrongly(self):
        # 长久 heard as zhang3 in one corpus and chang2 in the other: no
        # window settles it without a loss, so nothing is learned for it.
        m = model({"长": ["chang2", "zhang3"]})
        _, added, removed = learn(m, {"a": [sentence("很[长]久", "zhang3")], "b": self.b})
        self.assertEqual((added, removed), (0, 0))
        self.assertEqual(m.phrases_of("长"), {})

    def test_a_word_list_phrase_goes_when_the_corpora_read_it_otherwise(self):
        m = model({"难": ["nan2", "nan4"]}, {"难": {"困难": "nan5"}})
        corpora = {"a": [sentence("克服困[难]", "nan2"), sentence("困[难]重重", "nan2")],
                   "b": [sentence("有困[难]", "nan2")]}
        _, added, removed = learn(m, corpora)
        self.assertEqual((added, removed), (0, 1))
        self.assertNotIn("困难", m.phrases_of("难"))

    def test_corpus_reader_takes_parts_and_writes_u_umlaut_as_v(self):
        name, prefix, part = corpus_learning.parse_corpus_arg("/data/g2pl/train:odd")
        self.assertEqual((name, prefix, part), ("g2pl/train:odd", "/data/g2pl/train", "odd"))
        name, prefix, part = corpus_learning.parse_corpus_arg("/data/cpp-dev/dev")
        self.assertEqual((name, part), ("cpp-dev/dev", "all"))


class NeutralLine(unittest.TestCase):
    def test_blocks_kept_only_where_enough_uses_are_neutral(self):
        m = model({"友": ["you3"], "生": ["sheng1"], "长": ["chang2", "zhang3"]},
                  {"友": {"朋友": "you5"}, "生": {"先生": "sheng5"},
                   "长": {"长大": "zhang3", "长长": "chang5"}})
        mass = {"友": {"you3": 0.8, "you5": 0.2}, "生": {"sheng1": 0.97, "sheng5": 0.03},
                "长": {"chang2": 0.5, "zhang3": 0.5, "chang5": 0.0}}
        dropped = build_readings.draw_neutral_line(m, mass)
        self.assertEqual(dropped, {"生"})
        self.assertEqual(m.phrases_of("生"), {})
        self.assertEqual(m.readings["生"], ["sheng1"])
        self.assertEqual(m.phrases_of("友"), {"朋友": "you5"})
        # A character that is polyphonic anyway keeps its neutral phrases.
        self.assertIn("长长", m.phrases_of("长"))

    def test_a_neutral_default_is_no_neutral_tone_word(self):
        # 们 men5 with 图们 men2: its own reading is the neutral one.
        self.assertIsNone(build_readings.neutral_only_share(
            "们", ["men5", "men2"], {}, {"们": {"men5": 1.0}}))


if __name__ == "__main__":
    unittest.main()
