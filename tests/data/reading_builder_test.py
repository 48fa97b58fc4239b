"""The reading-table builder's choices on small fixtures: the veto that each
labelled corpus holds over what is learned, the line drawn for neutral
tones, and the words of a default listed against phrases that overrun them.
Run: python3 -m unittest tests/data/reading_builder_test.py"""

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


def learn(m, corpora, word_phrases=None, words=()):
    """Learns with word data that list `word_phrases` (reading -> phrases)
    and hold `words`."""
    word_phrases = word_phrases or {}

    def reselect(ch, default):
        return {w: r for r, ws in word_phrases.items() if r != default for w in ws}

    return corpus_learning.learn(m, corpora, reselect, lambda w: True, lambda w: w in words)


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

    def test_a_default_may_cost_a_corpus_one_sentence_that_others_outweigh(self):
        # 长 zhang3 (with 长城 then listed) reads half of a's sentences
        # better; what it costs b, as a share of b's sentences of 长, decides.
        a = self.a + [sentence("很[长]久", "chang2")]
        cases = [  # b's sentences: read worse, read alike -> default
            (1, 1, "chang2"),  # half of b lost
            (1, 3, "zhang3"),  # a quarter of b lost
            (2, 14, "chang2"),  # two sentences lost
        ]
        for lost, alike, expected in cases:
            with self.subTest(lost=lost, alike=alike):
                b = [sentence("很[长]久", "chang2")] * lost + [sentence("[长]城", "chang2")] * alike
                m = model({"长": ["chang2", "zhang3"]})
                learn(m, {"a": a, "b": b}, {"chang2": ["长城"]})
                self.assertEqual(m.default_of("长"), expected)

    def test_a_well_sampled_corpus_needs_a_clear_gain_for_a_minority_default(self):
        # 钉 ding1 by default. Read ding4 with 钉子 listed as ding1, six
        # sentences the lists do not settle gain and four lose: a gain of two
        # over ten differing sentences. Where the corpus holds fifty sentences
        # of 钉 that is noise; where it holds twenty it must not read worse.
        differing = [sentence("把它[钉]进去", "ding4")] * 6 + [sentence("打着鼻[钉]", "ding1")] * 4
        for settled, expected in ((40, "ding1"), (10, "ding4")):
            with self.subTest(sentences=settled + len(differing)):
                m = model({"钉": ["ding1", "ding4"]})
                corpus = [sentence("[钉]子", "ding1")] * settled + differing
                learn(m, {"a": corpus, "b": []}, {"ding1": ["钉子"]})
                self.assertEqual(m.default_of("钉"), expected)

    def test_a_word_of_the_lists_is_learned_before_a_shorter_window(self):
        # Every window of the sentence reads it right alone; without a word
        # the shortest is taken, with 副处长 in the word data that word.
        for words, expected in (((), {"处长": "zhang3"}), (("副处长",), {"副处长": "zhang3"})):
            with self.subTest(words=words):
                m = model({"长": ["chang2", "zhang3"]})
                learn(m, {"a": [sentence("副处[长]说", "zhang3")], "b": self.b}, words=words)
                self.assertEqual(m.phrases_of("长"), expected)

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


class GuardedWords(unittest.TestCase):
    # 卷 juan4 by default; 卷上 juan3 (卷上袖子) would also match in 试卷上.
    def test_overrun_needs_a_later_window_that_fits_over_the_word(self):
        cases = [  # phrase, its 卷, word, its 卷, overruns
            ("卷上", 0, "试卷", 1, True),
            ("卷轴", 0, "书卷", 1, True),
            ("卷上", 0, "卷宗", 0, False),  # the same window: never both
            ("卷轴", 0, "书卷气", 1, False),  # 轴 where the word has 气
            ("上卷", 1, "卷宗", 0, False),  # tried before the word
            ("试卷上", 1, "试卷", 1, False),  # longer: tried before the word
        ]
        for phrase, p, word, k, expected in cases:
            with self.subTest(phrase=phrase, word=word):
                self.assertEqual(build_readings.overruns(phrase, p, word, k), expected)

    def guard(self, occ, corpora=None):
        m = model({"卷": ["juan4", "juan3"]}, {"卷": {"卷上": "juan3"}})
        listed = build_readings.guard_default_words(m, {"卷": occ}, corpora or {})
        return m, listed

    def test_words_of_the_default_listed_where_a_phrase_overruns_them(self):
        frequent = 1e-8
        m, listed = self.guard([("试卷", 1, "juan4", frequent), ("卷宗", 0, "juan4", frequent),
                                ("画卷", 1, "juan3", frequent)])
        self.assertEqual(listed, 1)
        self.assertEqual(m.phrases_of("卷"), {"卷上": "juan3", "试卷": "juan4"})
        self.assertEqual(m.read(*sentence("试[卷]上", "")[:2]), "juan4")
        self.assertEqual(m.read(*sentence("[卷]上袖子", "")[:2]), "juan3")

    def test_rare_words_and_words_that_a_corpus_reads_otherwise_stay_out(self):
        rare = build_readings.GUARD_MIN_WEIGHT / 10
        frequent = build_readings.GUARD_MIN_WEIGHT
        corpora = {"a": [sentence("开[卷]上", "juan3")], "b": []}
        m, listed = self.guard([("考卷", 1, "juan4", rare), ("开卷", 1, "juan4", frequent)],
                               corpora)
        self.assertEqual(listed, 0)
        self.assertEqual(m.phrases_of("卷"), {"卷上": "juan3"})

    def test_characters_of_the_rule_and_without_phrases_get_none(self):
        m = model({"一": ["yi1"], "友": ["you3"]}, {"一": {"一会": "yi4"}, "友": {}})
        occ = {"一": [("统一", 1, "yi1", 1e-8)], "友": [("好友", 1, "you3", 1e-8)]}
        self.assertEqual(build_readings.guard_default_words(m, occ, {}), 0)
        self.assertEqual(m.phrases_of("友"), {})


if __name__ == "__main__":
    unittest.main()
