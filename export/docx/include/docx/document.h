// A word-processor document as the exports build it: paragraphs of runs
// (text with its font, size and colour; phonetic-guide fields with their
// codes; ruby text over a base). Texts are UTF-8.
#pragma once

#include <cstdint>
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

    // Text in `format`, joined to the last run when that is text in the
    // same format (as typing goes on in the run before the cursor).
    void appendText(std::string_view text, const RunFormat& format);
};

struct Document {
    std::vector<Paragraph> paragraphs{1};
};

}  // namespace orv
