#include "word_editor.h"

#include <algorithm>
#include <tuple>

namespace orv {

bool operator<(const Position& a, const Position& b) {
    return std::tie(a.para, a.index, a.offset) < std::tie(b.para, b.index, b.offset);
}

std::size_t utf8Length(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

namespace {

TextRun* textAt(Paragraph& p, std::size_t index) {
    return index < p.inlines.size() ? std::get_if<TextRun>(&p.inlines[index]) : nullptr;
}

const TextRun* textAt(const Paragraph& p, std::size_t index) {
    return index < p.inlines.size() ? std::get_if<TextRun>(&p.inlines[index]) : nullptr;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

Position DocumentEditor::storyEnd() const {
    const std::size_t last = doc_.paragraphs.size() - 1;
    return {last, doc_.paragraphs[last].inlines.size(), 0};
}

Position DocumentEditor::paragraphEnd(Position at) const {
    return {at.para, doc_.paragraphs[at.para].inlines.size(), 0};
}

Position DocumentEditor::canonical(Position at) const {
    const Paragraph& p = doc_.paragraphs[at.para];
    const TextRun* run = textAt(p, at.index);
    if (!run) return {at.para, at.index, 0};
    if (at.offset >= run->text.size()) return {at.para, at.index + 1, 0};
    return at;
}

Position DocumentEditor::clamp(Position at) const {
    if (doc_.paragraphs.empty()) doc_.paragraphs.emplace_back();
    if (at.para >= doc_.paragraphs.size()) return storyEnd();
    const Paragraph& p = doc_.paragraphs[at.para];
    if (at.index >= p.inlines.size()) return {at.para, p.inlines.size(), 0};
    const TextRun* run = textAt(p, at.index);
    if (!run) return {at.para, at.index, 0};
    std::size_t off = std::min(at.offset, run->text.size());
    while (off > 0 && off < run->text.size() && isContinuation(run->text[off]))
        --off;
    return canonical({at.para, at.index, off});
}

std::size_t DocumentEditor::splitAt(Position at) {
    if (at.offset == 0) return at.index;
    Paragraph& p = doc_.paragraphs[at.para];
    TextRun& run = std::get<TextRun>(p.inlines[at.index]);
    TextRun tail{run.text.substr(at.offset), run.format};
    run.text.resize(at.offset);
    p.inlines.insert(p.inlines.begin() + static_cast<std::ptrdiff_t>(at.index) + 1,
                     std::move(tail));
    return at.index + 1;
}

InsertedSpan DocumentEditor::insertText(Position at, std::string_view text,
                                        const RunFormat& format) {
    if (text.empty()) return {at, at};
    Paragraph& p = doc_.paragraphs[at.para];
    if (at.offset > 0) {
        TextRun& run = std::get<TextRun>(p.inlines[at.index]);
        if (run.format == format) {
            run.text.insert(at.offset, text);
            return {at, canonical({at.para, at.index, at.offset + text.size()})};
        }
        const std::size_t index = splitAt(at);
        p.inlines.insert(p.inlines.begin() + static_cast<std::ptrdiff_t>(index),
                         TextRun{std::string(text), format});
        return {{at.para, index, 0}, {at.para, index + 1, 0}};
    }
    if (at.index > 0)
        if (TextRun* before = textAt(p, at.index - 1); before && before->format == format) {
            const std::size_t old = before->text.size();
            before->text += text;
            return {{at.para, at.index - 1, old}, {at.para, at.index, 0}};
        }
    if (TextRun* after = textAt(p, at.index); after && after->format == format) {
        after->text.insert(0, text);
        return {{at.para, at.index, 0}, {at.para, at.index, text.size()}};
    }
    p.inlines.insert(p.inlines.begin() + static_cast<std::ptrdiff_t>(at.index),
                     TextRun{std::string(text), format});
    return {{at.para, at.index, 0}, {at.para, at.index + 1, 0}};
}

InsertedSpan DocumentEditor::insertInline(Position at, Inline item) {
    if (const TextRun* run = std::get_if<TextRun>(&item)) {
        const TextRun copy = *run;
        return insertText(at, copy.text, copy.format);
    }
    const std::size_t index = splitAt(at);
    Paragraph& p = doc_.paragraphs[at.para];
    p.inlines.insert(p.inlines.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return {{at.para, index, 0}, {at.para, index + 1, 0}};
}

Position DocumentEditor::splitParagraph(Position at) {
    const std::size_t index = splitAt(at);
    Paragraph tail;
    Paragraph& p = doc_.paragraphs[at.para];
    tail.inlines.assign(
        std::make_move_iterator(p.inlines.begin() + static_cast<std::ptrdiff_t>(index)),
        std::make_move_iterator(p.inlines.end()));
    p.inlines.resize(index);
    doc_.paragraphs.insert(doc_.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.para) + 1,
                           std::move(tail));
    return {at.para + 1, 0, 0};
}

Position DocumentEditor::erase(Position from, Position to) {
    if (!(from < to)) return from;
    std::size_t last = splitAt(to);
    const std::size_t first = splitAt(from);
    if (from.para == to.para && from.offset > 0) ++last;
    Paragraph& a = doc_.paragraphs[from.para];
    if (from.para == to.para) {
        a.inlines.erase(a.inlines.begin() + static_cast<std::ptrdiff_t>(first),
                        a.inlines.begin() + static_cast<std::ptrdiff_t>(last));
    } else {
        Paragraph& b = doc_.paragraphs[to.para];
        a.inlines.erase(a.inlines.begin() + static_cast<std::ptrdiff_t>(first), a.inlines.end());
        a.inlines.insert(
            a.inlines.end(),
            std::make_move_iterator(b.inlines.begin() + static_cast<std::ptrdiff_t>(last)),
            std::make_move_iterator(b.inlines.end()));
        doc_.paragraphs.erase(doc_.paragraphs.begin() + static_cast<std::ptrdiff_t>(from.para) + 1,
                              doc_.paragraphs.begin() + static_cast<std::ptrdiff_t>(to.para) + 1);
    }
    return canonical({from.para, first, 0});
}

Position DocumentEditor::deleteForward(Position at, int count) {
    for (int n = 0; n < count; ++n) {
        Paragraph& p = doc_.paragraphs[at.para];
        if (at.index < p.inlines.size()) {
            if (TextRun* run = textAt(p, at.index)) {
                run->text.erase(at.offset,
                                utf8Length(static_cast<unsigned char>(run->text[at.offset])));
                if (run->text.empty())
                    p.inlines.erase(p.inlines.begin() + static_cast<std::ptrdiff_t>(at.index));
            } else {
                p.inlines.erase(p.inlines.begin() + static_cast<std::ptrdiff_t>(at.index));
            }
            at = canonical(at);
        } else if (at.para + 1 < doc_.paragraphs.size()) {
            Paragraph next = std::move(doc_.paragraphs[at.para + 1]);
            doc_.paragraphs.erase(doc_.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.para) +
                                  1);
            Paragraph& here = doc_.paragraphs[at.para];
            here.inlines.insert(here.inlines.end(), std::make_move_iterator(next.inlines.begin()),
                                std::make_move_iterator(next.inlines.end()));
        } else {
            break;
        }
    }
    return at;
}

Position DocumentEditor::deleteBackward(Position at) {
    Paragraph& p = doc_.paragraphs[at.para];
    if (at.offset > 0) {
        std::string& text = std::get<TextRun>(p.inlines[at.index]).text;
        std::size_t start = at.offset - 1;
        while (start > 0 && isContinuation(text[start]))
            --start;
        text.erase(start, at.offset - start);
        return canonical({at.para, at.index, start});
    }
    if (at.index > 0) {
        const std::size_t before = at.index - 1;
        if (TextRun* run = textAt(p, before)) {
            std::size_t start = run->text.size() - 1;
            while (start > 0 && isContinuation(run->text[start]))
                --start;
            run->text.erase(start);
            if (!run->text.empty()) return {at.para, at.index, 0};
        }
        p.inlines.erase(p.inlines.begin() + static_cast<std::ptrdiff_t>(before));
        return {at.para, before, 0};
    }
    if (at.para == 0) return at;
    Paragraph moved = std::move(p);
    doc_.paragraphs.erase(doc_.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.para));
    Paragraph& prev = doc_.paragraphs[at.para - 1];
    const std::size_t joinAt = prev.inlines.size();
    prev.inlines.insert(prev.inlines.end(), std::make_move_iterator(moved.inlines.begin()),
                        std::make_move_iterator(moved.inlines.end()));
    return {at.para - 1, joinAt, 0};
}

std::pair<Position, Position> DocumentEditor::applyFont(Position from, Position to,
                                                        const FontChange& change) {
    if (!(from < to)) return {from, to};
    std::size_t last = splitAt(to);
    const std::size_t first = splitAt(from);
    if (from.para == to.para && from.offset > 0) ++last;
    auto apply = [&](RunFormat& f) {
        if (change.name) f.font = *change.name;
        if (change.size) f.size = *change.size;
    };
    for (std::size_t para = from.para; para <= to.para; ++para) {
        Paragraph& p = doc_.paragraphs[para];
        const std::size_t begin = para == from.para ? first : 0;
        const std::size_t end = para == to.para ? last : p.inlines.size();
        for (std::size_t i = begin; i < end; ++i) {
            std::visit(
                [&](auto& item) {
                    using T = std::decay_t<decltype(item)>;
                    if constexpr (std::is_same_v<T, RubyRun>) {
                        apply(item.baseFormat);
                    } else {
                        apply(item.format);
                    }
                },
                p.inlines[i]);
        }
    }
    return {Position{from.para, first, 0}, Position{to.para, last, 0}};
}

FieldRun* DocumentEditor::field(std::uint32_t id, Position& hint) {
    auto at = [&](std::size_t para, std::size_t index) -> FieldRun* {
        if (para >= doc_.paragraphs.size()) return nullptr;
        Paragraph& p = doc_.paragraphs[para];
        if (index >= p.inlines.size()) return nullptr;
        FieldRun* f = std::get_if<FieldRun>(&p.inlines[index]);
        return f && f->id == id ? f : nullptr;
    };
    if (FieldRun* f = at(hint.para, hint.index)) return f;
    for (std::size_t para = 0; para < doc_.paragraphs.size(); ++para)
        for (std::size_t i = 0; i < doc_.paragraphs[para].inlines.size(); ++i)
            if (FieldRun* f = at(para, i)) {
                hint = {para, i, 0};
                return f;
            }
    return nullptr;
}

}  // namespace orv
