// Whatever the text, the option bits, the romaji table and the readings the
// input method answers with: the kana lines never read outside their
// texts, and the groups of a line put together are the line.
//
// The input is two bytes of option bits (bit 15: the romaji table is the
// last piece rather than the shipped one), then pieces separated by
// "\x01\x02": the text, then candidate lists ("|" between candidates, a
// lone "\x03" for no list at all) handed out in turn to the texts the input
// method is asked about.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "doubles/recording_input_method.h"
#include "fuzz_input.h"
#include "kana/japanese_ime.h"
#include "kana/kana_lines.h"
#include "kana/romaji.h"

namespace {

constexpr orv::LayoutId kStart = 5;
constexpr orv::LayoutId kJapanese = 7;

const orv::kana::RomajiTable& shippedTable() {
    static const orv::kana::RomajiTable table = [] {
        std::string text;
        if (orv::readScrambledFile(text, std::filesystem::path(ORVALIS_SOURCE_DIR) / "dat" /
                                             "e1.dat") != orv::ScrambledRead::ok)
            __builtin_trap();
        return orv::kana::RomajiTable(text);
    }();
    return table;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view line : orv::fuzz::splitInput(text, "\n")) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

orv::RecordingInputMethod makeIme() {
    orv::RecordingInputMethod ime;
    ime.layouts = {{kStart, "", false}, {kJapanese, "IME Standard", true}};
    ime.active = kStart;
    return ime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::fuzz::Input in(data, size);
    const std::uint32_t bits = in.byte() | in.byte() << 8;
    const std::uint32_t flags = bits & 0x7FFF;
    const std::vector<std::string_view> pieces = orv::fuzz::splitInput(in.rest(), "\x01\x02");
    const std::string_view text = pieces[0];
    const orv::kana::RomajiTable ownTable(bits & 0x8000 ? pieces.back() : std::string_view());
    const orv::kana::RomajiTable& table = bits & 0x8000 ? ownTable : shippedTable();

    // The texts the input method is asked about, then answers for them.
    orv::RecordingInputMethod ime = makeIme();
    const std::vector<std::string_view> lines = linesOf(text);
    for (std::string_view line : lines)
        (void)orv::kana::readingGroups(ime, line, flags);
    const std::vector<std::string> asked = ime.queries;
    ime = makeIme();
    for (std::size_t k = 0; k < asked.size() && pieces.size() > 1; ++k) {
        const std::string_view answer = pieces[1 + k % (pieces.size() - 1)];
        if (answer == "\x03") continue;
        std::vector<std::string> candidates;
        if (!answer.empty())
            for (std::string_view c : orv::fuzz::splitInput(answer, "|"))
                candidates.emplace_back(c);
        ime.candidates.emplace(asked[k], std::move(candidates));
    }

    for (std::string_view line : lines) {
        std::string joined;
        for (const orv::kana::ReadingGroup& group : orv::kana::readingGroups(ime, line, flags)) {
            if (group.empty()) __builtin_trap();
            joined += group[0];
        }
        if (joined != line) __builtin_trap();
    }

    orv::kana::JapaneseIme japanese{kJapanese, kStart};
    const orv::kana::KanaMarks marks{"(", ")", "\xA1\xB8", "\xA1\xB9"};  // 「」
    std::string result;
    orv::kana::convertToKana(ime, japanese, table, marks, text, flags, result);
    if (ime.active != kStart) __builtin_trap();

    (void)orv::kana::kanaToRomaji(table, text, flags);
    (void)orv::kana::annotateKanaWithRomaji(table, text, flags, marks);
    (void)orv::kana::markParticles(text);
    return 0;
}
