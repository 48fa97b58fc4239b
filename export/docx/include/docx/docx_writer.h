// A Document on disk: a WordprocessingML package (.docx) of content types,
// relationships, the main part and its styles. Every run carries its font,
// size and colour itself; text XML does not allow is left out.
#pragma once

#include <filesystem>
#include <functional>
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
// system's reason, when it could not be written. The main part is never
// held whole: it is compressed as it is produced, into a scratch file under
// TMPDIR.
WriteResult writeDocx(const Document& document, const std::filesystem::path& path);

// Builds a document while it is written: `build` appends to `document` and
// calls `flush` whenever it has finished a paragraph or more; every
// paragraph but the last, which may still grow, is then written and dropped
// (`document` keeps that one). Returns false to give the writing up, as
// does `flush` once writing has failed.
using BuildDocument = std::function<bool(Document& document, const std::function<bool()>& flush)>;

// As writeDocx above, the document built by `build` as it is written: the
// memory held stays that of a paragraph or so, however long the document.
WriteResult writeDocx(const BuildDocument& build, const std::filesystem::path& path);

}  // namespace orv
