#include "export/word_export.h"

#include <cmath>
#include <limits>

#include "export/html_clipboard.h"

namespace orv {

namespace {

// Dispatch identifiers of the Word object model the exports call.
namespace id {
constexpr DispatchId text = 0;
constexpr DispatchId visible = 23;
constexpr DispatchId documents = 6;
constexpr DispatchId selection = 5;
constexpr DispatchId font = 5;
constexpr DispatchId fields = 64;
constexpr DispatchId range = 400;
constexpr DispatchId quitOrClose = 1105;
constexpr DispatchId add = 14;
constexpr DispatchId documentFlag = 448;
constexpr DispatchId saveAs = 376;
constexpr DispatchId paste = 121;
constexpr DispatchId deleteKey = 127;
constexpr DispatchId homeKey = 504;
constexpr DispatchId endKey = 505;
constexpr DispatchId typeText = 507;
constexpr DispatchId typeParagraph = 512;
constexpr DispatchId typeBackspace = 513;
constexpr DispatchId wholeStory = 524;
constexpr DispatchId fontSize = 141;
constexpr DispatchId fontName = 142;
constexpr DispatchId toggleShowCodes = 100;
constexpr DispatchId addField = 105;
}  // namespace id

constexpr std::int32_t kUnitLine = 5;
constexpr std::int32_t kUnitStory = 6;
constexpr std::size_t kPieceSize = 50000;

// Early-bound calls by dispatch identifier. A call on no object fails and
// changes nothing, so a walk goes on past a failed call.
struct Word {
    static AutomationStatus invoke(const std::shared_ptr<AutomationObject>& object, DispatchId id,
                                   InvokeKind kind, std::initializer_list<Variant> args,
                                   Variant* result = nullptr) {
        if (!object) return AutomationStatus::failed;
        Variant out;
        const AutomationStatus status =
            object->invoke(id, kind, std::span<const Variant>(args.begin(), args.size()), out);
        if (result) *result = std::move(out);
        return status;
    }
    static AutomationStatus call(const std::shared_ptr<AutomationObject>& object, DispatchId id,
                                 std::initializer_list<Variant> args = {}) {
        return invoke(object, id, InvokeKind::method, args);
    }
    static std::shared_ptr<AutomationObject> get(const std::shared_ptr<AutomationObject>& object,
                                                 DispatchId id) {
        Variant out;
        if (invoke(object, id, InvokeKind::propertyGet, {}, &out) != AutomationStatus::ok)
            return nullptr;
        return out.objectValue();
    }
    static std::shared_ptr<AutomationObject> callForObject(
        const std::shared_ptr<AutomationObject>& object, DispatchId id,
        std::initializer_list<Variant> args) {
        Variant out;
        if (invoke(object, id, InvokeKind::method, args, &out) != AutomationStatus::ok)
            return nullptr;
        return out.objectValue();
    }
    static AutomationStatus put(const std::shared_ptr<AutomationObject>& object, DispatchId id,
                                Variant value) {
        return invoke(object, id, InvokeKind::propertyPut, {std::move(value)});
    }
};

Variant text(std::string_view gbk, const Placeholders& placeholders) {
    return Variant::text(gbkToUtf8(gbk, placeholders));
}

// The lower line's style: the hanzi style under readings, else the
// reading style.
struct BaseStyle {
    std::string font;  // GBK
    float size;
};

BaseStyle baseStyle(StackedLayout layout, const ExportOptions& given) {
    const ExportOptions o = usableExportOptions(given);
    return layout == StackedLayout::readingAbove ? BaseStyle{o.fontNameHz, o.fontSizeHz}
                                                 : BaseStyle{o.fontNamePy, o.fontSizePy};
}

// The application started as both Word exports start it, with its
// selection in the new document.
struct WordSession {
    std::shared_ptr<AutomationObject> app, document, selection;
};

std::optional<WordSession> startWord(AutomationServers& servers) {
    WordSession s;
    s.app = servers.create("Word.Application");
    if (!s.app) return std::nullopt;
    Word::put(s.app, id::visible, Variant::boolean(true));
    const auto documents = Word::get(s.app, id::documents);
    s.document = Word::callForObject(
        documents, id::add,
        {Variant::missing(), Variant::missing(), Variant::missing(), Variant::boolean(true)});
    // What this flag means to the word processor does not matter here; a
    // word processor that refuses it is no reason to stop.
    Word::put(s.document, id::documentFlag, Variant::boolean(true));
    s.selection = Word::get(s.app, id::selection);
    return s;
}

void applyBaseStyle(const std::shared_ptr<AutomationObject>& selection, StackedLayout layout,
                    const ExportOptions& options) {
    const BaseStyle style = baseStyle(layout, options);
    const auto font = Word::get(selection, id::font);
    Word::put(font, id::fontName, Variant::text(gbkToUtf8(style.font)));
    Word::put(font, id::fontSize, Variant::real32(style.size));
    if (font) Word::put(selection, id::font, Variant::object(font));
}

// The field code's font: a double quote would end the quoted name early.
std::string quotedFontName(std::string_view gbk) {
    std::string out;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c >= 0x80 && i + 1 < gbk.size()) {
            out.append(gbk.substr(i, 2));
            ++i;
        } else if (c != '"') {
            out += gbk[i];
        }
    }
    return out;
}

