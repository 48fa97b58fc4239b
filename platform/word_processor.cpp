#include "platform/word_processor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "word_editor.h"

namespace orv {

namespace {

using Args = std::span<const Variant>;

// Unit codes of the cursor keys and Delete.
constexpr std::int32_t kUnitCharacter = 1;
constexpr std::int32_t kUnitLine = 5;
constexpr std::int32_t kUnitStory = 6;

struct CodeEdit {
    std::uint32_t field = 0;
    std::size_t offset = 0;
};

struct SelectionState {
    Position start, end;
    RunFormat typing;
    std::optional<CodeEdit> code;  // inside a field's code
    Position codeHint;             // where that field was last seen
};

struct DocumentState {
    Document document;
    SelectionState selection;
    std::uint32_t nextFieldId = 1;
    bool open = true;
    bool shown = false;
    bool property448 = false;
    bool fieldCodesShown = false;
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Member {
    std::string_view name;  // empty: reached by its identifier only
    DispatchId id;
};

std::optional<DispatchId> lookUp(std::span<const Member> members, std::string_view name) {
    for (const Member& m : members)
        if (!m.name.empty() && sameName(m.name, name)) return m.id;
    return std::nullopt;
}

// An optional argument: absent or "missing" gives nothing.
const Variant* argument(Args args, std::size_t i) {
    if (i >= args.size() || args[i].isMissing() || args[i].type() == Variant::Type::empty)
        return nullptr;
    return &args[i];
}

bool isNumber(const Variant& v) {
    return v.type() == Variant::Type::int16 || v.type() == Variant::Type::int32 ||
           v.type() == Variant::Type::real32;
}

std::optional<std::int32_t> integerArgument(Args args, std::size_t i, std::int32_t fallback) {
    const Variant* v = argument(args, i);
    if (!v) return fallback;
    if (!isNumber(*v)) return std::nullopt;
    return v->integer();
}

// A boolean argument: any non-zero number is true (the object model's own
// true is -1, ours is 1).
std::optional<bool> booleanArgument(Args args, std::size_t i, bool fallback) {
    const auto n = integerArgument(args, i, fallback ? 1 : 0);
    if (!n) return std::nullopt;
    return *n != 0;
}

}  // namespace

struct ApplicationState {
    HtmlClipboard* clipboard = nullptr;
    bool visible = false;
    bool quit = false;
    std::vector<std::shared_ptr<DocumentState>> documents;
    std::shared_ptr<DocumentState> active;

    void close(const std::shared_ptr<DocumentState>& doc) {
        doc->open = false;
        std::erase(documents, doc);
        if (active == doc) active = documents.empty() ? nullptr : documents.back();
    }
};

namespace {

// Every object checks first that its application still runs and its
// document is still open.
class EngineObject : public AutomationObject {
  public:
    explicit EngineObject(std::shared_ptr<ApplicationState> app) : app_(std::move(app)) {}

    AutomationStatus invoke(DispatchId id, InvokeKind kind, Args args, Variant& result) final {
        result = Variant();
        if (app_->quit) return AutomationStatus::disconnected;
        return call(id, kind, args, result);
    }

  protected:
    virtual AutomationStatus call(DispatchId id, InvokeKind kind, Args args, Variant& result) = 0;
    std::shared_ptr<ApplicationState> app_;
};

class DocumentBound : public EngineObject {
  public:
    DocumentBound(std::shared_ptr<ApplicationState> app, std::shared_ptr<DocumentState> doc)
        : EngineObject(std::move(app)), doc_(std::move(doc)) {}

  protected:
    AutomationStatus call(DispatchId id, InvokeKind kind, Args args, Variant& result) final {
        if (!doc_->open) return AutomationStatus::failed;
        return onDocument(id, kind, args, result);
    }
    virtual AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                        Variant& result) = 0;

    DocumentEditor editor() { return DocumentEditor(doc_->document); }
    SelectionState& selection() { return doc_->selection; }

