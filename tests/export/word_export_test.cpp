// The word-processor documents built from the ruby walk, and their packages.
#include "export/word_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/docx_writer.h"
#include "docx_entries.h"
#include "temp_dir.h"

namespace orv {
namespace {

ExportOptions options() {
    ExportOptions o;
    o.fontNameHz = utf8ToGbk("宋体").bytes;
    o.fontNamePy = "Arial";
    o.fontSizeHz = 36;
    o.fontSizePy = 24;
    o.alignMode = 0;
    o.colorHz = 0x0000FF;
    o.colorPy = 0xFF0000;
    o.addSpace = 0;
    return o;
}

GbkText result(const char* utf8) {
    return utf8ToGbk(utf8);
}

// A paragraph's inlines as text: "[reading/base]" for a ruby run, "{code}"
// for a field, text runs as they are.
std::string shape(const Paragraph& p) {
    std::string out;
    for (const Inline& item : p.inlines) {
        if (const auto* t = std::get_if<TextRun>(&item)) out += t->text;
        if (const auto* f = std::get_if<FieldRun>(&item)) out += "{" + f->code + "}";
        if (const auto* r = std::get_if<RubyRun>(&item)) out += "[" + r->ruby + "/" + r->base + "]";
    }
    return out;
}

std::vector<std::string> shapes(const Document& d) {
    std::vector<std::string> out;
    for (const Paragraph& p : d.paragraphs)
        out.push_back(shape(p));
    return out;
}

TEST(PhoneticFieldCode, UpperLineRaisedInItsFontAndSize) {
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    EXPECT_EQ(
        gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::readingAbove, o)),
        "EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 10.5(ni3),你)");
    o.alignMode = 4;
    EXPECT_EQ(gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::hanziAbove, o)),
              "EQ \\* jc4 \\* \"Font:宋体\" \\* hps21\\o(\\s\\up 24(你),ni3)");
    o.fontNamePy = "My \"Quoted\" Font";
    EXPECT_EQ(phoneticFieldCode("x", "y", StackedLayout::readingAbove, o),
              "EQ \\* jc4 \\* \"Font:My Quoted Font\" \\* hps48\\o(\\s\\up 10.5(y),x)");
}

// The ruby document: a ruby run per run of characters, in the page's
// formats, the lower line's font and size over the characters.
TEST(RubyDocument, RubyRunsInThePagesFormats) {
    const Document d = wordDocument(WordDocumentKind::ruby, result("ni3 hao3 \r\n你  好   \r\n"),
                                    StackedLayout::readingAbove, options());
    EXPECT_EQ(shapes(d), (std::vector<std::string>{"[ni3/你] [hao3/好]", ""}));
    const auto& ruby = std::get<RubyRun>(d.paragraphs[0].inlines[0]);
    EXPECT_EQ(ruby.baseFormat, (RunFormat{"宋体", 36, 0x0000FF}));
    EXPECT_EQ(ruby.rubyFormat, (RunFormat{"Arial", 24, 0xFF0000}));
    EXPECT_EQ(ruby.align, RubyAlign::center);

    // The formats stand in the runs themselves, inside the ruby text and
    // the base alike, where LibreOffice would pass over character styles.
    const std::string xml = documentXml(d);
    const std::vector<std::string> bases = between(xml, "<w:rubyBase>", "</w:rubyBase>");
    const std::vector<std::string> readings = between(xml, "<w:rt>", "</w:rt>");
    ASSERT_EQ(bases.size(), 2u);
    ASSERT_EQ(readings.size(), 2u);
    for (const std::string& base : bases)
        EXPECT_NE(base.find("<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\" "
                            "w:cs=\"宋体\"/><w:color w:val=\"FF0000\"/><w:sz w:val=\"72\"/>"),
                  std::string::npos)
            << base;
    for (const std::string& reading : readings)
        EXPECT_NE(reading.find("w:cs=\"Arial\"/><w:color w:val=\"0000FF\"/><w:sz w:val=\"48\"/>"),
                  std::string::npos)
            << reading;
    EXPECT_EQ(xml.find("rStyle"), std::string::npos);
}

// Reading below: the readings are the bases, in the reading line's font.
TEST(RubyDocument, HanziAboveTheReadings) {
    ExportOptions o = options();
    o.alignMode = 4;
    const Document d = wordDocument(WordDocumentKind::ruby, result("你  好 \r\nni3 hao3 \r\n"),
                                    StackedLayout::hanziAbove, o);
    EXPECT_EQ(shapes(d), (std::vector<std::string>{"[你/ni3] [好/hao3]", ""}));
    const auto& ruby = std::get<RubyRun>(d.paragraphs[0].inlines[0]);
    EXPECT_EQ(ruby.baseFormat.font, "Arial");
    EXPECT_EQ(ruby.rubyFormat.font, "宋体");
    EXPECT_EQ(ruby.align, RubyAlign::right);
}

// A long result: every reading once, in order, one paragraph per pair.
TEST(RubyDocument, LongResultLosesNothing) {
    std::string text;
    for (int i = 0; i < 900; ++i)
        text += "ni3 hao3 \r\n你  好   \r\n";
    const Document d = wordDocument(WordDocumentKind::ruby, result(text.c_str()),
                                    StackedLayout::readingAbove, options());
    ASSERT_EQ(d.paragraphs.size(), 901u);
    for (std::size_t i = 0; i < 900; ++i)
        ASSERT_EQ(shape(d.paragraphs[i]), "[ni3/你] [hao3/好]") << i;
}

