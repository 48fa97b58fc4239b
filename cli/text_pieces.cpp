#include "text_pieces.h"

#include "engine/parallel.h"
#include "platform/line_ends.h"

namespace orv::cli {

namespace {

constexpr std::size_t kPieceMinimum = 1 << 18;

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
    const std::vector<std::size_t> cuts =
        cutAfterLineFeeds(bytes, bytes.size() < kPieceMinimum ? 1 : threads);
    const std::size_t count = cuts.size() - 1;
    auto piece = [&](std::size_t k) { return bytes.substr(cuts[k], cuts[k + 1] - cuts[k]); };

    // Valid UTF-8 (or UTF-8 by order) converts; anything else is GBK already.
    std::vector<GbkText> parts(count);
    if (encoding != InputEncoding::gbk)
        forEachPiece(count, [&](std::size_t k) {
            parts[k] = utf8ToGbk(piece(k), PlaceholderShare{k, count});
        });
    bool utf8 = encoding != InputEncoding::gbk;
    for (const GbkText& part : parts)
        utf8 = utf8 && (part.validUtf8 || encoding == InputEncoding::utf8);
    forEachPiece(count, [&](std::size_t k) {
        if (!utf8) parts[k] = GbkText{std::string(piece(k)), {}};
        parts[k].bytes = toCrLf(parts[k].bytes);
    });

    GbkText text;
    bool complete = true;
    for (const GbkText& part : parts)
        complete = complete && part.complete;
    if (utf8 && !complete && count > 1) {
        // Too many distinct characters outside GBK for a share of the
        // placeholders: the whole text in one piece has them all.
        text = utf8ToGbk(bytes);
        text.bytes = toCrLf(text.bytes);
        return text;
    }
    std::size_t size = 0;
    for (const GbkText& part : parts)
        size += part.bytes.size();
    text.bytes.reserve(size);
    for (GbkText& part : parts) {
        text.bytes += part.bytes;
        part.bytes = std::string();
        text.placeholders.merge(part.placeholders);
    }
    return text;
}

void encodeOutputPieces(std::vector<std::string>& pieces, const Placeholders& placeholders,
                        bool crlf, bool gbk, unsigned threads) {
    auto encode = [&](std::size_t k) {
        if (!crlf) pieces[k] = toLf(pieces[k]);
        if (!gbk) pieces[k] = gbkToUtf8(pieces[k], placeholders);
    };
    if (threads <= 1) {
        for (std::size_t k = 0; k < pieces.size(); ++k)
            encode(k);
    } else {
        forEachPiece(pieces.size(), encode);
    }
}

}  // namespace orv::cli
