// The word-processor exports over the in-memory word processor, with every
// automation call recorded on the way: the calls are checked against the
// object model's order, the documents against what a word processor reads.
#include "export/word_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docx_entries.h"
#include "platform/recording_automation.h"
#include "temp_dir.h"

namespace orv {
namespace {

// Keeps what the word processor showed.
class KeptDocuments final : public DocumentViewer {
  public:
    bool show(const Document& document) override {
        shown.push_back(document);
        return accept;
    }
    std::vector<Document> shown;
    bool accept = true;
};

struct Rig {
    HtmlClipboard clipboard;
    KeptDocuments viewer;
    WordProcessorServers engine{clipboard, viewer};
    RecordingAutomationServers servers{engine};

    std::vector<std::string> calls() const { return servers.callTexts(); }
    std::size_t count(const std::string& call) const {
        const auto texts = calls();
        return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), call));
    }
};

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

// "ni3 hao3 ..." over "你  好 ...": n line pairs of two runs each.
std::string manyPairs(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "ni3 hao3 \r\n你  好   \r\n";
    return text;
}

const std::vector<std::string> kWordStart = {
    "Application.23 = true", "Application.6", "Documents.14(missing, missing, missing, true)",
    "Document.448 = true",   "Application.5",
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

const char* const kPaste = "Selection.121()";

// The pieces are cut before ruby items, at least 50000 bytes apart, and
// joined again they are the body.
TEST(PastePieces, CutBeforeRubyItemsAfterFiftyThousandBytes) {
    const std::string opening = "<p class=\"orvalis\">\n";
    const std::string shortBody =
        rubyBody(result(manyPairs(20).c_str()).bytes, StackedLayout::readingAbove);
    ASSERT_LT(shortBody.size(), 50000u);
    EXPECT_EQ(pastePieces(shortBody), std::vector<std::string>{shortBody});

    const std::string body =
        rubyBody(result(manyPairs(900).c_str()).bytes, StackedLayout::readingAbove);
    ASSERT_GT(body.size(), 100000u);
    ASSERT_LT(body.size(), 150000u);
    const std::vector<std::string> pieces = pastePieces(body);
    ASSERT_EQ(pieces.size(), 3u);
    std::string again = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        ASSERT_EQ(pieces[i].rfind(opening + "<ru", 0), 0u) << i;
        again += pieces[i].substr(opening.size());
    }
    EXPECT_EQ(again, body);
    EXPECT_GE(pieces[0].size(), 50000u);
    EXPECT_GE(pieces[1].size() - opening.size(), 50000u);
    // Each cut is at the first ruby item after the 50000th byte.
    EXPECT_EQ(body.find("<ru", 50000), pieces[0].size());
}

TEST(PhoneticFieldCode, UpperLineRaisedInItsFontAndSize) {
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    EXPECT_EQ(
        gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::readingAbove, o)),
        "EQ \\* jc0 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up 10.5(ni3),你)");
    o.alignMode = 4;
    EXPECT_EQ(gbkToUtf8(phoneticFieldCode(result("你").bytes, "ni3", StackedLayout::hanziAbove, o)),
              "EQ \\* jc4 \\* \"Font:宋体\" \\* hps10.5\\o(\\s\\up 24(你),ni3)");
    o.fontNamePy = "My \"Quoted\" Font";
    EXPECT_EQ(phoneticFieldCode("x", "y", StackedLayout::readingAbove, o),
              "EQ \\* jc4 \\* \"Font:My Quoted Font\" \\* hps24\\o(\\s\\up 10.5(y),x)");
}