// The walk's pieces typed into a document through `Typist`.
template <class Typist>
class FieldWalk final : public RubyWalkVisitor {
  public:
    FieldWalk(Typist& typist, StackedLayout layout, const ExportOptions& options,
              const Placeholders& placeholders)
        : typist_(typist), layout_(layout), options_(options), placeholders_(placeholders) {}

    void character(char c) override { typist_.type(Variant::text(std::string(1, c))); }
    void sameText(std::string_view t) override { typist_.type(text(t, placeholders_)); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        typist_.field(text(phoneticFieldCode(hanzi, reading, layout_, options_), placeholders_));
        if (options_.addSpace) typist_.type(Variant::text(" "));
    }
    void pairEnd() override { typist_.paragraph(); }

  private:
    Typist& typist_;
    StackedLayout layout_;
    const ExportOptions& options_;
    const Placeholders& placeholders_;
};

// Typing into Word by dispatch identifiers.
struct WordTypist {
    std::shared_ptr<AutomationObject> selection, fields;

    void type(Variant t) { Word::call(selection, id::typeText, {std::move(t)}); }
    void paragraph() { Word::call(selection, id::typeParagraph); }
    // An empty field is added where the cursor stands, which leaves the
    // cursor in its code between two blanks: both go, the code is typed,
    // and the cursor leaves the field for the end of the line.
    void field(Variant code) {
        const auto range = Word::get(selection, id::range);
        Word::call(fields, id::addField,
                   {Variant::object(range), Variant::missing(), Variant::missing(),
                    Variant::boolean(false)});
        Word::call(selection, id::deleteKey, {Variant::int32(1), Variant::int32(1)});
        Word::call(selection, id::typeBackspace);
        Word::call(selection, id::typeText, {std::move(code)});
        Word::call(selection, id::endKey, {Variant::int32(kUnitLine), Variant::missing()});
    }
};

// Typing into WPS by member names; a name that does not resolve or a call
// that fails is passed over.
struct WpsTypist {
    std::shared_ptr<AutomationObject> selection, fields;

    void type(Variant t) {
        const late_bound::Outcome range = late_bound::get(selection.get(), "Range");
        late_bound::put(range.value.objectValue().get(), "Text", t);
        late_bound::call(selection.get(), "EndKey");
    }
    void paragraph() { late_bound::call(selection.get(), "TypeParagraph"); }
    void field(Variant code) {
        const late_bound::Outcome range = late_bound::get(selection.get(), "Range");
        const Variant where[] = {range.value};
        const late_bound::Outcome field = late_bound::call(fields.get(), "Add", where);
        const late_bound::Outcome codeRange =
            late_bound::get(field.value.objectValue().get(), "Code");
        late_bound::put(codeRange.value.objectValue().get(), "Text", code);
        late_bound::call(selection.get(), "EndKey");
    }
};

}  // namespace

std::string phoneticFieldCode(std::string_view hanzi, std::string_view reading,
                              StackedLayout layout, const ExportOptions& given) {
    const ExportOptions options = usableExportOptions(given);
    const bool readingAbove = layout == StackedLayout::readingAbove;
    const std::string hanziSize = pointSizeText(options.fontSizeHz);
    const std::string readingSize = pointSizeText(options.fontSizePy);
    std::string code = "EQ \\* jc" + std::to_string(options.alignMode) + " \\* \"Font:";
    code += quotedFontName(readingAbove ? options.fontNamePy : options.fontNameHz);
    code += "\" \\* hps" + (readingAbove ? readingSize : hanziSize);
    code += "\\o(\\s\\up " + (readingAbove ? hanziSize : readingSize) + "(";
    code += readingAbove ? reading : hanzi;
    code += "),";
    code += readingAbove ? hanzi : reading;
    code += ")";
    return code;
}

namespace {

// Where each piece of `body` begins; the last one runs to the end.
std::vector<std::size_t> pieceStarts(std::string_view body) {
    std::vector<std::size_t> starts{0};
    for (;;) {
        const std::size_t start = starts.back();
        const std::size_t hit =
            start + kPieceSize <= body.size() ? body.find("<ru", start + kPieceSize) : body.npos;
        if (hit == body.npos) return starts;
        starts.push_back(hit);
    }
}

std::string piece(std::string_view body, const std::vector<std::size_t>& starts, std::size_t i) {
    std::string text = i == 0 ? std::string() : "<p class=\"orvalis\">\n";
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : body.size();
    text.append(body.substr(starts[i], end - starts[i]));
    return text;
}

}  // namespace