// What is typed as text and what becomes a field, in both field documents.
TEST(FieldDocuments, TypedTextFieldsAndBlanks) {
    const char* text =
        "ni3 hao3 ， zhong1 guo2 ！ abc de 123 \r\n你  好   ， 中     国   ！ abc de 123 \r\n";
    auto field = [](const char* reading, const char* hanzi) {
        return std::string("{EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 36(") + reading +
               ")," + hanzi + ")}";
    };
    for (int addSpace : {0, 1}) {
        SCOPED_TRACE(addSpace);
        ExportOptions o = options();
        o.addSpace = addSpace;
        const std::string blank = addSpace ? " " : "";
        const std::string line = field("ni3", "你") + blank + field("hao3", "好") + blank + "，" +
                                 field("zhong1", "中") + blank + field("guo2", "国") + blank +
                                 "！abc de 123";
        // Word's document opens with a blank; WPS's does not.
        EXPECT_EQ(shapes(wordDocument(WordDocumentKind::wordFields, result(text),
                                      StackedLayout::readingAbove, o)),
                  (std::vector<std::string>{" " + line, ""}));
        EXPECT_EQ(shapes(wordDocument(WordDocumentKind::wpsFields, result(text),
                                      StackedLayout::readingAbove, o)),
                  (std::vector<std::string>{line, ""}));
    }
}

// The fields' format: the lower line's font and size for Word, the hanzi
// font at whole points for WPS (10.5 gives 10), whatever the layout.
TEST(FieldDocuments, TheirFormats) {
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    const GbkText below = result("你  \r\nni3 \r\n");
    const Document word =
        wordDocument(WordDocumentKind::wordFields, below, StackedLayout::hanziAbove, o);
    const Document wps =
        wordDocument(WordDocumentKind::wpsFields, below, StackedLayout::hanziAbove, o);
    EXPECT_EQ(std::get<FieldRun>(word.paragraphs[0].inlines[1]).format,
              (RunFormat{"Arial", 24, kAutomaticColour}));
    EXPECT_EQ(std::get<FieldRun>(wps.paragraphs[0].inlines[0]).format,
              (RunFormat{"宋体", 10, kAutomaticColour}));
    EXPECT_EQ(std::get<FieldRun>(wps.paragraphs[0].inlines[0]).code,
              "EQ \\* jc0 \\* \"Font:宋体\" \\* hps21\\o(\\s\\up 24(你),ni3)");
}

// The field's result is empty: nothing between separate and end.
TEST(FieldDocuments, FieldsWithoutResults) {
    const std::string xml =
        documentXml(wordDocument(WordDocumentKind::wordFields, result("ni3 \r\n你  \r\n"),
                                 StackedLayout::readingAbove, options()));
    EXPECT_EQ(
        between(xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>"),
        std::vector<std::string>{"EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 36(ni3),你)"});
    const std::vector<std::string> results = between(xml, "<w:fldChar w:fldCharType=\"separate\"/>",
                                                     "<w:fldChar w:fldCharType=\"end\"/>");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].find("<w:t"), std::string::npos) << results[0];
}

// Characters XML 1.0 forbids never reach the package, wherever they come
// from: the result (U+FFFE and U+FFFF stand outside GBK and come back from
// their placeholders), a font name, or bytes that are no UTF-8.
TEST(WordDocumentFile, OnlyCharactersXmlAllows) {
    const GbkText text = utf8ToGbk("ni3 \uFFFF \r\n你  \uFFFE\x01\r\n");
    ExportOptions o = options();
    o.fontNameHz =
        "Song\xEF\xBF\xBF\x02";  // read as UTF-8 once out of GBK: "Song" and a stray byte
    for (WordDocumentKind kind :
         {WordDocumentKind::ruby, WordDocumentKind::wordFields, WordDocumentKind::wpsFields}) {
        const std::string xml =
            documentXml(wordDocument(kind, text, StackedLayout::readingAbove, o));
        for (const char* forbidden : {"\xEF\xBF\xBE", "\xEF\xBF\xBF", "\x01", "\x02"})
            EXPECT_EQ(xml.find(forbidden), std::string::npos) << static_cast<int>(kind);
    }
    Document d;
    d.paragraphs[0].inlines.push_back(
        TextRun{"a\xFF"
                "b\xED\xA0\x80"
                "c",
                {"F\xEF\xBF\xBE", 0, 0}});
    const std::string xml = documentXml(d);
    EXPECT_NE(xml.find(">a\uFFFDb\uFFFD\uFFFD\uFFFDc<"), std::string::npos) << xml;
    EXPECT_NE(xml.find("w:ascii=\"F\""), std::string::npos) << xml;
}

// Writing: the package is complete, and a file that cannot be written is
// reported, an existing file left whole.
TEST(WordDocumentFile, WrittenWholeOrNotAtAll) {
    TempDir dir;
    const auto path = dir.path() / "out.docx";
    for (WordDocumentKind kind :
         {WordDocumentKind::ruby, WordDocumentKind::wordFields, WordDocumentKind::wpsFields}) {
        ASSERT_TRUE(writeWordDocument(kind, result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove,
                                      options(), path));
        for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                 "word/_rels/document.xml.rels", "word/styles.xml"})
            EXPECT_TRUE(zipEntry(path, part)) << part;
    }
    EXPECT_FALSE(writeWordDocument(WordDocumentKind::ruby, result("ni3 \r\n你  \r\n"),
                                   StackedLayout::readingAbove, options(),
                                   dir.path() / "missing" / "x.docx"));
}

}  // namespace
}  // namespace orv
