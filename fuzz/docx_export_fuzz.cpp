// The word-processor documents of any result text (any bytes) under any
// export options: each of the three is built and its main part written
// without reading outside the result.
//
// Input: a switches byte (layout, "加入空格", alignment), the two font
// names and sizes, then the rest as the result.
#include <cstdint>
#include <string>
#include <string_view>

#include "docx/docx_writer.h"
#include "export/word_export.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::fuzz::Input in(data, size);
    const unsigned switches = in.byte();
    const orv::StackedLayout layout =
        switches & 1 ? orv::StackedLayout::hanziAbove : orv::StackedLayout::readingAbove;
    orv::ExportOptions options;
    options.addSpace = (switches >> 1) & 1;
    options.alignMode = static_cast<int>((switches >> 2) % 6);
    options.fontNameHz = std::string(in.text(16));
    options.fontNamePy = std::string(in.text(16));
    options.fontSizeHz = static_cast<float>(in.byte()) / 2;
    options.fontSizePy = static_cast<float>(in.byte()) / 2;
    orv::GbkText result;
    result.bytes = std::string(in.rest());
    for (orv::WordDocumentKind kind :
         {orv::WordDocumentKind::ruby, orv::WordDocumentKind::wordFields,
          orv::WordDocumentKind::wpsFields}) {
        const orv::Document document = orv::wordDocument(kind, result, layout, options);
        if (document.paragraphs.empty()) __builtin_trap();
        (void)orv::documentXml(document);
    }
    return 0;
}