    // Leaves a field's code: the selection goes to the place after the field.
    void leaveCode() {
        SelectionState& s = selection();
        if (!s.code) return;
        DocumentEditor ed = editor();
        Position at = s.codeHint;
        if (ed.field(s.code->field, at)) {
            s.start = s.end = ed.clamp({at.para, at.index + 1, 0});
        } else {
            s.start = s.end = ed.clamp(s.start);
        }
        s.code.reset();
    }

    // The selection as valid positions (edits through ranges may have moved
    // what it pointed at).
    void settleSelection() {
        DocumentEditor ed = editor();
        SelectionState& s = selection();
        s.start = ed.clamp(s.start);
        s.end = ed.clamp(s.end);
        if (s.end < s.start) s.end = s.start;
    }

    std::shared_ptr<DocumentState> doc_;
};

// Font: a view of the selection's font. Setting Name or Size changes the
// selected text and what is typed next; the object can also be assigned to
// a selection's Font to the same effect.
class FontObject final : public DocumentBound {
  public:
    using DocumentBound::DocumentBound;
    std::string_view typeName() const override { return "Font"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }
    const FontChange& change() const { return change_; }

  private:
    static constexpr Member kMembers[] = {{"Size", 141}, {"Name", 142}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                Variant& result) override {
        const bool put = kind == InvokeKind::propertyPut;
        if (id == 141 && kind == InvokeKind::propertyGet) {
            result = Variant::real32(selection().typing.size);
            return AutomationStatus::ok;
        }
        if (id == 142 && kind == InvokeKind::propertyGet) {
            result = Variant::text(selection().typing.font);
            return AutomationStatus::ok;
        }
        if ((id != 141 && id != 142) || !put) return AutomationStatus::memberNotFound;
        if (args.size() != 1) return AutomationStatus::badArgumentCount;
        FontChange one;
        if (id == 141) {
            if (!isNumber(args[0])) return AutomationStatus::typeMismatch;
            const float size = args[0].real();
            if (!(size >= 1 && size <= 1638)) return AutomationStatus::failed;
            change_.size = one.size = size;
        } else {
            if (args[0].type() != Variant::Type::text) return AutomationStatus::typeMismatch;
            change_.name = one.name = args[0].string();
        }
        applyToSelection(one);
        return AutomationStatus::ok;
    }

  public:
    void applyToSelection(const FontChange& change) {
        settleSelection();
        SelectionState& s = selection();
        if (change.name) s.typing.font = *change.name;
        if (change.size) s.typing.size = *change.size;
        if (s.code || !(s.start < s.end)) return;
        std::tie(s.start, s.end) = editor().applyFont(s.start, s.end, change);
    }

  private:
    FontChange change_;
};

// A range of the document, or the code of a field.
class RangeObject final : public DocumentBound {
  public:
    RangeObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<DocumentState> doc,
                Position start, Position end)
        : DocumentBound(std::move(app), std::move(doc)), start_(start), end_(end) {}
    RangeObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<DocumentState> doc,
                std::uint32_t field, Position hint)
        : DocumentBound(std::move(app), std::move(doc)), field_(field), start_(hint), end_(hint) {}

    std::string_view typeName() const override { return "Range"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }
    Position start() { return editor().clamp(start_); }
    Position end() { return editor().clamp(end_); }

