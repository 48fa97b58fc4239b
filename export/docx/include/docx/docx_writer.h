// A Document on disk: a WordprocessingML package (.docx) of content types,
// relationships, the main part and its styles. Every run carries its font,
// size and colour itself; text XML does not allow is left out.
#pragma once

#include <filesystem>
#include <string>

#include "docx/document.h"
#include "text/file_bytes.h"

namespace orv {

// The main part, word/document.xml. A field is a complex field with an
// empty result: "EQ \o(\s\up 12(ni3),你)" with a result would be drawn a
// second time beside its formula.
std::string documentXml(const Document& document);

// The whole package, written to a new file beside `path` and renamed over
// it, so an existing file stays whole when writing fails. False, with the
// system's reason, when it could not be written.
WriteResult writeDocx(const Document& document, const std::filesystem::path& path);

}  // namespace orv
