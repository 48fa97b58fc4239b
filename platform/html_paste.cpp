// Reading a pasted "HTML Format" document into paragraphs of runs. Only
// what a page of text with ruby items needs is understood: paragraphs,
// line breaks, ruby items and the style rules that give them their fonts,
// sizes and colours. Other tags are passed over with their text kept.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/word_processor.h"
#include "text/utf8.h"

namespace orv {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
    if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < needle.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(text[i + j])) ==
                   std::tolower(static_cast<unsigned char>(needle[j]));
        if (same) return i;
    }
    return std::string_view::npos;
}

// The header's offset for `name`, when it is a number inside the document.
std::optional<std::size_t> headerOffset(std::string_view doc, std::string_view name) {
    const std::size_t headerEnd = doc.find('<');
    const std::size_t at = doc.substr(0, headerEnd).find(std::string(name) + ":");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + name.size() + 1;
    std::size_t value = 0;
    bool digits = false;
    while (i < doc.size() && doc[i] >= '0' && doc[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(doc[i] - '0');
        if (value > doc.size()) return std::nullopt;
        digits = true;
        ++i;
    }
    if (!digits) return std::nullopt;
    return value;
}

struct Style {
    std::optional<std::string> font;
    std::optional<float> size;
    std::optional<std::uint32_t> colour;
    std::optional<std::string> align;

    // `over` wins where it says something.
    Style over(const Style& o) const {
        Style s = *this;
        if (o.font) s.font = o.font;
        if (o.size) s.size = o.size;
        if (o.colour) s.colour = o.colour;
        if (o.align) s.align = o.align;
        return s;
    }

    RunFormat format() const {
        RunFormat f;
        if (font) f.font = *font;
        if (size) f.size = *size;
        if (colour) f.colour = *colour;
        return f;
    }
};

std::optional<float> cssSize(std::string_view value) {
    const std::string v = lower(trim(value));
    char* end = nullptr;
    const float n = std::strtof(v.c_str(), &end);
    if (end == v.c_str() || !(n > 0) || n > 1638) return std::nullopt;
    const std::string_view unit = trim(std::string_view(end));
    if (unit.empty() || unit == "pt") return n;
    if (unit == "px") return n * 0.75f;
    return std::nullopt;
}

std::optional<std::uint32_t> cssColour(std::string_view value) {
    const std::string_view v = trim(value);
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : v.substr(1)) {
        const int d = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        if (d < 0 || d > 15) return std::nullopt;
        rgb = rgb * 16 + static_cast<std::uint32_t>(d);
    }
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

std::string cssFontFamily(std::string_view value) {
    std::string_view v = trim(value);
    const std::size_t comma = v.find(',');
    if (comma != std::string_view::npos) v = trim(v.substr(0, comma));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Rules "selector { property: value; ... }" of the head's style elements.
std::map<std::string, Style> styleRules(std::string_view head) {
    std::map<std::string, Style> rules;
    std::size_t i = 0;
    while (i < head.size()) {
        const std::size_t open = head.find('{', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = head.find('}', open);
        if (close == std::string_view::npos) break;
        std::string_view selector = head.substr(i, open - i);
        // Only the last line before the brace names the rule ("<style>\n.x").
        const std::size_t lastBreak = selector.find_last_of("\n>");
        if (lastBreak != std::string_view::npos) selector = selector.substr(lastBreak + 1);
        Style& style = rules[lower(trim(selector))];
        std::string_view body = head.substr(open + 1, close - open - 1);
        while (!body.empty()) {
            const std::size_t semi = body.find(';');
            const std::string_view decl = body.substr(0, semi);
            body = semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
            const std::size_t colon = decl.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string property = lower(trim(decl.substr(0, colon)));
            const std::string_view value = decl.substr(colon + 1);
            if (property == "font-size") {
                if (auto s = cssSize(value)) style.size = s;
            } else if (property == "font-family") {
                style.font = cssFontFamily(value);
            } else if (property == "color") {
                if (auto c = cssColour(value)) style.colour = c;
            } else if (property == "ruby-align") {
                style.align = lower(trim(value));
            }
        }
        i = close + 1;
    }
    return rules;
}

RubyAlign rubyAlign(const std::optional<std::string>& value) {
    if (!value || *value == "center") return RubyAlign::center;
    if (*value == "left" || *value == "start") return RubyAlign::left;
    if (*value == "right" || *value == "end") return RubyAlign::right;
    if (*value == "space-between") return RubyAlign::distributeLetter;
    return RubyAlign::distributeSpace;  // auto, space-around
}

// A character reference to NUL or to no character at all reads as U+FFFD.
void appendReferenced(char32_t cp, std::string& out) {
    appendUtf8(out, cp == 0 ? 0xFFFD : cp);
}

// The character an entity at `text[i]` ('&') stands for, appended to
// `out`; returns the index after it (after the '&' alone when it is none).
std::size_t decodeEntity(std::string_view text, std::size_t i, std::string& out) {
    const std::size_t semi = text.find(';', i);
    if (semi == std::string_view::npos || semi - i > 10) {
        out += '&';
        return i + 1;
    }
    const std::string_view name = text.substr(i + 1, semi - i - 1);
    static const std::map<std::string_view, std::uint32_t> named = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    if (auto it = named.find(name); it != named.end()) {
        appendReferenced(it->second, out);
        return semi + 1;
    }
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        char* end = nullptr;
        const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (!digits.empty() && *end == '\0') {
            appendReferenced(static_cast<char32_t>(std::min(cp, 0x110000ul)), out);
            return semi + 1;
        }
    }
    out += '&';
    return i + 1;
}

class FragmentReader {
  public:
    FragmentReader(const Style& paragraph, const Style& base, const Style& annotation)
        : text_(paragraph.format()),
          base_(base.format()),
          annotation_(annotation.format()),
          align_(rubyAlign(base.align)) {}

    std::vector<Paragraph> read(std::string_view html) {
        std::size_t i = 0;
        while (i < html.size()) {
            if (html[i] == '<') {
                i = tag(html, i);
            } else if (html[i] == '&') {
                std::string decoded;
                i = decodeEntity(html, i, decoded);
                characters(decoded);
            } else {
                const std::size_t next = html.find_first_of("<&", i);
                const std::size_t end = next == std::string_view::npos ? html.size() : next;
                characters(html.substr(i, end - i));
                i = end;
            }
        }
        endRuby();
        return std::move(paragraphs_);
    }

  private:
    std::size_t tag(std::string_view html, std::size_t i) {
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            return end == std::string_view::npos ? html.size() : end + 3;
        }
        const std::size_t end = html.find('>', i);
        if (end == std::string_view::npos) return html.size();
        std::string_view inside = html.substr(i + 1, end - i - 1);
        const bool closing = !inside.empty() && inside.front() == '/';
        if (closing) inside.remove_prefix(1);
        const std::size_t nameEnd = inside.find_first_of(" \t\r\n/");
        const std::string name = lower(inside.substr(0, nameEnd));
        if (name == "br") {
            breakParagraph();
        } else if (name == "p") {
            // A paragraph opens a new one unless nothing was written yet in
            // the current one (so the first paragraph of a paste continues
            // the line it is pasted into).
            if (!closing && !current().inlines.empty()) breakParagraph();
            if (closing) closedParagraph_ = true;
        } else if (name == "ruby") {
            if (closing) {
                endRuby();
            } else {
                endRuby();
                inRuby_ = true;
            }
        } else if (name == "rt") {
            inRt_ = !closing;
        } else if (name == "rp") {
            inRp_ = !closing;
        }
        return end + 1;
    }

    Paragraph& current() {
        if (closedParagraph_) {
            closedParagraph_ = false;
            if (!paragraphs_.back().inlines.empty()) breakParagraph();
        }
        return paragraphs_.back();
    }

    void breakParagraph() {
        endRuby();
        paragraphs_.emplace_back();
        pendingSpace_ = false;
        closedParagraph_ = false;
    }

    void characters(std::string_view text) {
        if (inRuby_) {
            if (inRp_) return;
            (inRt_ ? rubyText_ : rubyBase_) += text;
            return;
        }
        for (char c : text) {
            if (isSpace(c)) {
                pendingSpace_ = true;
                continue;
            }
            Paragraph& p = current();
            if (pendingSpace_ && !p.inlines.empty()) appendText(p, " ");
            pendingSpace_ = false;
            appendText(p, std::string_view(&c, 1));
        }
    }

    void appendText(Paragraph& p, std::string_view s) {
        if (!p.inlines.empty())
            if (auto* run = std::get_if<TextRun>(&p.inlines.back())) {
                run->text += s;
                return;
            }
        p.inlines.emplace_back(TextRun{std::string(s), text_});
    }

    static std::string collapsed(std::string_view s) {
        std::string out;
        bool space = false;
        for (char c : trim(s)) {
            if (isSpace(c)) {
                space = true;
                continue;
            }
            if (space) out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    void endRuby() {
        if (!inRuby_) return;
        inRuby_ = inRt_ = inRp_ = false;
        std::string base = collapsed(rubyBase_);
        std::string ruby = collapsed(rubyText_);
        rubyBase_.clear();
        rubyText_.clear();
        if (base.empty() && ruby.empty()) return;
        Paragraph& p = current();
        if (pendingSpace_ && !p.inlines.empty()) appendText(p, " ");
        pendingSpace_ = false;
        p.inlines.emplace_back(
            RubyRun{std::move(base), base_, std::move(ruby), annotation_, align_});
    }

    RunFormat text_, base_, annotation_;
    RubyAlign align_;
    std::vector<Paragraph> paragraphs_{1};
    bool pendingSpace_ = false;
    bool closedParagraph_ = false;
    bool inRuby_ = false, inRt_ = false, inRp_ = false;
    std::string rubyBase_, rubyText_;
};

}  // namespace

std::vector<Paragraph> pastedParagraphs(std::string_view doc) {
    std::string_view fragment;
    const auto start = headerOffset(doc, "StartFragment");
    const auto end = headerOffset(doc, "EndFragment");
    if (start && end && *start <= *end && *end <= doc.size()) {
        fragment = doc.substr(*start, *end - *start);
    } else {
        const std::size_t body = findNoCase(doc, "<body");
        fragment = body == std::string_view::npos ? doc : doc.substr(body);
    }
    std::string_view head;
    const std::size_t headOpen = findNoCase(doc, "<head>");
    if (headOpen != std::string_view::npos) {
        const std::size_t headClose = findNoCase(doc, "</head>", headOpen);
        if (headClose != std::string_view::npos)
            head = doc.substr(headOpen + 6, headClose - headOpen - 6);
    }
    const std::map<std::string, Style> rules = styleRules(head);
    auto rule = [&](const char* selector) {
        auto it = rules.find(selector);
        return it == rules.end() ? Style{} : it->second;
    };
    const Style paragraph = rule(".orvalis");
    const Style base = paragraph.over(rule("ruby")).over(rule("rb"));
    Style annotation = paragraph.over(rule("ruby")).over(rule("rt"));
    return FragmentReader(paragraph, base, annotation).read(fragment);
}

}  // namespace orv