  private:
    static constexpr Member kMembers[] = {{"Text", 0}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                Variant& result) override {
        if (id != 0) return AutomationStatus::memberNotFound;
        if (field_) return codeText(kind, args, result);
        DocumentEditor ed = editor();
        if (kind == InvokeKind::propertyGet) {
            result = Variant::text(textBetween(ed.clamp(start_), ed.clamp(end_)));
            return AutomationStatus::ok;
        }
        if (kind != InvokeKind::propertyPut) return AutomationStatus::memberNotFound;
        if (args.size() != 1) return AutomationStatus::badArgumentCount;
        if (args[0].type() != Variant::Type::text) return AutomationStatus::typeMismatch;
        settleSelection();
        SelectionState& s = selection();
        const Position from = ed.clamp(start_);
        const bool selectionHere = !s.code && s.start == from && s.end == from;
        const Position at = ed.erase(from, std::max(from, ed.clamp(end_)));
        const InsertedSpan span = ed.insertText(at, args[0].string(), s.typing);
        start_ = span.from;
        end_ = span.to;
        // Text put where the cursor stands is text typed there.
        if (selectionHere) s.start = s.end = span.to;
        return AutomationStatus::ok;
    }

    AutomationStatus codeText(InvokeKind kind, Args args, Variant& result) {
        FieldRun* f = editor().field(*field_, start_);
        if (!f) return AutomationStatus::failed;
        if (kind == InvokeKind::propertyGet) {
            result = Variant::text(f->code);
            return AutomationStatus::ok;
        }
        if (kind != InvokeKind::propertyPut) return AutomationStatus::memberNotFound;
        if (args.size() != 1) return AutomationStatus::badArgumentCount;
        if (args[0].type() != Variant::Type::text) return AutomationStatus::typeMismatch;
        f->code = args[0].string();
        SelectionState& s = selection();
        if (s.code && s.code->field == *field_)
            s.code->offset = std::min(s.code->offset, f->code.size());
        return AutomationStatus::ok;
    }

    std::string textBetween(Position from, Position to) {
        std::string text;
        const Document& d = doc_->document;
        for (Position p = from; p < to;) {
            const Paragraph& para = d.paragraphs[p.para];
            if (p.index >= para.inlines.size()) {
                text += '\r';
                p = {p.para + 1, 0, 0};
                continue;
            }
            const Inline& item = para.inlines[p.index];
            if (const auto* run = std::get_if<TextRun>(&item)) {
                const std::size_t stop =
                    (p.para == to.para && p.index == to.index) ? to.offset : run->text.size();
                text += run->text.substr(p.offset, stop - p.offset);
            } else if (const auto* ruby = std::get_if<RubyRun>(&item)) {
                text += ruby->base;
            }
            p = {p.para, p.index + 1, 0};
        }
        return text;
    }

    std::optional<std::uint32_t> field_;
    Position start_, end_;
};

