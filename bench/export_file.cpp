// Writes one export of a converted result as the dialog's export commands
// write it: the result as the result box holds it (UTF-8, reading line above
// the hanzi line), taken to engine text whole, then the .docx (the pasted
// page, or with "fields" a phonetic-guide field per run) or the HTML page.
// For bench/export-memory.sh, which measures the process.
//
//   export_file docx|fields|html RESULT_UTF8 OUT
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "export/word_export.h"
#include "ruby/ruby_page.h"
#include "text/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: export_file docx|fields|html RESULT_UTF8 OUT\n");
        return 2;
    }
    const std::string_view kind = argv[1];
    const std::optional<std::string> box = orv::readFileBytes(argv[2]);
    if (!box) {
        std::fprintf(stderr, "export_file: cannot read %s\n", argv[2]);
        return 1;
    }
    orv::GbkText result;
    orv::appendUtf8AsGbk(*box, result, {}, true);
    const orv::ExportOptions options;
    const std::filesystem::path out = argv[3];
    const orv::StackedLayout layout = orv::StackedLayout::readingAbove;
    orv::WriteResult written;
    if (kind == "html") {
        bool handed = false;
        written = orv::writeRubyPageFile(out, layout, options, [&](const orv::GbkText*& piece) {
            piece = handed ? nullptr : &result;
            handed = true;
            return true;
        });
    } else {
        written = orv::writeWordDocument(
            kind == "fields" ? orv::WordDocumentKind::wordFields : orv::WordDocumentKind::ruby,
            result, layout, options, out);
    }
    if (!written)
        std::fprintf(stderr, "export_file: cannot write %s: %s\n", argv[3],
                     written.error.message().c_str());
    return written ? 0 : 1;
}
