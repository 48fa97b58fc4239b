// The command line's crossing of the text boundary: a long input decoded in
// pieces at the same time, the result encoded and written piece by piece as
// the engine hands it on. Either way the bytes are those of one piece.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion/conversion_driver.h"
#include "platform/text_codec.h"
#include "polyphone_marks.h"

namespace orv::cli {

// The input bytes as the engine's text: GBK, line ends CR LF.
GbkText decodeInputText(std::string_view bytes, InputEncoding encoding, unsigned threads);

// Encodes each converted piece (line ends LF unless `crlf`, UTF-8 unless
// `gbk`, placeholders restored) and writes it to `stream`.
class OutputWriter final : public PieceSink {
  public:
    // With `marks`, the polyphonic characters met are marked in the result.
    OutputWriter(std::FILE* stream, const Placeholders& placeholders, bool crlf, bool gbk,
                 const PolyphoneMarks* marks = nullptr)
        : stream_(stream), placeholders_(placeholders), crlf_(crlf), gbk_(gbk), marks_(marks) {}

    void finish(std::string& converted, std::string_view polyphones, std::string& out) override;
    bool deliver(std::string& piece) override;

  private:
    std::FILE* stream_;
    const Placeholders& placeholders_;
    bool crlf_;
    bool gbk_;
    const PolyphoneMarks* marks_;
};

}  // namespace orv::cli
