// The word-processor exports: a result of a stacked layout read back line
// pair by line pair (the ruby walk) into a document in which every run of
// characters carries its reading.
//
// - Ruby document: the ruby page as a word processor takes it in, each run
//   of characters a ruby run over its base (the dialog's Word export with
//   "快速导出", and `--docx`).
// - Field document: a phonetic-guide EQ field for every run of characters,
//   in the lower line's font and size (the Word export without "快速导出",
//   and `--docx --fields`).
// - WPS document: the same fields in the hanzi font at its size in whole
//   points, whatever the layout (the WPS export).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "docx/document.h"
#include "ruby/ruby_page.h"
#include "settings/app_settings.h"

namespace orv {

enum class WordDocumentKind { ruby, wordFields, wpsFields };

// The field code of one run, GBK: "EQ \* jc%d \* "Font:%s" \* hps%d\o(\s\up
// %s(%s),%s)" with the upper line's text raised over the lower line's, in
// the upper line's font and size (hps in half points), raised by the lower
// line's size in points:
//   你 / ni3, reading above, 宋体, sizes 36 and 24, AlignMode 0
//   → EQ \* jc0 \* "Font:宋体" \* hps48\o(\s\up 36(ni3),你)
std::string phoneticFieldCode(std::string_view hanzi, std::string_view reading,
                              StackedLayout layout, const ExportOptions& options);

// The document of `kind` built from `result`; characters outside GBK come
// back in place of their placeholders.
// `segmented` as for walkRubyPairs.
Document wordDocument(WordDocumentKind kind, const GbkText& result, StackedLayout layout,
                      const ExportOptions& options, bool segmented = false);

// The document of `kind` written to `path` as a .docx package (an existing
// file stays whole when writing fails); false, with the system's reason,
// when it could not be written. The document is written as it is built,
// never held whole.
WriteResult writeWordDocument(WordDocumentKind kind, const GbkText& result, StackedLayout layout,
                              const ExportOptions& options, const std::filesystem::path& path,
                              bool segmented = false);

// As above, for a result handed on piece by piece by `next`, of which no
// more than a piece is held: the same document as from the pieces joined.
WriteResult writeWordDocument(WordDocumentKind kind, const NextResultPiece& next,
                              StackedLayout layout, const ExportOptions& options,
                              const std::filesystem::path& path, bool segmented = false);

}  // namespace orv
