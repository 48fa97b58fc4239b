// The in-memory word processor behind the automation interface: editing at
// the selection, fields, fonts, pasting HTML, the applications' lives, the
// late-bound calls and the .docx it writes.
#include "platform/word_processor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "export/docx_entries.h"
#include "temp_dir.h"

namespace orv {
namespace {

using Obj = std::shared_ptr<AutomationObject>;

class Kept final : public DocumentViewer {
  public:
    bool show(const Document& d) override {
        shown.push_back(d);
        return true;
    }
    std::vector<Document> shown;
};

// Calls by dispatch identifier; a failed call fails the test.
struct Caller {
    Variant operator()(const Obj& o, DispatchId id, InvokeKind kind,
                       std::vector<Variant> args = {}) const {
        Variant out;
        EXPECT_EQ(o->invoke(id, kind, args, out), AutomationStatus::ok)
            << o->typeName() << "." << id;
        return out;
    }
};

constexpr auto M = InvokeKind::method;
constexpr auto G = InvokeKind::propertyGet;
constexpr auto P = InvokeKind::propertyPut;

struct WordRig {
    HtmlClipboard clipboard;
    Kept viewer;
    WordProcessorServers servers{clipboard, viewer};
    Caller call;
    Obj app, doc, sel;

    WordRig() {
        app = servers.create("Word.Application");
        call(app, 23, P, {Variant::boolean(true)});
        const Obj docs = call(app, 6, G).objectValue();
        doc = call(docs, 14, M).objectValue();
        sel = call(app, 5, G).objectValue();
    }
    void type(const std::string& t) { call(sel, 507, M, {Variant::text(t)}); }

