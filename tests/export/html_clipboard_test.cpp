// The clipboard's HTML documents: the header offsets of the "HTML Format"
// document and the text/html document of the copy button.
#include "ruby/html_clipboard.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>

#include "reading/conversion_flags.h"

namespace orv {
namespace {

// The six header fields, each checked to be "Name:" and eight digits on a
// line of its own.
std::map<std::string, std::size_t> headerFields(const std::string& document) {
    std::map<std::string, std::size_t> fields;
    for (const char* name : {"StartHTML", "EndHTML", "StartFragment", "EndFragment",
                             "StartSelection", "EndSelection"}) {
        const std::string key = "\r\n" + std::string(name) + ":";
        const std::size_t at = document.find(key);
        EXPECT_NE(at, std::string::npos) << name;
        if (at == std::string::npos) continue;
        const std::size_t digits = at + key.size();
        EXPECT_EQ(document.substr(digits + 8, 2), "\r\n") << name;
        std::size_t value = 0;
        const auto [end, ec] =
            std::from_chars(document.data() + digits, document.data() + digits + 8, value);
        EXPECT_TRUE(ec == std::errc() && end == document.data() + digits + 8) << name;
        fields[name] = value;
    }
    return fields;
}

TEST(HtmlClipboard, EmptyHeadAndFragment) {
    const std::string doc = htmlClipboardDocument("", "");
    EXPECT_EQ(doc,
              "Version:1.0\r\n"
              "StartHTML:00000211\r\n"
              "EndHTML:00000303\r\n"
              "StartFragment:00000244\r\n"
              "EndFragment:00000269\r\n"
              "StartSelection:00000244\r\n"
              "EndSelection:00000269\r\n"
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n"
              "<HTML><HEAD>\r\n</HEAD>\r\n\r\n<BODY>\r\n<!--StartFragment -->\r\n\r\n"
              "<!--EndFragment--></BODY>\r\n</HTML>");
}

// Offsets count UTF-8 bytes: "ā" (GBK A8A1) takes two, a character three.
TEST(HtmlClipboard, OffsetsCountTheConvertedBytes) {
    struct Case {
        std::string head, fragment;  // GBK
        std::size_t headBytes, fragmentBytes;
    };
    const Case cases[] = {
        {"<style>\n</style>\n", "", 17, 0},
        {"", "\xA8\xA1", 0, 2},                                 // ā
        {"\xD6\xD0", "<ruby><rb>\xD6\xD0</rb></ruby>", 3, 25},  // 中
        {std::string(300, 'x'), std::string(5000, 'y'), 300, 5000},
    };
    for (const Case& c : cases) {
        const std::string doc = htmlClipboardDocument(c.fragment, c.head);
        const auto f = headerFields(doc);
        const std::size_t h = c.headBytes, n = c.fragmentBytes;
        EXPECT_EQ(f.at("StartHTML"), 211u);
        EXPECT_EQ(f.at("StartFragment"), 244 + h);
        EXPECT_EQ(f.at("StartSelection"), 244 + h);
        EXPECT_EQ(f.at("EndFragment"), 269 + h + n);
        EXPECT_EQ(f.at("EndSelection"), 269 + h + n);
        EXPECT_EQ(f.at("EndHTML"), 303 + h + n);
        // And they point where they say.
        EXPECT_EQ(doc.size(), f.at("EndHTML"));
        EXPECT_TRUE(doc.ends_with("</HTML>"));
        EXPECT_EQ(doc.substr(f.at("StartHTML"), 12), "<HTML><HEAD>");
        EXPECT_EQ(doc.substr(f.at("StartFragment"), 21), "<!--StartFragment -->");
        EXPECT_EQ(doc.substr(f.at("EndFragment"), 18), "<!--EndFragment-->");
    }
}

TEST(HtmlClipboard, HeadAndFragmentInUtf8) {
    const std::string doc = htmlClipboardDocument("\xD6\xD0\xA8\xA1", "\xC4\xE3");  // 中ā, 你
    EXPECT_NE(doc.find("<HTML><HEAD>你\r\n</HEAD>"), std::string::npos);
    EXPECT_NE(doc.find("<!--StartFragment -->\r\n中ā\r\n<!--EndFragment-->"), std::string::npos);
}

// Marker texts inside the head or the fragment do not move the offsets.
TEST(HtmlClipboard, MarkersInTheTextDoNotMisleadTheOffsets) {
    const std::string head = "<!--StartFragment --><HTML>StartHTML:";
    const std::string fragment = "<!--EndFragment-->";
    const std::string doc = htmlClipboardDocument(fragment, head);
    const auto f = headerFields(doc);
    EXPECT_EQ(f.at("StartHTML"), 211u);
    EXPECT_EQ(f.at("StartFragment"), 244 + head.size());
    EXPECT_EQ(f.at("EndFragment"), 269 + head.size() + fragment.size());
    EXPECT_EQ(f.at("EndHTML"), doc.size());
}

TEST(RubyClipboardHtml, WholeDocumentForStackedResults) {
    const std::string result = "ni3 hao3 <b>\r\n你  好  <b>\r\n";
    EXPECT_EQ(rubyClipboardHtml(result, flag::hanziLeft | flag::spaces, ExportOptions{}), "");
    EXPECT_EQ(rubyClipboardHtml(result, flag::readingAbove, ExportOptions{}), "");
    const std::string html =
        rubyClipboardHtml(result, flag::readingAbove | flag::spaces, ExportOptions{});
    EXPECT_EQ(html,
              "<html><head><meta charset=\"utf-8\">\n"
              "<style>\n"
              ".orvalis {font-size:36pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;}\n"
              "ruby {font-size:36pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;ruby-align:center;}\n"
              "rt {font-size:24pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;padding:0 0.2em;}\n"
              "</style>\n"
              "</head><body>\n"
              "<p class=\"orvalis\">\n"
              "<ruby><rb>你</rb><rp>(</rp><rt>ni3</rt><rp>)</rp></ruby>\n"
              "<ruby><rb>好</rb><rp>(</rp><rt>hao3</rt><rp>)</rp></ruby>\n"
              "&lt;b&gt;<br>\n"
              "</p>\n</body></html>\n");
}

TEST(RubyClipboardHtml, CharactersOutsideGbkComeBack) {
    const std::string html =
        rubyClipboardHtml("ni3 𠀀\n你  𠀀\n", flag::readingAbove | flag::spaces, ExportOptions{});
    EXPECT_NE(html.find("</ruby>\n𠀀<br>"), std::string::npos) << html;
}

}  // namespace
}  // namespace orv
