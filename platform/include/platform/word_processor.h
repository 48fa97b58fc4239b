// A word processor of our own behind the automation interface: it edits a
// Document in memory and writes it as a .docx. Both programmatic names the
// exports ask for, "Word.Application" and "wps.application", reach it; the
// first through the dispatch identifiers of the Word object model, the
// second by member names (every member answers to its name as well).
//
//   Application  Visible 23 (get/put), Documents 6, Selection 5, Quit 1105
//   Documents    Add 14
//   Document     448 (a boolean, kept), SaveAs 376, Close 1105
//   Selection    Text 0, Font 5 (get/put), Fields 64, Range 400, Paste 121,
//                Delete 127, HomeKey 504, EndKey 505, TypeText 507,
//                TypeParagraph 512, TypeBackspace 513, WholeStory 524
//   Font         Size 141, Name 142
//   Fields       ToggleShowCodes 100, Add 105
//   Field        Code 1 (a Range over the field's code)
//   Range        Text 0
//
// Lines are not laid out, so a line ends where its paragraph ends (HomeKey
// and EndKey with the unit 5 move to the paragraph's start and end).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation.h"
#include "platform/word_document.h"

namespace orv {

// The clipboard the word processor pastes from: one document of the
// "HTML Format" at a time. It belongs to the client and the word processor
// alone; the desktop's clipboard is not touched.
class HtmlClipboard {
  public:
    void place(std::string document) { html_ = std::move(document); }
    const std::optional<std::string>& html() const { return html_; }
    void clear() { html_.reset(); }

  private:
    std::optional<std::string> html_;
};

// Where a visible application's open documents appear.
class DocumentViewer {
  public:
    virtual ~DocumentViewer() = default;
    // Shows `document`; false when it could not be shown.
    virtual bool show(const Document& document) = 0;
};

struct ApplicationState;

class WordProcessorServers final : public AutomationServers {
  public:
    // Both must outlive the servers and every object they create.
    WordProcessorServers(HtmlClipboard& clipboard, DocumentViewer& viewer);
    ~WordProcessorServers() override;

    bool hasClass(std::string_view progId) override;
    std::shared_ptr<AutomationObject> create(std::string_view progId) override;
    // Shows every open document of every visible application that has not
    // been shown yet. The applications then belong to the user: an object
    // the client still holds keeps working, but nothing is shown again.
    bool idle() override;

  private:
    HtmlClipboard& clipboard_;
    DocumentViewer& viewer_;
    std::vector<std::shared_ptr<ApplicationState>> running_;
};

// The paragraphs an "HTML Format" document pastes as: the fragment between
// its markers, read as HTML; text in the paragraph style of the head's
// ".orvalis" rule (else unstyled), ruby items as ruby runs with the
// "ruby" and "rt" rules (inheriting as CSS does), "<br>" and "<p>" as
// paragraph breaks. The first paragraph continues the one pasted into.
std::vector<Paragraph> pastedParagraphs(std::string_view htmlClipboardDocument);

}  // namespace orv
