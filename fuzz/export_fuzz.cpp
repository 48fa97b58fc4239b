// Whatever a result text and the export options hold: the walk over its
// line pairs and the pages built from it never read outside their texts;
// the page's mark-up is its own (text of the result never opens or closes
// an element, a font name never ends its declaration, rule or element, as
// the page's UTF-8 reads); the page file is UTF-8 after its byte-order
// mark with every line ending in CR LF; and the HTML clipboard document's
// header offsets point at the pieces they name, whatever the head and
// fragment hold.
//
// The input is one byte of layout and flags, one of alignment, two colour
// bytes, then pieces separated by "\x01\x02": the result (GBK), the two font
// names, and the head and fragment of a clipboard document.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "reading/conversion_flags.h"
#include "ruby/html_clipboard.h"
#include "ruby/ruby_page.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace {

// A visitor that checks what the walk promises of each piece.
class Checks final : public orv::RubyWalkVisitor {
  public:
    // The text's own blanks come through as characters, so any byte may.
    void character(char) override {}
    void sameText(std::string_view text) override {
        if (text.empty()) __builtin_trap();
    }
    void ruby(std::string_view, std::string_view) override {}
    void pairEnd() override {}
};

// `html` with every piece of `markup` taken out holds no '<' or '>'.
void checkOwnMarkup(std::string html, std::initializer_list<std::string_view> markup) {
    for (std::string_view m : markup)
        for (std::size_t at; (at = html.find(m)) != std::string::npos;)
            html.erase(at, m.size());
    if (html.find_first_of("<>") != std::string::npos) __builtin_trap();
}

// `css` with the inside of every quoted string taken out (a backslash
// escapes the character after it): what is left is the block's structure.
std::string withoutCssStrings(std::string_view css) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (quoted && (c == '<' || c == '>')) __builtin_trap();
        if (!quoted || c == '"') out += c;
    }
    if (quoted) __builtin_trap();  // a string left open
    return out;
}

// The offset written after "`name`:" in the clipboard document's header.
std::size_t field(const std::string& doc, std::string_view name) {
    const std::size_t at = doc.find("\r\n" + std::string(name) + ":");
    if (at == std::string::npos) __builtin_trap();
    const std::string digits = doc.substr(at + 3 + name.size(), 8);
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos)
        __builtin_trap();
    return std::strtoul(digits.c_str(), nullptr, 10);
}

bool at(const std::string& doc, std::size_t pos, std::string_view piece) {
    return pos <= doc.size() && doc.compare(pos, piece.size(), piece) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::fuzz::Input in(data, size);
    const unsigned mode = in.byte();
    orv::ExportOptions options;
    options.alignMode = static_cast<int>(in.byte() % 6);
    options.colorHz = in.byte() * 0x010203u;
    options.colorPy = in.byte() * 0x030201u;
    options.fontSizeHz = static_cast<float>(mode % 7) * 5.5f;
    const std::vector<std::string_view> pieces = orv::fuzz::splitInput(in.rest(), "\x01\x02");
    auto piece = [&](std::size_t k) { return k < pieces.size() ? pieces[k] : std::string_view(); };
    const std::string_view result = pieces[0];
    options.fontNameHz = piece(1);
    options.fontNamePy = piece(2);
    const orv::StackedLayout layout =
        mode & 1 ? orv::StackedLayout::hanziAbove : orv::StackedLayout::readingAbove;

    // A segmented result keeps every blank after a word: the same checks hold.
    const bool segmented = (mode & 32) != 0;
    Checks checks;
    orv::walkRubyPairs(result, layout, checks, segmented);
    const orv::RubyPage page = orv::makeRubyPage(result, layout, options, segmented);
    checkOwnMarkup(page.body, {"<p class=\"orvalis\">", "<ruby><rb>", "</rb><rp>(</rp><rt>",
                               "</rt><rp>)</rp></ruby>", "<br>"});
    // Whatever the font names, the style block read as UTF-8 holds, outside
    // its quoted strings, the mark-up characters of a block with plain names,
    // no more (a name's '<' and '>' are escapes even inside its string).
    orv::ExportOptions plain = options;
    plain.fontNameHz = plain.fontNamePy = "x";
    const std::string style = withoutCssStrings(orv::gbkToUtf8(page.style));
    const std::string plainStyle =
        withoutCssStrings(orv::gbkToUtf8(orv::rubyStyleBlock(plain, layout)));
    for (const char c : std::string_view("<>{};"))
        if (std::count(style.begin(), style.end(), c) !=
            std::count(plainStyle.begin(), plainStyle.end(), c))
            __builtin_trap();

    const std::string file = orv::rubyPageFileBytes(page);
    if (!file.starts_with("\xEF\xBB\xBF") || !orv::isValidUtf8(file)) __builtin_trap();
    for (std::size_t lf = file.find('\n'); lf != std::string::npos; lf = file.find('\n', lf + 1))
        if (lf == 0 || file[lf - 1] != '\r') __builtin_trap();
    if (mode & 64) {
        // Written as it is produced, the file holds the page made whole.
        static const orv::TempDir dir;
        const std::filesystem::path path = dir.path() / "page.html";
        const orv::GbkText whole{std::string(result), {}};
        bool handed = false;
        const auto next = [&](const orv::GbkText*& piece) {
            piece = handed ? nullptr : &whole;
            handed = true;
            return true;
        };
        if (!orv::writeRubyPageFile(path, layout, options, next, segmented) ||
            orv::readFileBytes(path) != file)
            __builtin_trap();
    }

    // The same result as a text box holds it, through the clipboard's page.
    const std::string utf8 = orv::gbkToUtf8(result);
    const std::uint32_t flags = (mode & 2 ? orv::flag::readingAbove : 0) |
                                (mode & 4 ? orv::flag::hanziAbove : 0) |
                                (mode & 8 ? orv::flag::spaces : 0);
    const std::string html = orv::rubyClipboardHtml(utf8, flags, options);
    if (html.empty() != (orv::checkRubyExport(flags) != orv::RubyExportCheck::ok)) __builtin_trap();
    if (!orv::isValidUtf8(html)) __builtin_trap();
    if (mode & 16) (void)orv::rubyPageFileFromUtf8(utf8, layout, options);

    // The clipboard document's offsets, for any head and fragment.
    const std::string doc = orv::htmlClipboardDocument(piece(4), piece(3));
    const std::size_t startFragment = field(doc, "StartFragment");
    const std::size_t endFragment = field(doc, "EndFragment");
    if (!at(doc, field(doc, "StartHTML"), "<HTML>") || field(doc, "EndHTML") != doc.size() ||
        !at(doc, startFragment, "<!--StartFragment -->") ||
        !at(doc, endFragment, "<!--EndFragment-->") ||
        field(doc, "StartSelection") != startFragment ||
        field(doc, "EndSelection") != endFragment || !orv::isValidUtf8(doc))
        __builtin_trap();
    return 0;
}
