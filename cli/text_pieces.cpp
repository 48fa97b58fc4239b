#include "text_pieces.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "codec/line_ends.h"
#include "platform/system/huge_pages.h"
#include "text/parallel.h"
#include "text/text_parts.h"

namespace orv::cli {

namespace {

// Bytes asked of each read.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

// The character boundary at or just before `end` in `text` (whose characters
// begin at 0), for a cut inside a line.
std::size_t characterBoundary(std::string_view text, std::size_t end, SourceEncoding encoding) {
    if (end >= text.size()) return text.size();
    if (encoding == SourceEncoding::gbk) {
        // A byte below 0x80 always ends a character (ASCII or a second
        // byte); after it, the bytes of 0x80 and above pair up.
        std::size_t run = 0;
        while (run < end && static_cast<unsigned char>(text[end - 1 - run]) >= 0x80)
            ++run;
        return run % 2 == 1 ? end - 1 : end;
    }
    std::size_t p = end;
    while (p > 0 && end - p < 3 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80)
        --p;
    return p;
}

// Room for the engine text of `source` in `text`, taken at once so that a
// long piece is neither copied as it grows nor faulted in a small page at a
// time. Engine text is seldom longer than its input (a lone LF gains a CR, a
// broken byte becomes two): past this room it simply grows.
void reserveFor(std::string_view source, GbkText& text) {
    text.bytes.reserve(text.bytes.size() + source.size() + source.size() / 8);
    preferHugePages(text.bytes.data(), text.bytes.capacity());
}

}  // namespace

InputPieces::InputPieces(int fd, InputEncoding encoding, unsigned threads, std::size_t pieceSize)
    : fd_(fd), asked_(encoding), threads_(std::max(1u, threads)), pieceSize_(pieceSize) {
    if (encoding == InputEncoding::gbk) encoding_ = SourceEncoding::gbk;
    settled_ = encoding != InputEncoding::detect;
    // Room for a whole piece from the start: grown a block at a time, the
    // buffer was copied again and again and its new pages faulted in each
    // time (a sixth of the run on a 10 MB text). Room never touched costs no
    // memory.
    buffer_.reserve(std::min(pieceSize_, kInputPieceSize) + kReadBlock + 1);
    preferHugePages(buffer_.data(), buffer_.capacity());
}

bool InputPieces::readBlock() {
    std::string utf16Block;
    std::string& into = utf16_ ? utf16Block : buffer_;
    const std::size_t old = into.size();
    into.resize(old + kReadBlock);
    ssize_t got;
    do {
        got = ::read(fd_, into.data() + old, kReadBlock);
    } while (got < 0 && errno == EINTR);
    into.resize(old + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
        error_ = errno;
        return false;
    }
    if (got == 0) eof_ = true;
    if (utf16_) {
        utf16_->append(utf16Block, buffer_);
        if (eof_) utf16_->finish(buffer_);
    }
    return true;
}

// Reads until a whole piece waits or the input has ended.
bool InputPieces::fill() {
    while (!eof_ && buffer_.size() - start_ < pieceSize_ + 1)
        if (!readBlock()) return false;
    return true;
}

// The bytes the encoding is chosen from: the next piece's worth.
std::string_view InputPieces::head(bool& whole) const {
    const std::size_t waiting = buffer_.size() - start_;
    whole = eof_ && waiting <= pieceSize_;
    return std::string_view(buffer_).substr(start_, std::min(waiting, pieceSize_));
}

// Chooses the encoding once the bytes waiting tell it; until then they are
// ASCII, the same in every encoding read here.
void InputPieces::settle() {
    bool whole = false;
    const std::string_view text = head(whole);
    // Reading a whole piece both ways before decoding it cost a tenth of
    // the run. When its start reads as UTF-8, the piece is decoded as UTF-8
    // on trust and the choice made afterwards (confirm), which reads again
    // only what the decoding found broken.
    if (asked_ == InputEncoding::detect && text.size() > kTrustedStart) {
        const EncodingChoice early = chooseEncoding(text.substr(0, kTrustedStart), asked_, false);
        // (An ASCII start settles nothing, but decodes as UTF-8 all the same.)
        if (early.encoding == SourceEncoding::utf8 && early.skip == 0) {
            settled_ = true;
            trusted_ = true;
            encoding_ = SourceEncoding::utf8;
            return;
        }
    }
    const EncodingChoice choice = chooseEncoding(text, asked_, whole);
    if (!choice.settled) return;
    settled_ = true;
    encoding_ = choice.encoding;
    if (encoding_ != SourceEncoding::utf16le && encoding_ != SourceEncoding::utf16be) return;
    // From here on the buffer holds the text as UTF-8.
    const std::string bytes = buffer_.substr(start_ + choice.skip);
    buffer_.clear();
    start_ = 0;
    utf16_.emplace(encoding_ == SourceEncoding::utf16be);
    utf16_->append(bytes, buffer_);
    if (eof_) utf16_->finish(buffer_);
}

// Makes the choice settle() left to the decoding of the first piece (as
// UTF-8, `taken` bytes of it): true when it is UTF-8, so the piece stands;
// otherwise the encoding chosen is set and the piece must be decoded again.
bool InputPieces::confirm(const GbkText& piece, std::size_t taken) {
    trusted_ = false;
    bool whole = false;
    const std::string_view bytes = head(whole);
    const bool wellFormed = piece.validUtf8 && piece.invalidSequences == 0;
    const EncodingChoice choice = chooseEncoding(bytes, asked_, whole, wellFormed ? taken : 0);
    settled_ = choice.settled;  // not yet when all of it is ASCII
    encoding_ = choice.encoding;
    return encoding_ == SourceEncoding::utf8;
}

// Where the next piece ends: after the last line end within a piece's
// length, else at a character boundary (never between CR and LF).
std::size_t InputPieces::pieceEnd() const {
    const std::size_t waiting = buffer_.size() - start_;
    if (eof_ && waiting <= pieceSize_) return buffer_.size();
    const std::size_t end = start_ + std::min(waiting, pieceSize_);
    const std::size_t lf = std::string_view(buffer_).substr(start_, end - start_).rfind('\n');
    if (lf != std::string_view::npos) return start_ + lf + 1;
    const SourceEncoding read = utf16_ ? SourceEncoding::utf8 : encoding_;
    const std::string_view text = std::string_view(buffer_).substr(start_);
    std::size_t cut = characterBoundary(text, end - start_, read);
    if (cut > 1 && text[cut - 1] == '\r') --cut;
    return start_ + (cut == 0 ? end - start_ : cut);
}

// Decodes as much of `source` as one piece holds; returns the bytes taken.
std::size_t InputPieces::decode(std::string_view source, GbkText& piece) const {
    const SourceEncoding read = utf16_ ? SourceEncoding::utf8 : encoding_;
    const std::size_t count = source.size() < kPartedMinimum ? 1 : threads_;
    const std::vector<std::size_t> cuts = cutAtLineEnds(source, count, LineEnd::lineFeed);
    const std::size_t parts = cuts.size() - 1;
    if (parts > 1) {
        // Each part hands out its own share of the codes, so the parts join
        // without renumbering; when a share is too small, the piece is
        // decoded again in one go and ends where one text's codes end.
        std::vector<GbkText> decoded(parts);
        std::vector<std::size_t> taken(parts);
        forEachPiece(parts, [&](std::size_t k) {
            const std::string_view part = source.substr(cuts[k], cuts[k + 1] - cuts[k]);
            reserveFor(part, decoded[k]);
            taken[k] = appendScope(part, read, decoded[k], PlaceholderShare{k, parts}, true);
        });
        bool whole = true;
        std::size_t total = 0;
        for (std::size_t k = 0; k < parts; ++k) {
            whole = whole && taken[k] == cuts[k + 1] - cuts[k];
            total += decoded[k].bytes.size();
        }
        if (whole) {
            piece = std::move(decoded[0]);
            if (piece.bytes.capacity() < total) {
                // Grown once, not part by part.
                std::string joined;
                joined.reserve(total);
                preferHugePages(joined.data(), joined.capacity());
                joined += piece.bytes;
                piece.bytes = std::move(joined);
            }
            for (std::size_t k = 1; k < parts; ++k) {
                piece.bytes += decoded[k].bytes;
                decoded[k].bytes = std::string();
                piece.placeholders.merge(decoded[k].placeholders);
                piece.validUtf8 = piece.validUtf8 && decoded[k].validUtf8;
                piece.invalidSequences += decoded[k].invalidSequences;
            }
            return source.size();
        }
        piece = GbkText{};
    }
    reserveFor(source, piece);
    return appendScope(source, read, piece, {}, true);
}

bool InputPieces::next(GbkText& piece) {
    if (error_ != 0) return false;
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    if (!fill()) return false;
    if (buffer_.size() == start_) return false;
    if (!settled_) settle();
    std::size_t end = pieceEnd();
    piece = GbkText{};
    std::size_t taken = decode(std::string_view(buffer_).substr(start_, end - start_), piece);
    if (trusted_ && !confirm(piece, taken)) {
        end = pieceEnd();
        piece = GbkText{};
        taken = decode(std::string_view(buffer_).substr(start_, end - start_), piece);
    }
    if (taken == 0) {
        // Cannot happen (one character always finds a code); never loop.
        taken = end - start_;
        piece = GbkText{};
        appendUtf8AsGbk(std::string_view(buffer_).substr(start_, taken), piece, {}, true);
    }
    invalid_ += piece.invalidSequences;
    start_ += taken;
    endedLine_ = buffer_[start_ - 1] == '\n';
    return true;
}

void OutputWriter::finish(std::string& converted, std::string_view polyphones, std::string& out) {
    if (marks_ && !polyphones.empty()) converted = markPolyphones(converted, polyphones, *marks_);
    static const Placeholders none;
    const Placeholders& placeholders = placeholders_ ? *placeholders_ : none;
    if (gbk_)
        questionMarks_ += appendGbkAsOutsideGbk(converted, placeholders, !crlf_, out);
    else
        appendGbkAsUtf8(converted, placeholders, !crlf_, out);
}

bool OutputWriter::deliver(std::string& piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), stream_) == piece.size()) return true;
    // The write failed here, maybe on another thread than the one that
    // reports it: its errno travels with the failure.
    error_ = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace orv::cli
