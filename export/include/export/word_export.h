// The word-processor exports: a result of a stacked layout turned into a
// document in which every run of characters carries its reading, built
// through the automation interface.
//
// - Fast export ("Word.Application"): the ruby page pasted in pieces
//   through the HTML clipboard format, saved under the chosen name, the
//   word processor closed again.
// - Field export ("Word.Application"): the document typed unit by unit, a
//   phonetic-guide EQ field for every run of characters, left open and
//   unsaved in the visible word processor.
// - WPS export ("wps.application", late-bound by member names): the same
//   fields in a document left open; the application is kept until the
//   next WPS export or until the exporter goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/ruby_page.h"
#include "platform/automation.h"
#include "platform/text_codec.h"
#include "platform/word_processor.h"
#include "settings/app_settings.h"

namespace orv {

enum class WordExportOutcome {
    done,
    noWordProcessor,  // the application could not be created
    failed,           // no document could be made, saved or shown
};

// The field code of one run, GBK: "EQ \* jc%d \* "Font:%s" \* hps%s\o(\s\up
// %s(%s),%s)" with the upper line's text raised over the lower line's, in
// the upper line's font and size, raised by the lower line's size:
//   你 / ni3, reading above, 宋体, sizes 36 and 24, AlignMode 0
//   → EQ \* jc0 \* "Font:宋体" \* hps24\o(\s\up 36(ni3),你)
// (hps holds the size text as printed, not in half points.)
std::string phoneticFieldCode(std::string_view hanzi, std::string_view reading,
                              StackedLayout layout, const ExportOptions& options);

// The pieces a ruby body is pasted in: each at least 50000 bytes long and
// cut before a ruby item ("<ru"), the last one holding the rest. Every
// piece after the first is opened with "<p class="orvalis">\n" again.
std::vector<std::string> pastePieces(std::string_view body);

// Fast export into `pathUtf8`. The clipboard carries the pieces to the word
// processor and is left empty.
WordExportOutcome fastWordExport(const GbkText& result, StackedLayout layout,
                                 const ExportOptions& options, const std::string& pathUtf8,
                                 AutomationServers& servers, HtmlClipboard& clipboard);

// Field export: the document is left open in the word processor, which
// shows it at the servers' next idle turn (called here).
WordExportOutcome fieldWordExport(const GbkText& result, StackedLayout layout,
                                  const ExportOptions& options, AutomationServers& servers);

// The WPS export and the application it keeps. A second export quits the
// application of the first (its document unsaved) before it starts another;
// so does destroying the exporter.
class WpsExporter {
  public:
    explicit WpsExporter(AutomationServers& servers) : servers_(servers) {}
    ~WpsExporter();
    WpsExporter(const WpsExporter&) = delete;
    WpsExporter& operator=(const WpsExporter&) = delete;

    WordExportOutcome run(const GbkText& result, StackedLayout layout,
                          const ExportOptions& options);
    // Quit(false, false, false) on the application held, which is let go.
    void quit();
    bool holdsApplication() const { return app_ != nullptr; }

  private:
    AutomationServers& servers_;
    std::shared_ptr<AutomationObject> app_;
};

}  // namespace orv
