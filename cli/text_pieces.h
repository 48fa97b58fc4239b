// The command line's crossing of the text boundary for long texts: input
// decoded and output encoded in pieces, one per thread, with the same result
// as in one piece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"

namespace orv::cli {

// The input bytes as the engine's text: GBK, line ends CR LF.
GbkText decodeInputText(std::string_view bytes, InputEncoding encoding, unsigned threads);

// Each converted piece as output bytes: line ends LF unless `crlf`, UTF-8
// unless `gbk` (placeholders restored). The pieces are replaced in place.
void encodeOutputPieces(std::vector<std::string>& pieces, const Placeholders& placeholders,
                        bool crlf, bool gbk, unsigned threads);

}  // namespace orv::cli
