// The command line's crossing of the text boundary: the input read in bounded
// pieces, each decoded (on several threads at once when it is long) into
// engine text with a placeholder table of its own; the result encoded and
// written piece by piece as the engine hands it on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "conversion/conversion_driver.h"
#include "polyphone_marks.h"

namespace orv::cli {

// Bytes of input per piece: long enough that the engine's threads share the
// work of each piece, short enough that memory stays bounded whatever the
// length of the input.
inline constexpr std::size_t kInputPieceSize = std::size_t{16} << 20;

// Bytes at the start of a longer input that must read as UTF-8 for its first
// piece to be decoded as UTF-8 before the encoding is chosen from the whole
// piece (chooseEncoding either way; only the work differs).
inline constexpr std::size_t kTrustedStart = std::size_t{64} << 10;

// The input read from a file descriptor as pieces of engine text (GBK, line
// ends CR LF). A piece ends after a line end, or inside a line longer than a
// piece at a character boundary, and earlier where its characters outside GBK
// would need more placeholder codes than one text has. Where pieces end
// depends on the bytes alone, never on how reads return them nor on the
// number of threads. The encoding is chosen from the first piece that tells
// (chooseEncoding), unless one is asked for.
class InputPieces {
  public:
    InputPieces(int fd, InputEncoding encoding, unsigned threads,
                std::size_t pieceSize = kInputPieceSize);

    // The next piece; false at the end of the input or when a read failed
    // (error() then holds its errno).
    bool next(GbkText& piece);
    // Whether the last piece ended with a line end, so that the next one
    // starts a line of the text.
    bool endedLine() const { return endedLine_; }
    int error() const { return error_; }
    // The encoding read (UTF-8 until the bytes tell otherwise).
    SourceEncoding encoding() const { return encoding_; }
    // Broken sequences met so far, each now U+FFFD.
    std::size_t invalidSequences() const {
        return invalid_ + (utf16_ ? utf16_->invalidSequences() : 0);
    }

  private:
    bool fill();
    bool readBlock();
    std::string_view head(bool& whole) const;
    void settle();
    bool confirm(const GbkText& piece, std::size_t taken);
    std::size_t pieceEnd() const;
    std::size_t decode(std::string_view source, GbkText& piece) const;

    int fd_;
    InputEncoding asked_;
    unsigned threads_;
    std::size_t pieceSize_;
    // Bytes not handed on yet begin at start_: as read, or, for UTF-16,
    // already turned into UTF-8.
    std::string buffer_;
    std::size_t start_ = 0;
    bool eof_ = false;
    int error_ = 0;
    bool settled_ = false;
    SourceEncoding encoding_ = SourceEncoding::utf8;
    // The first piece is being read as UTF-8 on trust, its choice still to
    // be confirmed.
    bool trusted_ = false;
    std::optional<Utf16Reader> utf16_;
    std::size_t invalid_ = 0;
    bool endedLine_ = false;
};

// Encodes each converted piece (line ends LF unless `crlf`, UTF-8 unless
// `gbk`, placeholders restored) and writes it to `stream`.
class OutputWriter final : public PieceSink {
  public:
    // With `marks`, the polyphonic characters met are marked in the result.
    OutputWriter(std::FILE* stream, bool crlf, bool gbk, const PolyphoneMarks* marks = nullptr)
        : stream_(stream), crlf_(crlf), gbk_(gbk), marks_(marks) {}

    // The placeholders of the piece of input converted next.
    void setPlaceholders(const Placeholders& placeholders) { placeholders_ = &placeholders; }

    void finish(std::string& converted, std::string_view polyphones, std::string& out) override;
    bool deliver(std::string& piece) override;

    // The errno of the write that failed, 0 while none has.
    int error() const { return error_; }
    // Characters GBK output could not hold, written as '?'.
    std::size_t questionMarks() const { return questionMarks_; }

  private:
    std::FILE* stream_;
    const Placeholders* placeholders_ = nullptr;
    bool crlf_;
    bool gbk_;
    const PolyphoneMarks* marks_;
    int error_ = 0;  // set where pieces are delivered, one at a time
    std::atomic<std::size_t> questionMarks_ = 0;
};

}  // namespace orv::cli