TEST(FastWordExport, CallsInTheObjectModelsOrderAndASavedDocument) {
    Rig rig;
    TempDir dir;
    const std::string path = (dir.path() / "out.docx").string();
    ASSERT_EQ(fastWordExport(result("ni3 hao3 \r\n你  好   \r\n"), StackedLayout::readingAbove,
                             options(), path, rig.servers, rig.clipboard),
              WordExportOutcome::done);
    EXPECT_EQ(
        rig.calls(),
        joined({kWordStart,
                {kPaste, "Selection.524()", "Selection.5", "Font.142 = \"宋体\"", "Font.141 = 36f",
                 "Selection.5 = <Font>", "Selection.504(6, missing)",
                 "Document.376(\"" + path +
                     "\", 0, false, \"\", true, \"\", false, false, false, false, false, "
                     "missing, missing, missing, missing, missing)",
                 "Document.1105(false, missing, false)", "Application.1105(false, true, false)"}}));
    EXPECT_FALSE(rig.clipboard.html());     // emptied at the end
    EXPECT_TRUE(rig.viewer.shown.empty());  // closed, nothing left to show

    const std::optional<std::string> xml = zipEntry(path, "word/document.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(between(*xml, "<w:rubyBase>", "</w:rubyBase>").size(), 2u);
    const std::vector<std::string> readings = between(*xml, "<w:rt>", "</w:rt>");
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_NE(readings[0].find(">ni3<"), std::string::npos);
    EXPECT_NE(readings[1].find(">hao3<"), std::string::npos);
    // The page's colours and sizes reach the styles: the reading in the
    // reading colour (blue) at 24 pt, the characters red at 36 pt.
    const std::optional<std::string> styles = zipEntry(path, "word/styles.xml");
    ASSERT_TRUE(styles);
    EXPECT_NE(styles->find("w:ascii=\"Arial\""), std::string::npos);
    EXPECT_NE(styles->find("<w:color w:val=\"0000FF\"/><w:sz w:val=\"48\"/>"), std::string::npos);
    EXPECT_NE(styles->find("<w:color w:val=\"FF0000\"/><w:sz w:val=\"72\"/>"), std::string::npos);
}

// A page longer than two pieces is pasted three times, and the document
// holds every reading once, in order.
TEST(FastWordExport, LongPagePastedInPiecesLosesNothing) {
    Rig rig;
    TempDir dir;
    const std::string path = (dir.path() / "long.docx").string();
    ASSERT_EQ(fastWordExport(result(manyPairs(900).c_str()), StackedLayout::readingAbove, options(),
                             path, rig.servers, rig.clipboard),
              WordExportOutcome::done);
    EXPECT_EQ(rig.count(kPaste), 3u);
    const std::optional<std::string> xml = zipEntry(path, "word/document.xml");
    ASSERT_TRUE(xml);
    const std::vector<std::string> readings = between(*xml, "<w:rt>", "</w:rt>");
    ASSERT_EQ(readings.size(), 1800u);
    for (std::size_t i = 0; i < readings.size(); ++i)
        ASSERT_NE(readings[i].find(i % 2 ? ">hao3<" : ">ni3<"), std::string::npos) << i;
    // A cut inside a line does not break the line: 900 pairs, 900 breaks.
    EXPECT_EQ(occurrences(*xml, "<w:p>"), 901u);
}

TEST(FastWordExport, FailuresOfTheWordProcessor) {
    TempDir dir;
    const std::string path = (dir.path() / "x.docx").string();
    {
        Rig rig;
        rig.servers.failCreation("Word.Application");
        EXPECT_EQ(fastWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options(),
                                 path, rig.servers, rig.clipboard),
                  WordExportOutcome::noWordProcessor);
        EXPECT_TRUE(rig.calls().empty());
    }
    {
        // The document flag refused: no reason to stop.
        Rig rig;
        rig.servers.failCall("Document", "448");
        EXPECT_EQ(fastWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options(),
                                 path, rig.servers, rig.clipboard),
                  WordExportOutcome::done);
        EXPECT_TRUE(zipEntry(path, "word/document.xml"));
    }
    {
        Rig rig;
        const std::string nowhere = (dir.path() / "missing" / "x.docx").string();
        EXPECT_EQ(fastWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options(),
                                 nowhere, rig.servers, rig.clipboard),
                  WordExportOutcome::failed);
        // The word processor is closed all the same.
        EXPECT_EQ(rig.count("Application.1105(false, true, false)"), 1u);
    }
}

TEST(FieldWordExport, OneUnitCallByCall) {
    Rig rig;
    ASSERT_EQ(fieldWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options(),
                              rig.servers),
              WordExportOutcome::done);
    EXPECT_EQ(
        rig.calls(),
        joined({kWordStart,
                {"Selection.0 = \" \"", "Selection.5", "Font.142 = \"宋体\"", "Font.141 = 36f",
                 "Selection.5 = <Font>", "Selection.505(5, missing)", "Selection.64",
                 "Selection.400", "Fields.105(<Range>, missing, missing, false)",
                 "Selection.127(1, 1)", "Selection.513()",
                 "Selection.507(\"EQ \\* jc0 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up "
                 "36(ni3),你)\")",
                 "Selection.505(5, missing)", "Selection.512()", "Selection.524()", "Fields.100()",
                 "Selection.504(6, missing)"}}));
    // Left open, shown once, never saved.
    ASSERT_EQ(rig.viewer.shown.size(), 1u);
    const std::string xml = documentXml(rig.viewer.shown[0]);
    const std::vector<std::string> codes =
        between(xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>");
    EXPECT_EQ(codes, std::vector<std::string>{
                         "EQ \\* jc0 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up 36(ni3),你)"});
    // The field's result is empty: nothing between separate and end.
    EXPECT_NE(xml.find("<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:rStyle "
                       "w:val=\"OrvalisR1\"/></w:rPr><w:fldChar w:fldCharType=\"end\"/>"),
              std::string::npos);
    // The blank set at the start, in the base style, then the field.
    EXPECT_EQ(between(xml, "<w:t xml:space=\"preserve\">", "</w:t>"),
              std::vector<std::string>{" "});
}

