// Whatever a client asks of the in-memory word processor, in whatever order,
// with ranges kept across later edits and any bytes pasted as HTML: it never
// reads or writes outside its document, and the document can always be
// written out. The exports of a result text (any bytes) drive it the same
// way, and a pasted page of any bytes is read without reading outside it.
//
// Each input byte picks a call; the bytes after it give its arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/word_export.h"
#include "fuzz_input.h"
#include "platform/word_processor.h"
#include "temp_dir.h"

namespace {

class Keep final : public orv::DocumentViewer {
  public:
    bool show(const orv::Document& d) override {
        xml = orv::documentXml(d);
        return !d.paragraphs.empty();
    }
    std::string xml;
};

// Texts of at most four bytes: the calls' order, not their texts, is what
// this target tries out.
struct Input : orv::fuzz::Input {
    using orv::fuzz::Input::Input;
    std::string text() { return std::string(orv::fuzz::Input::text(4)); }
    std::string rest() { return std::string(orv::fuzz::Input::rest()); }
};

using orv::InvokeKind;
using orv::Variant;
using Obj = std::shared_ptr<orv::AutomationObject>;

Variant call(const Obj& o, orv::DispatchId id, InvokeKind kind, std::vector<Variant> args = {}) {
    Variant out;
    if (o) o->invoke(id, kind, args, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(std::string_view(reinterpret_cast<const char*>(data), size));
    orv::HtmlClipboard clipboard;
    Keep keep;
    orv::WordProcessorServers servers(clipboard, keep);
    const Obj app = servers.create("Word.Application");
    call(app, 23, InvokeKind::propertyPut, {Variant::boolean(true)});
    call(call(app, 6, InvokeKind::propertyGet).objectValue(), 14, InvokeKind::method);
    const Obj sel = call(app, 5, InvokeKind::propertyGet).objectValue();
    const Obj fields = call(sel, 64, InvokeKind::propertyGet).objectValue();
    std::vector<Obj> kept;  // ranges, fields and codes from earlier calls
    auto keptObject = [&](unsigned b) { return kept.empty() ? Obj() : kept[b % kept.size()]; };
    while (!in.empty()) {
        const unsigned op = in.byte() % 16;
        const auto n = static_cast<std::int32_t>(in.byte() % 4);
        switch (op) {
            case 0:
                call(sel, 507, InvokeKind::method, {Variant::text(in.text())});
                break;
            case 1:
                call(sel, 512, InvokeKind::method);
                break;
            case 2:
                call(sel, 513, InvokeKind::method);
                break;
            case 3:
                call(sel, 127, InvokeKind::method, {Variant::int32(1), Variant::int32(n)});
                break;
            case 4:
            case 5:
                call(sel, op == 4 ? 504 : 505, InvokeKind::method,
                     {Variant::int32(n % 2 ? 6 : 5), Variant::int32(n / 2)});
                break;
            case 6:
                call(sel, 524, InvokeKind::method);
                break;
            case 7:
                kept.push_back(call(sel, 400, InvokeKind::propertyGet).objectValue());
                break;
            case 8: {
                const Variant field =
                    call(fields, 105, InvokeKind::method, {Variant::object(keptObject(in.byte()))});
                kept.push_back(field.objectValue());
                kept.push_back(call(field.objectValue(), 1, InvokeKind::propertyGet).objectValue());
                break;
            }
            case 9:
                call(keptObject(in.byte()), 0, InvokeKind::propertyPut, {Variant::text(in.text())});
                break;
            case 10: {
                const Obj font = call(sel, 5, InvokeKind::propertyGet).objectValue();
                call(font, n % 2 ? 141 : 142, InvokeKind::propertyPut,
                     {n % 2 ? Variant::real32(static_cast<float>(in.byte()))
                            : Variant::text(in.text())});
                break;
            }
            case 11:
                call(sel, 0, InvokeKind::propertyPut, {Variant::text(in.text())});
                break;
            case 12:
                call(fields, 100, InvokeKind::method);
                break;
            case 13: {
                const std::string page = in.rest();
                (void)orv::pastedParagraphs(page);
                clipboard.place(page);
                call(sel, 121, InvokeKind::method);
                break;
            }
            case 14:
            case 15: {
                // A result exported through the word processor's own calls.
                static const orv::TempDir dir;
                orv::GbkText result;
                result.bytes = in.rest();
                const orv::StackedLayout layout =
                    n % 2 ? orv::StackedLayout::hanziAbove : orv::StackedLayout::readingAbove;
                orv::ExportOptions options;
                options.addSpace = n / 2;
                if (op == 14)
                    orv::fastWordExport(result, layout, options, (dir.path() / "out.docx").string(),
                                        servers, clipboard);
                else
                    orv::fieldWordExport(result, layout, options, servers);
                break;
            }
        }
    }
    if (!servers.idle()) __builtin_trap();
    return 0;
}
