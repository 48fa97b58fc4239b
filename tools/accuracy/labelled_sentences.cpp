#include "labelled_sentences.h"

#include <string_view>
#include <system_error>

#include "text/file_bytes.h"

namespace orv::accuracy {
namespace {

constexpr std::string_view kMark = "\xE2\x96\x81";  // ▁ (U+2581)

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The label with "u:" written as "v", as the tables write u-umlaut.
std::string normaliseLabel(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == 'u' && i + 1 < label.size() && label[i + 1] == ':') {
            out += 'v';
            ++i;
        } else {
            out += label[i];
        }
    }
    return out;
}

std::optional<LabelledSentence> parse(std::string_view sentence, std::string_view label) {
    const std::size_t open = sentence.find(kMark);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t start = open + kMark.size();
    const std::size_t close = sentence.find(kMark, start);
    if (close == std::string_view::npos || close == start) return std::nullopt;
    return LabelledSentence{
        std::string(sentence.substr(0, open)), std::string(sentence.substr(start, close - start)),
        std::string(sentence.substr(close + kMark.size())), normaliseLabel(label)};
}

}  // namespace

Split parseSplit(std::string_view arg) {
    Split split;
    const std::size_t colon = arg.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view tail = arg.substr(colon + 1);
        if (tail == "even" || tail == "odd" || tail == "all") {
            split.part = tail == "even" ? Part::even : tail == "odd" ? Part::odd : Part::all;
            arg = arg.substr(0, colon);
        }
    }
    split.prefix = std::filesystem::path(arg);
    std::error_code ec;
    if (std::filesystem::is_directory(split.prefix, ec)) split.prefix /= "dev";
    return split;
}

std::optional<std::vector<LabelledSentence>> loadLabelledSentences(const Split& split) {
    std::filesystem::path sentencePath = split.prefix;
    sentencePath += ".sent";
    std::filesystem::path labelPath = split.prefix;
    labelPath += ".lb";
    const auto sentences = readFileBytes(sentencePath);
    const auto labels = readFileBytes(labelPath);
    if (!sentences || !labels) return std::nullopt;
    const auto sentenceLines = splitLines(*sentences);
    const auto labelLines = splitLines(*labels);
    if (sentenceLines.size() != labelLines.size()) return std::nullopt;

    std::vector<LabelledSentence> out;
    for (std::size_t n = 0; n < sentenceLines.size(); ++n) {
        if ((split.part == Part::even && n % 2 != 0) || (split.part == Part::odd && n % 2 == 0))
            continue;
        auto item = parse(sentenceLines[n], labelLines[n]);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

}  // namespace orv::accuracy