// What is typed as text and what becomes a field.
TEST(FieldWordExport, TypedTextFieldsAndBlanks) {
    const char* text =
        "ni3 hao3 ， zhong1 guo2 ！ abc de 123 \r\n你  好   ， 中     国   ！ abc de 123 \r\n";
    for (int addSpace : {0, 1}) {
        SCOPED_TRACE(addSpace);
        Rig rig;
        ExportOptions o = options();
        o.addSpace = addSpace;
        ASSERT_EQ(fieldWordExport(result(text), StackedLayout::readingAbove, o, rig.servers),
                  WordExportOutcome::done);
        std::vector<std::string> typed;  // TypeText arguments, fields as "[reading]"
        for (const AutomationCall& c : rig.servers.calls()) {
            if (c.object != "Selection" || c.member != "507") continue;
            const std::string& t = c.args.at(0).string();
            const std::size_t up = t.find("\\up 36(");
            typed.push_back(up == std::string::npos
                                ? t
                                : "[" + t.substr(up + 7, t.find(')', up) - up - 7) + "]");
        }
        std::vector<std::string> expected;
        for (const std::string& piece :
             std::vector<std::string>{"[ni3]", "[hao3]", "，", "[zhong1]", "[guo2]", "！", "a", "b",
                                      "c", "d", "e", "1", "2", "3"}) {
            expected.push_back(piece);
            if (addSpace && piece[0] == '[') expected.push_back(" ");
        }
        EXPECT_EQ(typed, expected);
        EXPECT_EQ(rig.count("Selection.512()"), 1u);
    }
}

TEST(FieldWordExport, HanziAboveRaisesTheHanziInTheirFont) {
    Rig rig;
    ExportOptions o = options();
    o.alignMode = 4;
    ASSERT_EQ(fieldWordExport(result("你  好 \r\nni3 hao3 \r\n"), StackedLayout::hanziAbove, o,
                              rig.servers),
              WordExportOutcome::done);
    const auto calls = rig.calls();
    // The base style is the reading line's.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Font.142 = \"Arial\""), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Font.141 = 24f"), 1);
    ASSERT_EQ(rig.viewer.shown.size(), 1u);
    const std::string xml = documentXml(rig.viewer.shown[0]);
    EXPECT_EQ(between(xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>"),
              (std::vector<std::string>{
                  "EQ \\* jc4 \\* \"Font:宋体\" \\* hps36\\o(\\s\\up 24(你),ni3)",
                  "EQ \\* jc4 \\* \"Font:宋体\" \\* hps36\\o(\\s\\up 24(好),hao3)"}));
}

TEST(FieldWordExport, NoWordProcessorOrNothingShown) {
    {
        Rig rig;
        rig.servers.failCreation("Word.Application");
        EXPECT_EQ(fieldWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove,
                                  options(), rig.servers),
                  WordExportOutcome::noWordProcessor);
        EXPECT_TRUE(rig.viewer.shown.empty());
    }
    {
        Rig rig;
        rig.viewer.accept = false;
        EXPECT_EQ(fieldWordExport(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove,
                                  options(), rig.servers),
                  WordExportOutcome::failed);
    }
}

const std::vector<std::string> kWpsStart = {
    "Application.Visible = true", "Application.Documents", "Documents.Add()",
    "Application.Selection",      "Selection.Font",        "Font.Name = \"宋体\"",
};

