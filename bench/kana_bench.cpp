// Kana mode on 1 MB of Japanese text: the whole conversion as the command
// line's --kana runs it (line cutting, reverse conversions through MeCab with
// the IPA dictionary, layout), and the loading of MeCab.
//
// ORVALIS_KANA_TEXT names a UTF-8 Japanese text (the first 1 MB, cut at a
// line end, is used); Debian's Japanese manual pages make a real one:
//
//   apt-get install manpages-ja
//   zcat /usr/share/man/ja/man*/*.gz | grep -v "^[.']" |
//       iconv -f UTF-8 -t GBK -c | iconv -f GBK -t UTF-8 > /tmp/ja.txt
//
// Without it a synthetic text of made-up sentences is used: far fewer
// distinct words than real text, so the remembered answers flatter it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "codec/text_codec.h"
#include "kana/kana_annotator.h"
#include "kana/mecab/mecab_input_method.h"
#include "reading/conversion_flags.h"

namespace {

constexpr std::size_t kTextSize = 1 << 20;

// Sentences of nouns with particles and a verb, drawn by a fixed generator.
std::string syntheticText() {
    static const char* const nouns[] = {
        "日本語", "漢字", "東京", "学生", "先生", "天気", "電車", "会社", "図書館", "新聞",
        "手紙",   "切符", "料理", "音楽", "映画", "写真", "時間", "世界", "経済",   "政治",
        "文化",   "歴史", "科学", "技術", "情報", "問題", "結果", "方法", "目的",   "理由",
        "子供",   "友達", "家族", "病院", "銀行", "駅",   "空港", "公園", "大学",   "研究",
        "今日",   "明日", "昨日", "毎朝", "夕方", "季節", "春",   "夏",   "秋",     "冬",
        "山",     "川",   "海",   "森",   "花",   "鳥",   "魚",   "犬",   "猫",     "車",
        "設定",   "変更", "削除", "表示", "入力", "出力", "実行", "終了", "開始",   "確認"};
    static const char* const particles[] = {"は", "が", "を", "に",   "で",
                                            "と", "の", "へ", "から", "まで"};
    static const char* const verbs[] = {
        "行く",     "行った",     "来る",       "来ました",   "見る",   "見ない",
        "食べる",   "食べた",     "書く",       "書いている", "読む",   "読んだ",
        "話す",     "話しました", "送る",       "送った",     "買う",   "買って",
        "使う",     "使われる",   "作る",       "作られた",   "考える", "考えている",
        "変更する", "確認した",   "表示される", "終了する",   "美しい", "新しかった"};
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::string text;
    while (text.size() < kTextSize) {
        const std::uint32_t phrases = 1 + next(3);
        for (std::uint32_t i = 0; i < phrases; ++i) {
            text += nouns[next(std::size(nouns))];
            text += particles[next(std::size(particles))];
            if (next(8) == 0) text += "ファイル ";
        }
        text += verbs[next(std::size(verbs))];
        text += next(4) == 0 ? "。\n" : "、";
    }
    return text;
}

// The text as the engine gets it (GBK).
const std::string& gbkText() {
    static const std::string text = [] {
        std::string utf8;
        if (const char* path = std::getenv("ORVALIS_KANA_TEXT")) {
            std::ifstream in(path, std::ios::binary);
            utf8.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (utf8.size() > kTextSize) utf8.resize(utf8.rfind('\n', kTextSize) + 1);
        }
        if (utf8.empty()) utf8 = syntheticText();
        return orv::utf8ToGbk(utf8).bytes;
    }();
    return text;
}

const orv::CharDictionary& romajiTables() {
    static const orv::CharDictionary dict = [] {
        orv::CharDictionary d;
        // The shipped table's form; the romaji path's cost does not depend on
        // its exact content.
        d.kanaReadings = orv::utf8ToGbk(
                             "あa\nいi\nうu\nえe\nおo\nかka\nきki\nくku\nけke\nこko\nさsa\n"
                             "しshi\nすsu\nせse\nそso\nたta\nちchi\nつtsu\nてte\nとto\nなna\n"
                             "にni\nぬnu\nねne\nのno\nはha\nひhi\nふfu\nへhe\nほho\nまma\n"
                             "みmi\nむmu\nめme\nもmo\nやya\nゆyu\nよyo\nらra\nりri\nるru\n"
                             "れre\nろro\nわwa\nをo\nんn\nきょkyo\nしゃsha\n")
                             .bytes;
        return d;
    }();
    return dict;
}

// Every iteration starts with a layer that remembers nothing; loading MeCab
// is left out of the time.
void BM_KanaModeFirstConversion(benchmark::State& state) {
    const std::string& text = gbkText();
    const auto flags = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        orv::MecabInputMethod ime;
        if (!ime.available()) {
            state.SkipWithError(ime.loadError().c_str());
            return;
        }
        auto annotator = orv::kana::makeKanaAnnotator(ime, "IME Standard");
        state.ResumeTiming();
        benchmark::DoNotOptimize(annotator->convert(romajiTables(), text, flags));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_KanaModeFirstConversion)
    ->Arg(orv::flag::hanziLeft)
    ->Arg(orv::flag::hanziOnly | orv::flag::readingAbove)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same text again: every unit is remembered.
void BM_KanaModeAgain(benchmark::State& state) {
    const std::string& text = gbkText();
    orv::MecabInputMethod ime;
    if (!ime.available()) {
        state.SkipWithError(ime.loadError().c_str());
        return;
    }
    auto annotator = orv::kana::makeKanaAnnotator(ime, "IME Standard");
    annotator->convert(romajiTables(), text, orv::flag::hanziLeft);
    for (auto _ : state)
        benchmark::DoNotOptimize(annotator->convert(romajiTables(), text, orv::flag::hanziLeft));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_KanaModeAgain)->Unit(benchmark::kMillisecond);

void BM_MecabLoad(benchmark::State& state) {
    for (auto _ : state) {
        orv::MecabInputMethod ime;
        benchmark::DoNotOptimize(ime.available());
    }
}
BENCHMARK(BM_MecabLoad)->Unit(benchmark::kMillisecond);

}  // namespace