class FieldObject final : public DocumentBound {
  public:
    FieldObject(std::shared_ptr<ApplicationState> app, std::shared_ptr<DocumentState> doc,
                std::uint32_t id, Position hint)
        : DocumentBound(std::move(app), std::move(doc)), id_(id), hint_(hint) {}
    std::string_view typeName() const override { return "Field"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {{"Code", 1}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args, Variant& result) override {
        if (id != 1 || kind != InvokeKind::propertyGet) return AutomationStatus::memberNotFound;
        if (!editor().field(id_, hint_)) return AutomationStatus::failed;
        result = Variant::object(std::make_shared<RangeObject>(app_, doc_, id_, hint_));
        return AutomationStatus::ok;
    }

    std::uint32_t id_;
    Position hint_;
};

class FieldsObject final : public DocumentBound {
  public:
    using DocumentBound::DocumentBound;
    std::string_view typeName() const override { return "Fields"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {{"ToggleShowCodes", 100}, {"Add", 105}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                Variant& result) override {
        if (kind != InvokeKind::method) return AutomationStatus::memberNotFound;
        if (id == 100) {
            doc_->fieldCodesShown = !doc_->fieldCodesShown;
            return AutomationStatus::ok;
        }
        if (id != 105) return AutomationStatus::memberNotFound;
        return add(args, result);
    }

    // Add(Range, Type, Text, PreserveFormatting): an empty field whose code
    // is the text with a blank on either side ("{ }" when there is none),
    // in place of the range. When the range is where the selection stands,
    // the selection moves into the code, before its closing blank, where
    // typing edits the code.
    AutomationStatus add(Args args, Variant& result) {
        if (args.empty() || args.size() > 4) return AutomationStatus::badArgumentCount;
        auto* range = dynamic_cast<RangeObject*>(args[0].objectValue().get());
        if (!range) return AutomationStatus::typeMismatch;
        std::string text;
        if (const Variant* t = argument(args, 2)) {
            if (t->type() != Variant::Type::text) return AutomationStatus::typeMismatch;
            text = t->string();
        }
        if (!integerArgument(args, 1, -1) || !booleanArgument(args, 3, false))
            return AutomationStatus::typeMismatch;
        settleSelection();
        DocumentEditor ed = editor();
        SelectionState& s = selection();
        const Position from = range->start();
        const bool atSelection = !s.code && s.start == from;
        const Position at = ed.erase(from, std::max(from, range->end()));
        const std::uint32_t id = doc_->nextFieldId++;
        FieldRun field{" " + text + " ", s.typing, id};
        const InsertedSpan span = ed.insertInline(at, std::move(field));
        if (atSelection) {
            s.code = CodeEdit{id, text.size() + 1};
            s.codeHint = span.from;
            s.start = s.end = span.to;
        }
        result = Variant::object(std::make_shared<FieldObject>(app_, doc_, id, span.from));
        return AutomationStatus::ok;
    }
};

class SelectionObject final : public DocumentBound {
  public:
    using DocumentBound::DocumentBound;
    std::string_view typeName() const override { return "Selection"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {{"Text", 0},
                                          {"Font", 5},
                                          {"Fields", 64},
                                          {"Range", 400},
                                          {"Paste", 121},
                                          {"Delete", 127},
                                          {"HomeKey", 504},
                                          {"EndKey", 505},
                                          {"TypeText", 507},
                                          {"TypeParagraph", 512},
                                          {"TypeBackspace", 513},
                                          {"WholeStory", 524}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                Variant& result) override {
        settleSelection();
        const bool method = kind == InvokeKind::method;
        switch (id) {
            case 0:
                if (kind == InvokeKind::propertyPut) return putText(args);
                break;
            case 5:
                if (kind == InvokeKind::propertyGet) {
                    result = Variant::object(std::make_shared<FontObject>(app_, doc_));
                    return AutomationStatus::ok;
                }
                if (kind == InvokeKind::propertyPut || kind == InvokeKind::propertyPutRef)
                    return putFont(args);
                break;
            case 64:
                if (kind == InvokeKind::propertyGet) {
                    result = Variant::object(std::make_shared<FieldsObject>(app_, doc_));
                    return AutomationStatus::ok;
                }
                break;
            case 400:
                if (kind == InvokeKind::propertyGet) {
                    leaveCode();
                    result = Variant::object(std::make_shared<RangeObject>(
                        app_, doc_, selection().start, selection().end));
                    return AutomationStatus::ok;
                }
                break;
            case 121:
                if (method) return paste();
                break;
            case 127:
                if (method) return deleteForward(args, result);
                break;
            case 504:
            case 505:
                if (method) return moveKey(id == 505, args, result);
                break;
            case 507:
                if (method) return typeText(args);
                break;
            case 512:
                if (method) return typeParagraph();
                break;
            case 513:
                if (method) return typeBackspace();
                break;
            case 524:
                if (method) {
                    leaveCode();
                    selection().start = editor().storyStart();
                    selection().end = editor().storyEnd();
                    return AutomationStatus::ok;
                }
                break;
            default:
                break;
        }
        return AutomationStatus::memberNotFound;
    }

    std::optional<std::string> textArgument(Args args) {
        if (args.size() != 1 || args[0].type() != Variant::Type::text) return std::nullopt;
        return args[0].string();
    }

    // The selection is replaced by the text, which is then selected.
    AutomationStatus putText(Args args) {
        const auto text = textArgument(args);
        if (!text) return AutomationStatus::typeMismatch;
        leaveCode();
        SelectionState& s = selection();
        DocumentEditor ed = editor();
        const InsertedSpan span = ed.insertText(ed.erase(s.start, s.end), *text, s.typing);
        s.start = span.from;
        s.end = span.to;
        return AutomationStatus::ok;
    }

    AutomationStatus putFont(Args args) {
        if (args.size() != 1) return AutomationStatus::badArgumentCount;
        auto* font = dynamic_cast<FontObject*>(args[0].objectValue().get());
        if (!font) return AutomationStatus::typeMismatch;
        FontObject(app_, doc_).applyToSelection(font->change());
        return AutomationStatus::ok;
    }

    AutomationStatus typeText(Args args) {
        const auto text = textArgument(args);
        if (!text) return AutomationStatus::typeMismatch;
        SelectionState& s = selection();
        if (s.code) {
            if (FieldRun* f = editor().field(s.code->field, s.codeHint)) {
                f->code.insert(std::min(s.code->offset, f->code.size()), *text);
                s.code->offset += text->size();
                return AutomationStatus::ok;
            }
            leaveCode();
        }
        DocumentEditor ed = editor();
        const InsertedSpan span = ed.insertText(ed.erase(s.start, s.end), *text, s.typing);
        s.start = s.end = span.to;
        return AutomationStatus::ok;
    }

    AutomationStatus typeParagraph() {
        leaveCode();
        SelectionState& s = selection();
        DocumentEditor ed = editor();
        s.start = s.end = ed.splitParagraph(ed.erase(s.start, s.end));
        return AutomationStatus::ok;
    }

    AutomationStatus typeBackspace() {
        SelectionState& s = selection();
        if (s.code) {
            if (FieldRun* f = editor().field(s.code->field, s.codeHint)) {
                std::size_t& off = s.code->offset;
                off = std::min(off, f->code.size());
                if (off > 0) {
                    std::size_t start = off - 1;
                    while (start > 0 && (static_cast<unsigned char>(f->code[start]) & 0xC0) == 0x80)
                        --start;
                    f->code.erase(start, off - start);
                    off = start;
                }
                return AutomationStatus::ok;
            }
            leaveCode();
        }
        DocumentEditor ed = editor();
        s.start = s.end = s.start < s.end ? ed.erase(s.start, s.end) : ed.deleteBackward(s.start);
        return AutomationStatus::ok;
    }

    // Delete(Unit, Count): only characters; a selection goes as a whole.
    AutomationStatus deleteForward(Args args, Variant& result) {
        if (args.size() > 2) return AutomationStatus::badArgumentCount;
        const auto unit = integerArgument(args, 0, kUnitCharacter);
        const auto count = integerArgument(args, 1, 1);
        if (!unit || !count) return AutomationStatus::typeMismatch;
        if (*unit != kUnitCharacter || *count < 0) return AutomationStatus::failed;
        SelectionState& s = selection();
        if (s.code) {
            if (FieldRun* f = editor().field(s.code->field, s.codeHint)) {
                std::size_t end = std::min(s.code->offset, f->code.size());
                const std::size_t start = end;
                for (int n = 0; n < *count && end < f->code.size(); ++n)
                    end += utf8Length(static_cast<unsigned char>(f->code[end]));
                f->code.erase(start, end - start);
                result = Variant::int32(*count);
                return AutomationStatus::ok;
            }
            leaveCode();
        }
        DocumentEditor ed = editor();
        if (s.start < s.end) {
            s.start = s.end = ed.erase(s.start, s.end);
        } else {
            s.start = s.end = ed.deleteForward(s.start, *count);
        }
        result = Variant::int32(*count);
        return AutomationStatus::ok;
    }

    // HomeKey / EndKey(Unit, Extend): to the start or end of the line
    // (its paragraph) or of the story; Extend 1 keeps the other end.
    AutomationStatus moveKey(bool toEnd, Args args, Variant& result) {
        if (args.size() > 2) return AutomationStatus::badArgumentCount;
        const auto unit = integerArgument(args, 0, kUnitLine);
        const auto extend = integerArgument(args, 1, 0);
        if (!unit || !extend) return AutomationStatus::typeMismatch;
        if (*unit != kUnitLine && *unit != kUnitStory) return AutomationStatus::failed;
        leaveCode();
        SelectionState& s = selection();
        DocumentEditor ed = editor();
        const Position from = toEnd ? s.end : s.start;
        const Position target = *unit == kUnitStory
                                    ? (toEnd ? ed.storyEnd() : ed.storyStart())
                                    : (toEnd ? ed.paragraphEnd(from) : ed.paragraphStart(from));
        if (*extend != 0) {
            (toEnd ? s.end : s.start) = target;
        } else {
            s.start = s.end = target;
        }
        result = Variant::int32(0);
        return AutomationStatus::ok;
    }

    AutomationStatus paste() {
        const std::optional<std::string>& html = app_->clipboard->html();
        if (!html) return AutomationStatus::failed;
        std::vector<Paragraph> pasted = pastedParagraphs(*html);
        leaveCode();
        SelectionState& s = selection();
        DocumentEditor ed = editor();
        Position at = ed.erase(s.start, s.end);
        for (std::size_t i = 0; i < pasted.size(); ++i) {
            if (i > 0) at = ed.splitParagraph(at);
            for (Inline& item : pasted[i].inlines)
                at = ed.insertInline(at, std::move(item)).to;
        }
        s.start = s.end = at;
        return AutomationStatus::ok;
    }
};

class DocumentObject final : public DocumentBound {
  public:
    using DocumentBound::DocumentBound;
    std::string_view typeName() const override { return "Document"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {{"SaveAs", 376}, {"Close", 1105}};

    AutomationStatus onDocument(DispatchId id, InvokeKind kind, Args args,
                                Variant& result) override {
        if (id == 448) {
            if (kind == InvokeKind::propertyGet) {
                result = Variant::boolean(doc_->property448);
                return AutomationStatus::ok;
            }
            if (kind != InvokeKind::propertyPut) return AutomationStatus::memberNotFound;
            const auto value = args.size() == 1 ? booleanArgument(args, 0, false) : std::nullopt;
            if (!value) return AutomationStatus::typeMismatch;
            doc_->property448 = *value;
            return AutomationStatus::ok;
        }
        if (kind != InvokeKind::method) return AutomationStatus::memberNotFound;
        if (id == 376) return saveAs(args);
        if (id == 1105) {
            if (args.size() > 3) return AutomationStatus::badArgumentCount;
            if (!booleanArgument(args, 0, false)) return AutomationStatus::typeMismatch;
            // Saving on close would need the name it was last saved under;
            // nothing here asks for that.
            app_->close(doc_);
            return AutomationStatus::ok;
        }
        return AutomationStatus::memberNotFound;
    }

    // SaveAs(FileName, FileFormat, ...16): the word processor's own format
    // (0), written as a .docx package; the other arguments change nothing.
    AutomationStatus saveAs(Args args) {
        if (args.empty() || args.size() > 16) return AutomationStatus::badArgumentCount;
        const Variant* name = argument(args, 0);
        if (!name || name->type() != Variant::Type::text || name->string().empty())
            return AutomationStatus::typeMismatch;
        const auto format = integerArgument(args, 1, 0);
        if (!format) return AutomationStatus::typeMismatch;
        if (*format != 0) return AutomationStatus::failed;
        if (!writeDocx(doc_->document, name->string())) return AutomationStatus::failed;
        return AutomationStatus::ok;
    }
};

class DocumentsObject final : public EngineObject {
  public:
    using EngineObject::EngineObject;
    std::string_view typeName() const override { return "Documents"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {{"Add", 14}};

    // Add(Template, NewTemplate, DocumentType, Visible): a new empty
    // document, which becomes the active one.
    AutomationStatus call(DispatchId id, InvokeKind kind, Args args, Variant& result) override {
        if (id != 14 || kind != InvokeKind::method) return AutomationStatus::memberNotFound;
        if (args.size() > 4) return AutomationStatus::badArgumentCount;
        if (argument(args, 0)) return AutomationStatus::failed;  // no templates here
        auto doc = std::make_shared<DocumentState>();
        app_->documents.push_back(doc);
        app_->active = doc;
        result = Variant::object(std::make_shared<DocumentObject>(app_, doc));
        return AutomationStatus::ok;
    }
};

class ApplicationObject final : public EngineObject {
  public:
    using EngineObject::EngineObject;
    std::string_view typeName() const override { return "Application"; }
    std::optional<DispatchId> idOfName(std::string_view name) override {
        return lookUp(kMembers, name);
    }

