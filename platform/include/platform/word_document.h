// The document the in-memory word processor edits: paragraphs of runs
// (text with its font, size and colour; fields with their codes; ruby
// text over a base), and its form on disk, a WordprocessingML package
// (.docx). Texts are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

inline constexpr std::uint32_t kAutomaticColour = 0xFF000000u;

struct RunFormat {
    std::string font;                         // empty: the document's default
    float size = 0;                           // points; 0: the document's default
    std::uint32_t colour = kAutomaticColour;  // 0x00BBGGRR, or automatic
    friend bool operator==(const RunFormat&, const RunFormat&) = default;
};

struct TextRun {
    std::string text;
    RunFormat format;
};

// A field: its code, no result. A word processor computes the result when
// it lays the document out (an EQ field draws its formula there).
struct FieldRun {
    std::string code;
    RunFormat format;
    std::uint32_t id = 0;  // unique within its document
};

enum class RubyAlign { center, distributeLetter, distributeSpace, left, right };

struct RubyRun {
    std::string base;
    RunFormat baseFormat;
    std::string ruby;
    RunFormat rubyFormat;
    RubyAlign align = RubyAlign::center;
};

using Inline = std::variant<TextRun, FieldRun, RubyRun>;

struct Paragraph {
    std::vector<Inline> inlines;
};

struct Document {
    std::vector<Paragraph> paragraphs{1};
};

// The main part, word/document.xml. A field is a complex field with an
// empty result: "EQ \o(\s\up 12(ni3),你)" with a result would be drawn a
// second time beside its formula. Formats are character styles of
// styles.xml, numbered in the order they are first met.
std::string documentXml(const Document& document);

// The whole package: content types, relationships, document and styles.
// Written to a new file beside `path` and renamed over it, so an existing
// file stays whole when writing fails. False when it could not be written.
bool writeDocx(const Document& document, const std::filesystem::path& path);

// Writes the package to a new file of its own in the temporary folder
// ("Orvalis-XXXXXX.docx"); nothing when none could be made or written.
std::optional<std::filesystem::path> writeDocxToNewTemporaryFile(const Document& document);

}  // namespace orv
