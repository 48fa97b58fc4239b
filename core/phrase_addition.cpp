#include "core/phrase_addition.h"

#include <algorithm>
#include <string>
#include <utility>

#include "dictionary/scrambled_file.h"
#include "text/gbk.h"
#include "text/marked_capitals.h"

namespace orv {

namespace {

constexpr std::string_view kNoCharacter =
    "\xC7\xEB\xCA\xE4\xC8\xEB\xBA\xBA\xD7\xD6!";  // 请输入汉字!
constexpr std::string_view kNoReading = "\xC7\xEB\xCA\xE4\xC8\xEB\xC6\xB4\xD2\xF4!";  // 请输入拼音!
// 拼音间不应有空格!
constexpr std::string_view kSpaceInReading =
    "\xC6\xB4\xD2\xF4\xBC\xE4\xB2\xBB\xD3\xA6\xD3\xD0\xBF\xD5\xB8\xF1!";
constexpr std::string_view kNoPhrases =
    "\xC7\xEB\xCA\xE4\xC8\xEB\xB4\xCA\xD7\xE9!\n\t";              // 请输入词组!\n\t
constexpr std::string_view kAdded = "\xD2\xD1\xBC\xD3\xC8\xEB:";  // 已加入:

constexpr std::string_view kTooLong = " \xCC\xAB\xB3\xA4\xC1\xCB!";  // " 太长了!"
// " 不能有英文或者标点符号!"
constexpr std::string_view kNotChinese =
    " \xB2\xBB\xC4\xDC\xD3\xD0\xD3\xA2\xCE\xC4\xBB\xF2\xD5\xDF\xB1\xEA\xB5\xE3\xB7\xFB\xBA\xC5!";
constexpr std::string_view kExists =
    " \xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA\xC1\xCB!";                          // " 已经存在了!"
constexpr std::string_view kSignature = "\n\t--\xC4\xAB\xBA\xD3\xC9\xFA";  // \n\t--墨河生

// The separators a user may type between phrases, in the order they are
// turned into spaces.
constexpr std::pair<std::string_view, std::string_view> kSeparators[] = {
    {"\n", " "},        // LF
    {"\r", ""},         // CR
    {"\xA1\xA2", " "},  // 、
    {"\xA1\xA1", " "},  // 　 (ideographic space)
    {",", " "},         // ,
    {".", " "},         // . (it also starts a key in e2.dat)
    {"\xA3\xAC", " "},  // ，
    {";", " "},         // ;
};

constexpr unsigned kFirstMarkedVowel = 0xA8A1;  // ā; the 24 run ā á ǎ à ē ... ǘ ǚ ǜ
constexpr std::string_view kPlainVowels = "aeiouv";

std::string message(std::string_view piece, std::string_view complaint) {
    std::string text(piece);
    text += complaint;
    text += kSignature;
    return text;
}

// The start of the line of `entry` that begins with `reading` and a space.
std::size_t findRecordLine(std::string_view entry, std::string_view reading) {
    for (std::size_t at = 0; at < entry.size();) {
        if (entry.size() - at > reading.size() && entry.substr(at, reading.size()) == reading &&
            entry[at + reading.size()] == ' ')
            return at;
        const std::size_t lf = entry.find('\n', at);
        if (lf == std::string_view::npos) break;
        at = lf + 1;
    }
    return std::string_view::npos;
}

// Adds the acceptable pieces of `phrases` to the record line, reporting each
// other piece. True when the line took any.
bool mergeIntoLine(std::string& line, std::string_view phrases,
                   std::vector<std::string>& messages) {
    const std::string before = line;
    std::size_t start = 0;
    while (start <= phrases.size()) {
        std::size_t space = phrases.find(' ', start);
        if (space == std::string_view::npos) space = phrases.size();
        const std::string_view piece = gbk::trim(phrases.substr(start, space - start));
        start = space + 1;
        if (piece.empty()) continue;
        if (piece.size() >= 9) {
            messages.push_back(message(piece, kTooLong));
        } else if (piece.size() % 2 != 0) {
            messages.push_back(message(piece, kNotChinese));
        } else if (gbk::contains(line, " " + std::string(piece))) {
            // A space in front is enough: a piece that begins a longer phrase of
            // the line counts as already there.
            messages.push_back(message(piece, kExists));
        } else {
            line += ' ';
            line += piece;
        }
    }
    return !gbk::equalsIgnoreAsciiCase(line, before);
}

}  // namespace

void normaliseReading(std::string& reading) {
    for (std::size_t i = 0; i < reading.size(); i += gbk::charLength(reading, i)) {
        if (gbk::charLength(reading, i) != 2) continue;
        unsigned code = gbk::code(reading, i);
        if (const unsigned lower = markedLowerOf(code)) code = lower;  // "Ài" as "ài"
        const unsigned index = code - kFirstMarkedVowel;
        if (index >= 24) continue;
        reading.replace(i, 2, 1, kPlainVowels[index / 4]);
        reading += static_cast<char>('1' + index % 4);
        break;
    }
    gbk::replaceAll(reading, "\xA8\xC0", "g");  // ɡ
    gbk::replaceAll(reading, "\xA8\xBB", "a");  // ɑ
    gbk::replaceAll(reading, "\xA8\xB9", "v");  // ü
}

PhraseAddition addPhrases(PhraseMap& map, std::string_view character, std::string_view reading,
                          std::string_view phrases) {
    PhraseAddition result;
    result.character = gbk::trim(character);
    if (result.character.empty()) {
        result.status = kNoCharacter;
        return result;
    }
    if (result.character.size() > 2) {
        result.character.resize(2);
        result.characterCut = true;
    }
    std::string syllable(gbk::trim(reading));
    if (syllable.empty()) {
        result.status = kNoReading;
        return result;
    }
    if (syllable.find(' ') != std::string::npos) {
        result.status = kSpaceInReading;
        return result;
    }
    std::string phraseText(gbk::trim(phrases));
    if (phraseText.empty()) {
        result.status = kNoPhrases;
        return result;
    }
    normaliseReading(syllable);
    for (const auto& [from, to] : kSeparators)
        gbk::replaceAll(phraseText, from, to);
    result.status = std::string(kAdded) + phraseText;

    const std::string newLine = syllable + ' ' + phraseText;
    auto entry = map.find(result.character);
    if (entry == map.end()) {
        map.emplace(result.character, "\r\n" + newLine);
        result.mapChanged = true;
        return result;
    }
    std::string& text = entry->second;
    const std::size_t at = findRecordLine(text, syllable);
    if (at == std::string::npos) {
        text += "\r\n";
        text += newLine;
        result.mapChanged = true;
        return result;
    }

    result.clearPhrases = true;
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at && text[end - 1] == '\r') --end;
    std::string line(gbk::trim(std::string_view(text).substr(at, end - at)));
    if (!mergeIntoLine(line, phraseText, result.messages)) return result;
    text.replace(at, end - at, line);
    gbk::trimInPlace(text);
    text.insert(0, "\r\n");
    result.mapChanged = true;
    return result;
}

std::string phraseFileText(const PhraseMap& map) {
    std::vector<std::pair<std::string, const std::string*>> entries;
    entries.reserve(map.size());
    for (const auto& [character, text] : map)
        entries.emplace_back("." + character, &text);
    // std::string orders its bytes as unsigned, so GBK keys sort by code.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [key, text] : entries) {
        out += key;
        out += *text;
        out += "\r\n";
    }
    return out;
}

bool savePhraseFile(const PhraseMap& map, const std::filesystem::path& e2Path,
                    const WriteSome& writeSome) {
    return static_cast<bool>(
        replaceOwnFileAtomically(e2Path, scrambleText(phraseFileText(map)), writeSome));
}

}  // namespace orv