  private:
    static constexpr Member kMembers[] = {
        {"Visible", 23}, {"Documents", 6}, {"Selection", 5}, {"Quit", 1105}};

    AutomationStatus call(DispatchId id, InvokeKind kind, Args args, Variant& result) override {
        switch (id) {
            case 23:
                if (kind == InvokeKind::propertyGet) {
                    result = Variant::boolean(app_->visible);
                    return AutomationStatus::ok;
                }
                if (kind == InvokeKind::propertyPut) {
                    const auto v =
                        args.size() == 1 ? booleanArgument(args, 0, false) : std::nullopt;
                    if (!v) return AutomationStatus::typeMismatch;
                    app_->visible = *v;
                    return AutomationStatus::ok;
                }
                break;
            case 6:
                if (kind == InvokeKind::propertyGet) {
                    result = Variant::object(std::make_shared<DocumentsObject>(app_));
                    return AutomationStatus::ok;
                }
                break;
            case 5:
                if (kind == InvokeKind::propertyGet) {
                    if (!app_->active) return AutomationStatus::failed;
                    result = Variant::object(std::make_shared<SelectionObject>(app_, app_->active));
                    return AutomationStatus::ok;
                }
                break;
            case 1105:
                if (kind == InvokeKind::method) {
                    // Quit(SaveChanges, OriginalFormat, RouteDocument): the
                    // documents are closed unsaved.
                    if (args.size() > 3) return AutomationStatus::badArgumentCount;
                    if (!booleanArgument(args, 0, false)) return AutomationStatus::typeMismatch;
                    while (!app_->documents.empty())
                        app_->close(app_->documents.back());
                    app_->quit = true;
                    return AutomationStatus::ok;
                }
                break;
            default:
                break;
        }
        return AutomationStatus::memberNotFound;
    }
};

constexpr std::string_view kProgIds[] = {"Word.Application", "wps.application"};

}  // namespace

WordProcessorServers::WordProcessorServers(HtmlClipboard& clipboard, DocumentViewer& viewer)
    : clipboard_(clipboard), viewer_(viewer) {}

WordProcessorServers::~WordProcessorServers() = default;

bool WordProcessorServers::hasClass(std::string_view progId) {
    return std::any_of(std::begin(kProgIds), std::end(kProgIds),
                       [&](std::string_view known) { return sameName(known, progId); });
}

std::shared_ptr<AutomationObject> WordProcessorServers::create(std::string_view progId) {
    if (!hasClass(progId)) return nullptr;
    auto app = std::make_shared<ApplicationState>();
    app->clipboard = &clipboard_;
    running_.push_back(app);
    return std::make_shared<ApplicationObject>(app);
}

bool WordProcessorServers::idle() {
    bool allShown = true;
    for (const std::shared_ptr<ApplicationState>& app : running_) {
        if (app->quit || !app->visible) continue;
        for (const std::shared_ptr<DocumentState>& doc : app->documents) {
            if (doc->shown) continue;
            doc->shown = true;
            if (!viewer_.show(doc->document)) allShown = false;
        }
    }
    running_.clear();
    return allShown;
}

}  // namespace orv
