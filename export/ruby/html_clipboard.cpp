#include "ruby/html_clipboard.h"

#include <cstdio>

#include "reading/conversion_flags.h"
#include "ruby/ruby_page.h"

namespace orv {

namespace {

constexpr std::string_view kHeader =
    "Version:1.0\r\n"
    "StartHTML:00000000\r\n"
    "EndHTML:00000000\r\n"
    "StartFragment:00000000\r\n"
    "EndFragment:00000000\r\n"
    "StartSelection:00000000\r\n"
    "EndSelection:00000000\r\n"
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n"
    "<HTML><HEAD>";
constexpr std::string_view kHeadEnd = "\r\n</HEAD>\r\n\r\n<BODY>\r\n<!--StartFragment -->\r\n";
constexpr std::string_view kFragmentEnd = "\r\n";
constexpr std::string_view kDocumentEnd = "<!--EndFragment--></BODY>\r\n</HTML>";

// Writes `value` as eight digits over the zeros after "`name`:" in the
// header (the header holds each name once, before anything else).
void setField(std::string& document, std::string_view name, std::size_t value) {
    const std::size_t at = document.find(std::string(name) + ":") + name.size() + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", value);
    document.replace(at, 8, digits, 8);
}

}  // namespace

std::string htmlClipboardDocument(std::string_view fragmentGbk, std::string_view headGbk,
                                  const Placeholders& placeholders) {
    std::string document(kHeader);
    const std::size_t startHtml = document.rfind("<HTML>");
    appendGbkAsUtf8(headGbk, placeholders, false, document);
    document += kHeadEnd;
    const std::size_t startFragment = document.rfind("<!--StartFragment");
    appendGbkAsUtf8(fragmentGbk, placeholders, false, document);
    document += kFragmentEnd;
    const std::size_t endFragment = document.size();
    document += kDocumentEnd;
    setField(document, "StartHTML", startHtml);
    setField(document, "EndHTML", document.size());
    setField(document, "StartFragment", startFragment);
    setField(document, "EndFragment", endFragment);
    setField(document, "StartSelection", startFragment);
    setField(document, "EndSelection", endFragment);
    return document;
}

std::string rubyClipboardHtml(std::string_view resultUtf8, std::uint32_t flags,
                              const ExportOptions& options) {
    if (checkRubyExport(flags) != RubyExportCheck::ok) return {};
    const StackedLayout layout = *stackedLayout(flags);
    const GbkText result = utf8ToGbk(resultUtf8);
    const RubyPage page =
        makeRubyPage(result.bytes, layout, options, (flags & flag::segmentation) != 0);
    std::string html = "<html><head><meta charset=\"utf-8\">\n";
    appendGbkAsUtf8(page.style, result.placeholders, false, html);
    html += "</head><body>\n";
    appendGbkAsUtf8(page.body, result.placeholders, false, html);
    html += "</p>\n</body></html>\n";
    return html;
}

}  // namespace orv