std::vector<std::string> pastePieces(std::string_view body) {
    const std::vector<std::size_t> starts = pieceStarts(body);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < starts.size(); ++i)
        pieces.push_back(piece(body, starts, i));
    return pieces;
}

WordExportOutcome fastWordExport(const GbkText& result, StackedLayout layout,
                                 const ExportOptions& options, const std::string& pathUtf8,
                                 AutomationServers& servers, HtmlClipboard& clipboard) {
    const RubyPage page = makeRubyPage(result.bytes, layout, options);
    WordExportOutcome outcome = WordExportOutcome::done;
    {
        const std::optional<WordSession> word = startWord(servers);
        if (!word) return WordExportOutcome::noWordProcessor;
        const std::vector<std::size_t> starts = pieceStarts(page.body);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            clipboard.place(htmlClipboardDocument(piece(page.body, starts, i), page.style,
                                                  result.placeholders));
            Word::call(word->selection, id::paste);
        }
        Word::call(word->selection, id::wholeStory);
        applyBaseStyle(word->selection, layout, options);
        Word::call(word->selection, id::homeKey, {Variant::int32(kUnitStory), Variant::missing()});
        clipboard.clear();

        const Variant no = Variant::boolean(false);
        const Variant missing = Variant::missing();
        const AutomationStatus saved =
            Word::call(word->document, id::saveAs,
                       {Variant::text(pathUtf8), Variant::int32(0), no, Variant::text(""),
                        Variant::boolean(true), Variant::text(""), no, no, no, no, no, missing,
                        missing, missing, missing, missing});
        if (saved != AutomationStatus::ok) outcome = WordExportOutcome::failed;
        Word::call(word->document, id::quitOrClose, {no, missing, no});
        Word::call(word->app, id::quitOrClose, {no, Variant::boolean(true), no});
    }
    servers.idle();
    return outcome;
}

WordExportOutcome fieldWordExport(const GbkText& result, StackedLayout layout,
                                  const ExportOptions& options, AutomationServers& servers) {
    {
        const std::optional<WordSession> word = startWord(servers);
        if (!word) return WordExportOutcome::noWordProcessor;
        if (!word->selection) return WordExportOutcome::failed;
        Word::put(word->selection, id::text, Variant::text(" "));
        applyBaseStyle(word->selection, layout, options);
        Word::call(word->selection, id::endKey, {Variant::int32(kUnitLine), Variant::missing()});
        WordTypist typist{word->selection, Word::get(word->selection, id::fields)};
        FieldWalk<WordTypist> walk(typist, layout, options, result.placeholders);
        walkRubyPairs(result.bytes, layout, walk);
        Word::call(word->selection, id::wholeStory);
        Word::call(typist.fields, id::toggleShowCodes);
        Word::call(word->selection, id::homeKey, {Variant::int32(kUnitStory), Variant::missing()});
    }
    return servers.idle() ? WordExportOutcome::done : WordExportOutcome::failed;
}

WpsExporter::~WpsExporter() {
    quit();
}

void WpsExporter::quit() {
    if (!app_) return;
    const Variant no[] = {Variant::boolean(false), Variant::boolean(false),
                          Variant::boolean(false)};
    late_bound::call(app_.get(), "Quit", no);
    app_.reset();
}

WordExportOutcome WpsExporter::run(const GbkText& result, StackedLayout layout,
                                   const ExportOptions& options) {
    if (!servers_.hasClass("wps.application")) return WordExportOutcome::noWordProcessor;
    quit();
    app_ = servers_.create("wps.application");
    if (!app_) return WordExportOutcome::noWordProcessor;
    {
        late_bound::put(app_.get(), "Visible", Variant::boolean(true));
        const late_bound::Outcome documents = late_bound::get(app_.get(), "Documents");
        late_bound::call(documents.value.objectValue().get(), "Add");
        const late_bound::Outcome selection = late_bound::get(app_.get(), "Selection");
        AutomationObject* sel = selection.value.objectValue().get();
        const late_bound::Outcome font = late_bound::get(sel, "Font");
        late_bound::put(font.value.objectValue().get(), "Name",
                        Variant::text(gbkToUtf8(options.fontNameHz)));
        // The size is whole points here: 10.5 becomes 10.
        const float size = usableExportOptions(options).fontSizeHz;
        const std::int32_t whole =
            std::isfinite(size) && std::fabs(size) < 2e9f ? static_cast<std::int32_t>(size) : 0;
        late_bound::put(font.value.objectValue().get(), "Size", Variant::int32(whole));
        WpsTypist typist{selection.value.objectValue(),
                         late_bound::get(sel, "Fields").value.objectValue()};
        FieldWalk<WpsTypist> walk(typist, layout, options, result.placeholders);
        walkRubyPairs(result.bytes, layout, walk);
    }
    return servers_.idle() ? WordExportOutcome::done : WordExportOutcome::failed;
}

}  // namespace orv