TEST(WpsExport, LateBoundCallsAndTheTruncatedHanziSize) {
    Rig rig;
    ExportOptions o = options();
    o.fontSizeHz = 10.5f;
    o.addSpace = 1;
    WpsExporter wps(rig.servers);
    // Hanzi above: the base font is still the hanzi font, its size whole.
    ASSERT_EQ(wps.run(result("你  ， \r\nni3 ， \r\n"), StackedLayout::hanziAbove, o),
              WordExportOutcome::done);
    EXPECT_EQ(rig.calls(),
              joined({kWpsStart,
                      {"Font.Size = 10", "Selection.Fields", "Selection.Range",
                       "Fields.Add(<Range>)", "Field.Code",
                       "Range.Text = \"EQ \\* jc0 \\* \"Font:宋体\" \\* hps10.5\\o(\\s\\up "
                       "24(你),ni3)\"",
                       "Selection.EndKey()", "Selection.Range", "Range.Text = \" \"",
                       "Selection.EndKey()", "Selection.Range", "Range.Text = \"，\"",
                       "Selection.EndKey()", "Selection.TypeParagraph()"}}));
    EXPECT_TRUE(wps.holdsApplication());
    ASSERT_EQ(rig.viewer.shown.size(), 1u);
    const Document& doc = rig.viewer.shown[0];
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const auto& runs = doc.paragraphs[0].inlines;
    ASSERT_EQ(runs.size(), 2u);
    const auto& field = std::get<FieldRun>(runs[0]);
    EXPECT_EQ(field.code, "EQ \\* jc0 \\* \"Font:宋体\" \\* hps10.5\\o(\\s\\up 24(你),ni3)");
    EXPECT_EQ(field.format.size, 10.f);
    EXPECT_EQ(std::get<TextRun>(runs[1]).text, " ，");
}

TEST(WpsExport, SecondExportQuitsTheFirstAndTheExporterQuitsOnItsWay) {
    Rig rig;
    {
        WpsExporter wps(rig.servers);
        ASSERT_EQ(wps.run(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options()),
                  WordExportOutcome::done);
        rig.servers.clear();
        ASSERT_EQ(wps.run(result("hao3 \r\n好   \r\n"), StackedLayout::readingAbove, options()),
                  WordExportOutcome::done);
        const auto& events = rig.servers.events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0], "hasClass wps.application");
        EXPECT_EQ(events[1], "create wps.application");
        // The first application is quit, unsaved, before the second starts.
        ASSERT_FALSE(rig.servers.calls().empty());
        EXPECT_EQ(rig.servers.calls()[0].text(), "Application.Quit(false, false, false)");
        EXPECT_EQ(rig.viewer.shown.size(), 2u);
        rig.servers.clear();
    }
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"Application.Quit(false, false, false)"});
}

TEST(WpsExport, FailedLookupsAndCallsAreSkipped) {
    {
        Rig rig;
        rig.servers.failClassLookup("wps.application");
        WpsExporter wps(rig.servers);
        EXPECT_EQ(wps.run(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options()),
                  WordExportOutcome::noWordProcessor);
        EXPECT_FALSE(wps.holdsApplication());
    }
    {
        // Creation fails after an earlier export: the earlier application
        // is quit all the same and the handle stays empty.
        Rig rig;
        WpsExporter wps(rig.servers);
        ASSERT_EQ(wps.run(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options()),
                  WordExportOutcome::done);
        rig.servers.failCreation("wps.application");
        rig.servers.clear();
        EXPECT_EQ(wps.run(result("ni3 \r\n你  \r\n"), StackedLayout::readingAbove, options()),
                  WordExportOutcome::noWordProcessor);
        EXPECT_EQ(rig.calls(), std::vector<std::string>{"Application.Quit(false, false, false)"});
        EXPECT_FALSE(wps.holdsApplication());
    }
    {
        // EndKey cannot be resolved and every TypeParagraph fails: each such
        // call is passed over and every field is still made.
        Rig rig;
        rig.servers.failNameLookup("Selection", "EndKey");
        rig.servers.failCall("Selection", "TypeParagraph");
        WpsExporter wps(rig.servers);
        EXPECT_EQ(wps.run(result("ni3 hao3 \r\n你  好   \r\nzhong1 \r\n中     \r\n"),
                          StackedLayout::readingAbove, options()),
                  WordExportOutcome::done);
        ASSERT_EQ(rig.viewer.shown.size(), 1u);
        const std::string xml = documentXml(rig.viewer.shown[0]);
        const auto codes = between(xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>");
        ASSERT_EQ(codes.size(), 3u);
        EXPECT_NE(codes[0].find("(ni3),你)"), std::string::npos);
        EXPECT_NE(codes[1].find("(hao3),好)"), std::string::npos);
        EXPECT_NE(codes[2].find("(zhong1),中)"), std::string::npos);
        EXPECT_EQ(std::count(rig.servers.events().begin(), rig.servers.events().end(),
                             "lookup failed Selection.EndKey"),
                  3);
    }
}

}  // namespace
}  // namespace orv
