// The word-processor documents of any result text (any bytes) under any
// export options: each of the three is built without reading outside the
// result, and every part of every package written is well-formed XML.
// Beside that, a result laid out from units of every reading width is
// read back into the same units: each reading with its own characters.
//
// Input: a switches byte (layout, "加入空格", alignment, which check), the
// two font names and sizes, then the rest as the result, or as the units'
// choices.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docx/docx_writer.h"
#include "export/docx_entries.h"
#include "export/word_export.h"
#include "fuzz_input.h"
#include "layout/layout_writer.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "xml_check.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Readings of every width the layouts meet (GBK): one column, a tone mark
// (two bytes, one column), two-column bopomofo, long ones, none at all.
constexpr std::string_view kReadings[] = {
    "a", "\xA8\xA2", "zhuang1", "e",   "\xA8\xA6n", "\xA8\xC5\xA8\xD3\xA1\xC0",
    "n", "shuang",   "",        "xi4", "\xA8\xA8",  "kbsk",
};
// Characters that are no punctuation: 啊 阿 鹅 中 国 你.
constexpr std::string_view kHanzi[] = {"\xB0\xA1", "\xB0\xA2", "\xB6\xEC",
                                       "\xD6\xD0", "\xB9\xFA", "\xC4\xE3"};

class Pairs final : public orv::RubyWalkVisitor {
  public:
    void character(char c) override { seen.push_back(std::string(1, c)); }
    void sameText(std::string_view t) override { seen.push_back(std::string(t)); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        seen.push_back(std::string(hanzi) + "=" + std::string(reading));
    }
    void pairEnd() override {}
    std::vector<std::string> seen;
};

// Units laid out as the converter lays them out with spaces, then walked.
void checkPairing(orv::fuzz::Input& in, orv::StackedLayout layout) {
    const std::uint32_t flags =
        orv::flag::spaces | (layout == orv::StackedLayout::readingAbove ? orv::flag::readingAbove
                                                                        : orv::flag::hanziAbove);
    orv::LayoutState state;
    std::string out;
    std::vector<std::string> expected;
    while (!in.empty() && expected.size() < 64) {
        const unsigned b = in.byte();
        const std::string_view hanzi = kHanzi[b % std::size(kHanzi)];
        const std::string_view reading = kReadings[(b / 8) % std::size(kReadings)];
        // As the converter does with spaces: the unit, then a blank after
        // it in both lines.
        orv::layoutCharacter(state, flags, hanzi, reading, out);
        out += ' ';
        state.secondLine += ' ';
        expected.push_back(std::string(hanzi) + "=" + std::string(reading));
    }
    orv::mergeLines(state, flags, out, true);
    Pairs pairs;
    orv::walkRubyPairs(out, layout, pairs);
    check(pairs.seen == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::fuzz::Input in(data, size);
    const unsigned switches = in.byte();
    const orv::StackedLayout layout =
        switches & 1 ? orv::StackedLayout::hanziAbove : orv::StackedLayout::readingAbove;
    if (switches & 0x80) {
        checkPairing(in, layout);
        return 0;
    }
    orv::ExportOptions options;
    options.addSpace = (switches >> 1) & 1;
    options.alignMode = static_cast<int>((switches >> 2) % 6);
    options.fontNameHz = std::string(in.text(16));
    options.fontNamePy = std::string(in.text(16));
    options.fontSizeHz = static_cast<float>(in.byte()) / 2;
    options.fontSizePy = static_cast<float>(in.byte()) / 2;
    const bool segmented = (in.byte() & 1) != 0;
    orv::GbkText result;
    result.bytes = std::string(in.rest());
    static const orv::TempDir dir;
    const std::filesystem::path file = dir.path() / "out.docx";
    constexpr orv::WordDocumentKind kinds[] = {orv::WordDocumentKind::ruby,
                                               orv::WordDocumentKind::wordFields,
                                               orv::WordDocumentKind::wpsFields};
    // One package per input, of the kind the switches pick: writing is slow.
    const orv::WordDocumentKind kind = kinds[(switches >> 5) % 3];
    std::string mainPart;
    for (orv::WordDocumentKind k : kinds) {
        const orv::Document document = orv::wordDocument(k, result, layout, options, segmented);
        check(!document.paragraphs.empty());
        std::string xml = orv::documentXml(document);
        check(orv::fuzz::wellFormedXml(xml));
        if (k == kind) mainPart = std::move(xml);
    }
    // Written as it is built, the package's main part is the document built
    // whole.
    check(
        static_cast<bool>(orv::writeWordDocument(kind, result, layout, options, file, segmented)));
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                             "word/_rels/document.xml.rels", "word/styles.xml"}) {
        const std::optional<std::string> xml = orv::zipEntry(file, part);
        check(xml && orv::fuzz::wellFormedXml(*xml));
    }
    check(orv::zipEntry(file, "word/document.xml") == mainPart);
    return 0;
}
