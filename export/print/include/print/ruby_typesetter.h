// Printed pages of a stacked result: the ruby walk's pairs set on paper by
// the program itself, each character with its reading centred over it (or
// under it, as the layout has it), so that a worksheet looks the same on
// every printer and in every PDF reader.
//
// The pairing is the ruby walk's, as for the page and the documents; the
// fonts, sizes, colours and alignment are those of the export options. The
// paper size and margins are the device's (a printer as its dialog left it,
// a PDF writer as it was set up).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "codec/text_codec.h"
#include "ruby/ruby_page.h"
#include "settings/app_settings.h"

class QPagedPaintDevice;

namespace orv {

// How a run of characters and its reading share a column.
enum class RubySide {
    fromLayout,  // over the characters with the reading line above, else under them
    beside,      // 注音符号 stood on end to the right of each character
};

struct PrintOptions {
    RubySide side = RubySide::fromLayout;
};

struct TypesetOutcome {
    bool painted = false;  // false when the device could not be painted on
    int pages = 0;
};

// Sets `result` on `device`, starting on its current page and asking for a
// new page only when the next line does not fit on this one, so a page
// break always falls between lines. Lines are broken between characters:
// never inside a reading or a word of Latin letters (unless it is wider
// than a line), never before closing punctuation nor after opening
// punctuation. A character whose reading is wider than itself advances to
// make room: readings keep a gap of a quarter of the reading size between
// them. Characters without a reading and text outside GBK come out as they
// are, in the characters' font.
//
// Lines are painted as soon as they are full; nothing is kept of a page
// once the next begins.
TypesetOutcome typesetRuby(QPagedPaintDevice& device, const GbkText& result, StackedLayout layout,
                           const ExportOptions& options, const PrintOptions& print = {});

enum class PaperSize { a4, letter };

// "a4" or "letter" (any case); nothing for another name.
std::optional<PaperSize> paperSizeNamed(std::string_view name);

// The typeset result as a PDF file at `path` (portrait, margins of 15 mm),
// replacing it whole; false with the system's reason when it could not be
// written (an existing file then stays as it was). Needs a QGuiApplication.
WriteResult writeRubyPdf(const std::filesystem::path& path, const GbkText& result,
                         StackedLayout layout, const ExportOptions& options, PaperSize paper,
                         const PrintOptions& print = {});

}  // namespace orv
