#include "text_pieces.h"

#include "platform/line_ends.h"
#include "text/parallel.h"

namespace orv::cli {

namespace {

// Cut positions after line feeds, about equal pieces; a line feed byte always
// ends a character in UTF-8, and the engine's pieces are cut the same way.
std::vector<std::size_t> cutAfterLineFeeds(std::string_view bytes, std::size_t count) {
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t lf = bytes.find('\n', std::max(cuts.back(), bytes.size() * k / count));
        if (lf == std::string_view::npos) break;
        cuts.push_back(lf + 1);
    }
    if (cuts.size() == 1 || cuts.back() != bytes.size()) cuts.push_back(bytes.size());
    return cuts;
}

}  // namespace

GbkText decodeInputText(std::string_view bytes, InputEncoding encoding, unsigned threads) {
    if (encoding == InputEncoding::gbk) return GbkText{toCrLf(bytes), {}};
    const std::vector<std::size_t> cuts =
        cutAfterLineFeeds(bytes, bytes.size() < kPartedMinimum ? 1 : threads);
    const std::size_t count = cuts.size() - 1;
    auto piece = [&](std::size_t k) { return bytes.substr(cuts[k], cuts[k + 1] - cuts[k]); };

    // The first piece is decoded straight into the text, with room for the
    // rest (a stray byte and a line feed take two bytes at most), so only the
    // later pieces are copied.
    std::vector<GbkText> parts(count);
    parts[0].bytes.reserve(2 * bytes.size());
    forEachPiece(count, [&](std::size_t k) {
        appendUtf8AsGbk(piece(k), parts[k], PlaceholderShare{k, count}, true);
    });
    bool utf8 = true, complete = true;
    for (const GbkText& part : parts) {
        utf8 = utf8 && (part.validUtf8 || encoding == InputEncoding::utf8);
        complete = complete && part.complete;
    }
    // Valid UTF-8 (or UTF-8 by order) converts; anything else is GBK already.
    if (!utf8) return GbkText{toCrLf(bytes), {}};
    if (!complete && count > 1) {
        // Too many distinct characters outside GBK for a share of the
        // placeholders: the whole text in one piece has them all.
        GbkText text;
        appendUtf8AsGbk(bytes, text, {}, true);
        return text;
    }
    GbkText text = std::move(parts[0]);
    for (std::size_t k = 1; k < count; ++k) {
        text.bytes += parts[k].bytes;
        parts[k].bytes = std::string();
        text.placeholders.merge(parts[k].placeholders);
    }
    return text;
}

void OutputWriter::finish(std::string& converted, std::string_view polyphones, std::string& out) {
    if (marks_ && !polyphones.empty()) converted = markPolyphones(converted, polyphones, *marks_);
    if (gbk_ && crlf_)
        out.swap(converted);
    else if (gbk_)
        appendWithLf(converted, out);
    else
        appendGbkAsUtf8(converted, placeholders_, !crlf_, out);
}

bool OutputWriter::deliver(std::string& piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stream_) == piece.size();
}

}  // namespace orv::cli
