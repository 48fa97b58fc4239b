// The walk over a text that both converters share: ASCII bytes, spacing
// rules, progress and the layout writer. Internal to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "conversion/converter.h"
#include "layout/layout_writer.h"
#include "reading/conversion_flags.h"
#include "text/ascii.h"
#include "text/gbk.h"

namespace orv {

// Advances the progress bar in tenths of the input.
class ProgressSteps {
  public:
    ProgressSteps(Progress* progress, std::size_t length)
        : progress_(progress), step_(length / 10) {
        if (progress_) progress_->show(10);
    }
    ~ProgressSteps() {
        if (progress_) progress_->hide();
    }
    ProgressSteps(const ProgressSteps&) = delete;
    ProgressSteps& operator=(const ProgressSteps&) = delete;

    void at(std::size_t pos) {
        while (progress_ && k_ <= 9 && pos > k_ * step_) {
            ++k_;
            progress_->setPosition(static_cast<int>(k_));
        }
    }

  private:
    Progress* progress_;
    std::size_t step_;
    std::size_t k_ = 1;
};

inline bool isSentencePunctuation(char c) {
    return c == ',' || c == '.' || c == '!' || c == '&';
}

// Layouts in which the layout writer does more than append the reading.
inline constexpr std::uint32_t kPlacedLayouts =
    flag::twoLineLayouts | flag::hanziLeft | flag::readingLeft | flag::segmentation;

// The state of one walk over the text, shared by both converters.
struct Walk {
    const ConversionContext& ctx;
    std::uint32_t flags;
    std::string& out;
    LayoutState layout;
    bool prevWasAscii = false;
    std::size_t end = 0;  // where the part being walked ends

    bool twoLine() const { return flags & flag::twoLineLayouts; }

    void beforeAscii(char c) {
        // A comma or full stop right after a reading takes the place of the
        // space that followed the reading. Word mode puts no space after its
        // readings, so there is nothing to take back: a space there separates
        // two words or pads a column.
        if (!prevWasAscii && (flags & flag::spaces) && !(flags & flag::segmentation) &&
            isSentencePunctuation(c) && !out.empty() && out.back() == ' ') {
            out.pop_back();
            if (twoLine() && !layout.secondLine.empty()) dropLastChar(layout.secondLine);
        }
        prevWasAscii = true;
        if (flags & flag::segmentation) flushWord(layout, flags, out);
    }

    void copyAscii(char c) {
        if ((flags & flag::hanziOnly) && c != '\n') return;
        out += c;
        if (twoLine()) layout.secondLine += c;
        if (c == '\n') mergeLines(layout, flags, out, false);
    }

    // ASCII bytes other than LF that follow an ASCII byte.
    void copyAsciiRun(std::string_view run) {
        if (run.empty() || (flags & flag::hanziOnly)) return;
        out.append(run);
        if (twoLine()) layout.secondLine.append(run);
    }

    [[gnu::always_inline]] void emitReading(std::string_view ch, std::string_view reading) {
        if ((flags & flag::spaces) && prevWasAscii && !out.empty() && out.back() != '\n') {
            out += ' ';
            if (twoLine()) layout.secondLine += ' ';
        }
        prevWasAscii = false;
        if (flags & kPlacedLayouts)
            layoutCharacter(layout, flags, ch, reading, out);
        else
            out.append(reading);  // readings only: nothing else to place
        if ((flags & flag::spaces) && !(flags & flag::segmentation)) {
            out += ' ';
            if (twoLine()) layout.secondLine += ' ';
        }
    }

    void finish() {
        if (flags & flag::segmentation) flushWord(layout, flags, out);
        mergeLines(layout, flags, out, true);
    }

    static void dropLastChar(std::string& line) {
        const bool ascii = !gbk::isLeadByte(line.back());
        line.resize(ascii || line.size() < 2 ? line.size() - 1 : line.size() - 2);
    }
};

// The two-byte character at `pos`, or empty when there is none.
std::string_view nextChar(std::string_view text, std::size_t pos);

// Walks the part: every ASCII byte goes through `asciiCase(c,
// afterLetterOrDigit)` (nullptr: none) and is copied, every two-byte
// character is handed to `convertChinese(walk, text, pos)`, which returns the bytes it consumed.
template <typename ConvertChinese, typename AsciiCase>
void walkText(const ConversionContext& ctx, const TextPart& part, std::uint32_t flags,
              std::string& output, Progress* progress, ConvertChinese convertChinese,
              AsciiCase asciiCase) {
    const std::string_view input = part.text;
    const std::size_t begin = part.begin, end = part.end;
    output.clear();
    output.reserve((end - begin) * 3);
    if (ctx.polyphoneChars) ctx.polyphoneChars->clear();

    // A part other than the first starts after a line feed.
    Walk walk{ctx, flags, output, {}, begin > 0, end};
    walk.layout.markLeft = ctx.switches.markLeft;
    walk.layout.markRight = ctx.switches.markRight;
    if (walk.twoLine()) walk.layout.secondLine.reserve((end - begin) * 3);
    ProgressSteps steps(progress, end - begin);

    bool afterAlnum = false;
    for (std::size_t i = begin; i < end;) {
        steps.at(i - begin);
        const char c = input[i];
        if (!gbk::isLeadByte(c)) {
            walk.beforeAscii(c);
            if constexpr (std::is_null_pointer_v<AsciiCase>) {
                walk.copyAscii(c);
                // The rest of an ASCII run up to a line end needs no checks:
                // the sentence-mark rule only looks right after a reading.
                const std::size_t runEnd = ascii::runEnd(input, i + 1, end, '\n');
                walk.copyAsciiRun(input.substr(i + 1, runEnd - i - 1));
                steps.at(runEnd - 1 - begin);
                i = runEnd;
            } else {
                walk.copyAscii(asciiCase(c, afterAlnum));
                afterAlnum = ascii::isLetterOrDigit(c);
                ++i;
            }
            continue;
        }
        afterAlnum = false;
        if (i + 1 < input.size()) {
            i += convertChinese(walk, input, i);
        } else {
            // A lead byte with nothing after it: a character without a reading.
            walk.emitReading(input.substr(i, 1), input.substr(i, 1));
            ++i;
        }
    }
    walk.finish();
}

}  // namespace orv
