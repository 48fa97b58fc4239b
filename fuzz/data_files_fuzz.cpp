// Whatever the data files hold: reading them never goes outside their bytes,
// a scrambled text reads back as it was written (up to its first NUL), the
// user's plain files are put in front of the shipped tables as the load
// promises (up to their first NUL, full-width spaces as spaces), the
// character index finds what a walk from the start finds, and a conversion
// over the loaded tables gives what the plain reference walk gives.
//
// The input is one byte choosing which data files are written unscrambled
// (and so are damaged), one byte of load options, then the files' texts
// separated by "\x01\x02", in the order of kFiles; a file without a text is
// missing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "engine/reference_walk.h"
#include "fuzz_input.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"
#include "text/reporter.h"

namespace {

struct DataFile {
    const char* name;
    bool scrambled;
};

const DataFile kFiles[] = {
    {"e3.dat", true},
    {"e2.dat", true},
    {"e8.dat", true},
    {"e7.dat", true},
    {"e1.dat", true},
    {"e9.dat", true},
    {"e4.dat", true},
    {"shengpizi.txt", false},
    {"duoyinzi.txt", false},
    {"shengpizi_yueyu.txt", false},
    {"duoyinzi_yueyu.txt", false},
    {"shangshengbiandiao.txt", false},
};

std::string upToNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

// A user's file as the load joins it: full-width spaces read as spaces.
std::string userPart(std::string_view bytes) {
    std::string text = upToNul(bytes);
    orv::gbk::replaceAll(text, "\xA1\xA1", " ");
    return text;
}

// Every two-byte character of `table` is first found where a walk from the
// start first meets it.
void checkIndex(const orv::CharIndex& index, std::string_view table) {
    for (std::size_t i = 0; i < table.size(); i += orv::gbk::charLength(table, i)) {
        if (orv::gbk::charLength(table, i) != 2) continue;
        const std::string_view ch = table.substr(i, 2);
        const std::size_t first = orv::gbk::find(table, ch);
        if (index.first(orv::gbk::code(table, i)) != first) __builtin_trap();
        if (index.repeated(orv::gbk::code(table, i)) !=
            (orv::gbk::find(table, ch, first + 2) != orv::gbk::npos))
            __builtin_trap();
    }
}

// The characters the tables know, each with a neighbour from the phrases.
std::string probeText(const orv::CharDictionary& dict) {
    std::string text;
    for (const auto& [key, value] : dict.polyphonePhrases) {
        text += key;
        text += value.substr(0, 6);
        text += "\r\n";
    }
    const std::string_view tables[] = {dict.charReadings, dict.altCharReadings,
                                       dict.altPolyphonePhrases};
    for (std::string_view table : tables)
        text += table.substr(0, 64);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TempDir dir;
    const std::filesystem::path dat = dir.path() / "dat";
    orv::fuzz::Input in(data, size);
    const unsigned raw = in.byte();
    const unsigned options = in.byte();
    const std::vector<std::string_view> texts = orv::fuzz::splitInput(in.rest(), "\x01\x02");

    std::filesystem::remove_all(dat);
    std::filesystem::create_directories(dat);
    std::vector<std::string> shipped(std::size(kFiles));  // what each table should hold
    std::vector<bool> damaged(std::size(kFiles)), present(std::size(kFiles));
    for (std::size_t k = 0; k < std::size(kFiles) && k < texts.size(); ++k) {
        const std::string_view text = texts[k];
        present[k] = true;
        if (!kFiles[k].scrambled) {
            orv::writeFileBytes(dat / kFiles[k].name, text);
            continue;
        }
        const std::string bytes = orv::scrambleText(text);
        // Unscrambled, a text reads back as it was, up to its first NUL.
        const std::optional<std::string> back = orv::unscrambleText(bytes);
        if (!back || *back != upToNul(text)) __builtin_trap();
        // Written as it is, the file is damaged unless it happens to end in
        // a valid trailer.
        const bool asIs = raw >> (k % 8) & 1;
        orv::writeFileBytes(dat / kFiles[k].name, asIs ? std::string(text) : bytes);
        const std::optional<std::string> read = orv::unscrambleText(asIs ? text : bytes);
        damaged[k] = !read;
        if (read) shipped[k] = *read;
    }

    orv::CharDictionary dict;
    orv::SilentReporter reporter;
    // The usual tables only: the big5 ones are other files with the same form.
    const orv::LoadOptions loadOptions{false, (options & 1) != 0};
    const orv::LoadReport report = orv::loadDictionary(dict, dir.path(), loadOptions, reporter);
    for (std::size_t k = 0; k < 7; ++k) {
        const auto problem =
            std::find_if(report.problems.begin(), report.problems.end(),
                         [&](const orv::TableProblem& p) { return p.file == kFiles[k].name; });
        const bool missing =
            problem != report.problems.end() && problem->what == orv::ScrambledRead::missing;
        const bool isDamaged = problem != report.problems.end() && orv::isDamaged(problem->what);
        if (missing == present[k] || isDamaged != damaged[k]) __builtin_trap();
    }
    auto user = [&](std::size_t k) {
        return k < texts.size() ? userPart(texts[k]) : std::string();
    };
    if (dict.charReadings != user(7) + shipped[0]) __builtin_trap();
    if (dict.altCharReadings != user(9) + shipped[2]) __builtin_trap();
    if (dict.altPolyphonePhrases != user(10) + shipped[3]) __builtin_trap();
    if (dict.kanaReadings != shipped[4] || dict.wubiCodes != shipped[5]) __builtin_trap();
    if (loadOptions.thirdToneSandhi && texts.size() > 11 &&
        dict.thirdToneSandhi != upToNul(texts[11]))
        __builtin_trap();
    orv::PhraseMap phrases;
    orv::parsePhraseText(user(8) + shipped[1], phrases);
    if (phrases != dict.polyphonePhrases) __builtin_trap();

    checkIndex(dict.charIndex, dict.charReadings);
    checkIndex(dict.altCharIndex, dict.altCharReadings);
    checkIndex(dict.kanaIndex, dict.kanaReadings);
    checkIndex(dict.wubiIndex, dict.wubiCodes);

    // Conversions over the tables find in them what the reference's plain
    // search finds.
    const std::string text = probeText(dict);
    constexpr orv::Notation kNotations[] = {orv::Notation::pinyin, orv::Notation::altNotation,
                                            orv::Notation::wubi86, orv::Notation::wubi98};
    const std::uint32_t flags =
        (options >> 1 & 1 ? orv::flag::toneMarks : 0) | (options >> 2 & 1 ? orv::flag::spaces : 0) |
        (options >> 3 & 1 ? orv::flag::bopomofo : 0) | orv::flag::markPolyphones;
    {
        orv::EngineSwitches switches;
        const orv::Notation notation = kNotations[options >> 4 & 3];
        switches.notation = notation;
        switches.thirdToneSandhi = loadOptions.thirdToneSandhi;
        std::string out, chars, expectedChars;
        const orv::ConversionContext ctx{dict, switches, nullptr, nullptr, &chars};
        const orv::ConversionContext referenceCtx{dict, switches, nullptr, nullptr, &expectedChars};
        if (notation == orv::Notation::altNotation)
            orv::convertAltNotation(ctx, text, flags, out);
        else
            orv::convertVavaza(ctx, text, flags, out);
        if (out != orv::reference::convert(referenceCtx, text, flags) || chars != expectedChars)
            __builtin_trap();
    }
    return 0;
}