    // The document's paragraphs as text: fields as {code}, rubies as
    // base(ruby), paragraphs joined by "|".
    std::string text() {
        servers.idle();
        EXPECT_FALSE(viewer.shown.empty());
        if (viewer.shown.empty()) return {};
        std::string out;
        for (const Paragraph& p : viewer.shown.back().paragraphs) {
            if (&p != &viewer.shown.back().paragraphs.front()) out += "|";
            for (const Inline& item : p.inlines) {
                if (const auto* t = std::get_if<TextRun>(&item)) out += t->text;
                if (const auto* f = std::get_if<FieldRun>(&item)) out += "{" + f->code + "}";
                if (const auto* r = std::get_if<RubyRun>(&item))
                    out += r->base + "(" + r->ruby + ")";
            }
        }
        return out;
    }
};

TEST(WordProcessor, TypingMovingAndDeleting) {
    WordRig w;
    w.type("abc");
    w.call(w.sel, 512, M);  // TypeParagraph
    w.type("de");
    w.call(w.sel, 513, M);  // TypeBackspace: e
    w.call(w.sel, 513, M);  // d
    w.call(w.sel, 513, M);  // the paragraph mark: the paragraphs join
    w.type("X");
    w.call(w.sel, 504, M, {Variant::int32(6), Variant::missing()});  // HomeKey story
    w.type("<");
    w.call(w.sel, 127, M, {Variant::int32(1), Variant::int32(2)});   // Delete a, b
    w.call(w.sel, 505, M, {Variant::int32(5), Variant::missing()});  // EndKey line
    w.type("中");
    w.call(w.sel, 513, M);  // a whole character, not a byte
    w.type(">");
    EXPECT_EQ(w.text(), "<cX>");
}

TEST(WordProcessor, TextPutReplacesTheSelectionAndSelectsTheNewText) {
    WordRig w;
    w.type("old|");
    w.call(w.sel, 512, M);
    w.type("text");
    w.call(w.sel, 524, M);  // WholeStory
    w.call(w.sel, 0, P, {Variant::text("new")});
    w.call(w.sel, 0, P, {Variant::text("newer")});  // the new text was selected
    w.type("!");                                    // typing replaces it as well
    EXPECT_EQ(w.text(), "!");
}

// An empty field leaves the cursor in its code between two blanks.
TEST(WordProcessor, FieldsAreEditedThroughTheirCode) {
    WordRig w;
    w.type("a");
    const Obj fields = w.call(w.sel, 64, G).objectValue();
    const Obj range = w.call(w.sel, 400, G).objectValue();
    const Obj first = w.call(fields, 105, M,
                             {Variant::object(range), Variant::missing(), Variant::missing(),
                              Variant::boolean(false)})
                          .objectValue();
    const Obj firstCode = w.call(first, 1, G).objectValue();
    EXPECT_EQ(w.call(firstCode, 0, G).string(), "  ");
    w.call(w.sel, 127, M, {Variant::int32(1), Variant::int32(1)});
    w.call(w.sel, 513, M);
    w.type("EQ x");
    w.call(w.sel, 505, M, {Variant::int32(5), Variant::missing()});
    w.type("b");
    w.call(fields, 100, M);  // showing codes changes nothing written
    EXPECT_EQ(w.call(firstCode, 0, G).string(), "EQ x");

    // The code reached through the field itself, as WPS does it.
    const Obj range2 = w.call(w.sel, 400, G).objectValue();
    const Obj field = w.call(fields, 105, M, {Variant::object(range2)}).objectValue();
    const Obj code = w.call(field, 1, G).objectValue();
    w.call(code, 0, P, {Variant::text("EQ y")});
    w.call(w.sel, 505, M);
    const Obj at = w.call(w.sel, 400, G).objectValue();
    w.call(at, 0, P, {Variant::text("c")});
    w.call(w.sel, 505, M);
    w.type("d");
    EXPECT_EQ(w.text(), "a{EQ x}b{EQ y}cd");
}

TEST(WordProcessor, FontsOfSelectionAndTyping) {
    WordRig w;
    w.type("ab");
    w.call(w.sel, 524, M);
    const Obj font = w.call(w.sel, 5, G).objectValue();
    w.call(font, 142, P, {Variant::text("Serif")});
    w.call(font, 141, P, {Variant::real32(10.5f)});
    w.call(w.sel, 505, M, {Variant::int32(6), Variant::missing()});
    w.type("c");  // typed in the font just set
    const Obj font2 = w.call(w.sel, 5, G).objectValue();
    w.call(font2, 141, P, {Variant::int32(20)});
    w.type("d");
    w.servers.idle();
    ASSERT_EQ(w.viewer.shown.size(), 1u);
    const auto& runs = w.viewer.shown[0].paragraphs[0].inlines;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(std::get<TextRun>(runs[0]).text, "abc");
    EXPECT_EQ(std::get<TextRun>(runs[0]).format, (RunFormat{"Serif", 10.5f, kAutomaticColour}));
    EXPECT_EQ(std::get<TextRun>(runs[1]).format.size, 20.f);
    Variant out;
    EXPECT_EQ(font->invoke(141, P, std::vector<Variant>{Variant::text("big")}, out),
              AutomationStatus::typeMismatch);
}

// "HTML Format" documents as the clipboard builder writes them.
std::string htmlFormat(const std::string& head, const std::string& fragment) {
    std::string doc =
        "Version:1.0\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\n"
        "EndFragment:00000000\r\n<HTML><HEAD>" +
        head + "</HEAD><BODY>";
    const std::size_t start = doc.size();
    doc += "<!--StartFragment -->" + fragment;
    const std::size_t end = doc.size();
    doc += "<!--EndFragment--></BODY></HTML>";
    auto set = [&](const std::string& name, std::size_t v) {
        const std::string digits = std::to_string(v);
        doc.replace(doc.find(name + ":") + name.size() + 1 + 8 - digits.size(), digits.size(),
                    digits);
    };
    set("StartFragment", start);
    set("EndFragment", end);
    return doc;
}

const std::string kStyle =
    "<style>\n.orvalis {font-size:12pt;font-family:宋体;color:#FF0000;}\n"
    "ruby {font-size:36pt;font-family:宋体;color:#FF0000;ruby-align: auto;}\n"
    "rt {font-size:10.5pt;font-family:Arial;color:#0000FF;}\n</style>\n";

TEST(PastedHtml, RubyItemsTextAndBreaks) {
    const std::vector<Paragraph> p = pastedParagraphs(htmlFormat(
        kStyle,
        "<p class=\"orvalis\">\n<ruby><rb>你</rb><rp>(</rp><rt>ni3</rt><rp>)</rp></ruby>\n"
        "&lt;b&gt;&amp;<ruby><rb>好</rb><rp>(</rp><rt>hao3</rt><rp>)</rp></ruby>\n<br>\n"
        "a  b<br>\n"));
    ASSERT_EQ(p.size(), 3u);
    ASSERT_EQ(p[0].inlines.size(), 3u);
    const auto& ni = std::get<RubyRun>(p[0].inlines[0]);
    EXPECT_EQ(ni.base, "你");
    EXPECT_EQ(ni.ruby, "ni3");
    EXPECT_EQ(ni.baseFormat, (RunFormat{"宋体", 36, 0x0000FF}));
    EXPECT_EQ(ni.rubyFormat, (RunFormat{"Arial", 10.5f, 0xFF0000}));
    EXPECT_EQ(ni.align, RubyAlign::distributeSpace);
    // The line break between items is a blank, as a browser shows it.
    EXPECT_EQ(std::get<TextRun>(p[0].inlines[1]).text, " <b>&");
    EXPECT_EQ(std::get<TextRun>(p[0].inlines[1]).format, (RunFormat{"宋体", 12, 0x0000FF}));
    EXPECT_EQ(std::get<RubyRun>(p[0].inlines[2]).ruby, "hao3");
    ASSERT_EQ(p[1].inlines.size(), 1u);
    EXPECT_EQ(std::get<TextRun>(p[1].inlines[0]).text, "a b");
    EXPECT_TRUE(p[2].inlines.empty());
}

TEST(PastedHtml, PastedIntoTheMiddleOfALine) {
    WordRig w;
    w.type("x");
    const std::string piece = "<p class=\"orvalis\">\n<ruby><rb>你</rb><rt>ni3</rt></ruby>\n";
    w.clipboard.place(htmlFormat(kStyle, piece));
    w.call(w.sel, 121, M);
    w.clipboard.place(htmlFormat(kStyle, piece + "<br>\n"));
    w.call(w.sel, 121, M);
    w.type("y");
    EXPECT_EQ(w.text(), "x你(ni3)你(ni3)|y");
    w.clipboard.clear();
    Variant out;
    EXPECT_EQ(w.sel->invoke(121, M, {}, out), AutomationStatus::failed);
}

TEST(WordProcessor, ApplicationsAndTheirDocuments) {
    HtmlClipboard clipboard;
    Kept viewer;
    WordProcessorServers servers(clipboard, viewer);
    Caller call;
    EXPECT_TRUE(servers.hasClass("word.application"));
    EXPECT_FALSE(servers.hasClass("Excel.Application"));
    EXPECT_EQ(servers.create("Excel.Application"), nullptr);

    const Obj hidden = servers.create("Word.Application");
    call(call(hidden, 6, G).objectValue(), 14, M);
    const Obj shown = servers.create("wps.application");
    call(shown, 23, P, {Variant::boolean(true)});
    const Obj docs = call(shown, 6, G).objectValue();
    const Obj closed = call(docs, 14, M).objectValue();
    call(closed, 1105, M, {Variant::boolean(false), Variant::missing(), Variant::boolean(false)});
    call(docs, 14, M);
    EXPECT_TRUE(servers.idle());
    EXPECT_EQ(viewer.shown.size(), 1u);  // the visible application's open document
    EXPECT_TRUE(servers.idle());
    EXPECT_EQ(viewer.shown.size(), 1u);  // once

    call(shown, 1105, M,
         {Variant::boolean(false), Variant::boolean(false), Variant::boolean(false)});
    Variant out;
    EXPECT_EQ(docs->invoke(14, M, {}, out), AutomationStatus::disconnected);
    EXPECT_EQ(shown->invoke(23, G, {}, out), AutomationStatus::disconnected);
}

// An object that takes a value only as an ordinary put.
class PutOnly final : public AutomationObject {
  public:
    std::string_view typeName() const override { return "PutOnly"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        if (name == "Value") return 7;
        return std::nullopt;
    }
    AutomationStatus invoke(DispatchId, InvokeKind kind, std::span<const Variant>,
                            Variant&) override {
        kinds.push_back(kind);
        return kind == InvokeKind::propertyPutRef ? AutomationStatus::memberNotFound
                                                  : AutomationStatus::ok;
    }
    std::vector<InvokeKind> kinds;
};

TEST(LateBound, FourCallFormsAndFailuresWithoutEffect) {
    PutOnly o;
    EXPECT_EQ(late_bound::put(&o, "Value", Variant::object(std::make_shared<PutOnly>())),
              AutomationStatus::ok);
    EXPECT_EQ(o.kinds, (std::vector{InvokeKind::propertyPutRef, InvokeKind::propertyPut}));
    o.kinds.clear();
    EXPECT_EQ(late_bound::put(&o, "Value", Variant::int32(1)), AutomationStatus::ok);
    EXPECT_EQ(o.kinds, std::vector{InvokeKind::propertyPut});
    o.kinds.clear();
    EXPECT_EQ(late_bound::call(&o, "Missing").status, AutomationStatus::unknownName);
    EXPECT_TRUE(o.kinds.empty());
    EXPECT_EQ(late_bound::get(nullptr, "Value").status, AutomationStatus::failed);
    EXPECT_EQ(late_bound::put(nullptr, "Value", Variant::int32(1)), AutomationStatus::failed);

    WordRig w;
    EXPECT_EQ(late_bound::call(w.sel.get(), "TypeTexts").status, AutomationStatus::unknownName);
    const Variant text[] = {Variant::text("ok")};
    EXPECT_EQ(late_bound::call(w.sel.get(), "typetext", text).status, AutomationStatus::ok);
    const late_bound::Outcome wrong = late_bound::call(w.sel.get(), "HomeKey", text);
    EXPECT_EQ(wrong.status, AutomationStatus::typeMismatch);
    EXPECT_EQ(wrong.value.type(), Variant::Type::empty);
    EXPECT_EQ(w.text(), "ok");
}

TEST(Docx, MainPartAndPackage) {
    Document d;
    d.paragraphs[0].inlines.push_back(TextRun{"a<b>&\"\tc\x01", RunFormat{"A\"&B", 12, 0x563412}});
    d.paragraphs[0].inlines.push_back(FieldRun{"EQ \\o(x)", {}, 1});
    d.paragraphs.push_back(Paragraph{{RubyRun{"你", {}, "ni3", {}, RubyAlign::right}}});
    const std::string xml = documentXml(d);
    EXPECT_NE(xml.find("<w:r><w:rPr><w:rStyle w:val=\"OrvalisR1\"/></w:rPr>"
                       "<w:t xml:space=\"preserve\">a&lt;b&gt;&amp;\"</w:t><w:tab/>"
                       "<w:t xml:space=\"preserve\">c</w:t></w:r>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
                       "xml:space=\"preserve\">EQ \\o(x)</w:instrText></w:r><w:r><w:fldChar "
                       "w:fldCharType=\"separate\"/></w:r><w:r><w:fldChar "
                       "w:fldCharType=\"end\"/></w:r></w:p>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<w:rubyAlign w:val=\"right\"/>"), std::string::npos);

    TempDir dir;
    const auto path = dir.path() / "d.docx";
    ASSERT_TRUE(writeDocx(d, path));
    EXPECT_EQ(zipEntry(path, "word/document.xml"), xml);
    const auto styles = zipEntry(path, "word/styles.xml");
    ASSERT_TRUE(styles);
    EXPECT_NE(styles->find("w:cs=\"A&quot;&amp;B\"/><w:color w:val=\"123456\"/>"
                           "<w:sz w:val=\"24\"/>"),
              std::string::npos)
        << *styles;
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels"})
        EXPECT_TRUE(zipEntry(path, part)) << part;

    // A file that cannot be replaced is left as it was.
    EXPECT_FALSE(writeDocx(d, dir.path() / "missing" / "d.docx"));
    const auto temporary = writeDocxToNewTemporaryFile(d);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->extension(), ".docx");
    EXPECT_EQ(zipEntry(*temporary, "word/document.xml"), xml);
    std::filesystem::remove(*temporary);
}

}  // namespace
}  // namespace orv
