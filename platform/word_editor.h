// Editing a Document at positions: the word processor's selection, ranges
// and fields are built on these few operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/word_document.h"

namespace orv {

// A place between two characters: before inline `index` of paragraph
// `para`, or `offset` bytes into it when that inline is a text run. Kept in
// one form only: an offset is never 0 < ... at a run's end (that place is
// written as the start of the next inline), and 0 elsewhere.
struct Position {
    std::size_t para = 0;
    std::size_t index = 0;
    std::size_t offset = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

bool operator<(const Position& a, const Position& b);

struct InsertedSpan {
    Position from, to;
};

struct FontChange {
    std::optional<std::string> name;
    std::optional<float> size;
};

class DocumentEditor {
  public:
    explicit DocumentEditor(Document& document) : doc_(document) {}

    Position storyStart() const { return {}; }
    Position storyEnd() const;
    Position paragraphStart(Position at) const { return {at.para, 0, 0}; }
    Position paragraphEnd(Position at) const;
    // The nearest valid position (a position kept across other edits may
    // point past what is left).
    Position clamp(Position at) const;

    // Each edit takes valid positions and returns where its text went or
    // where the place it edited now is.
    InsertedSpan insertText(Position at, std::string_view text, const RunFormat& format);
    InsertedSpan insertInline(Position at, Inline item);
    Position splitParagraph(Position at);
    Position erase(Position from, Position to);
    Position deleteForward(Position at, int count);
    Position deleteBackward(Position at);
    // Changes the font of text, field and ruby base runs between the two
    // positions, which are returned as they are after the runs were split.
    std::pair<Position, Position> applyFont(Position from, Position to, const FontChange& change);

    // The field with `id`, looked for at `hint` first; its position is
    // written back to `hint`.
    FieldRun* field(std::uint32_t id, Position& hint);

  private:
    Position canonical(Position at) const;
    // Splits the text run at `at` so that `at` is a boundary; the index of
    // the inline that now begins there.
    std::size_t splitAt(Position at);

    Document& doc_;
};

// The byte length of the UTF-8 character that starts with `lead`.
std::size_t utf8Length(unsigned char lead);

}  // namespace orv
