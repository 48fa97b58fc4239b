// Clipboard watching (check box 1035) and the replacement hotkey: every text
// that arrives on the clipboard is loaded into the input box and converted;
// after the hotkey, the text selected in another program is taken out of it
// (its copy key, or the selection itself where a copy key could interrupt),
// converted, and pasted back over the selection with the program's paste
// key. Once the program has taken the pasted text, what the user had on the
// clipboard before is put back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/text_codec.h"
#include "main/result_stream.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/selection_reader.h"
#include "platform/desktop/window_finder.h"

namespace orv {

class ConverterCore;
class MainDialog;

struct ReplacementServices {
    Clipboard* clipboard = nullptr;  // null: no clipboard watching
    KeySimulator* keys = nullptr;
    WindowFinder* windows = nullptr;
    // Null: the selection of a program without safe keys is not read.
    SelectionReader* selection = nullptr;
};

// How the replacement takes a window's selection and gives the result back.
enum class PasteKeys {
    // An unknown program: its selection (PRIMARY) is read and converted in
    // the dialog; no key is sent to it.
    none,
    // Ctrl+C, Ctrl+V: editors, browsers, office programs.
    control,
    // Ctrl+Shift+C, Ctrl+Shift+V: terminals where these copy and paste.
    controlShift,
    // The xterm family, where Ctrl+Shift+C is an interrupt: the selection
    // (PRIMARY) is read, the result offered as the selection and pasted
    // with Shift+Insert.
    primary,
};

// By the window's class names, compared without regard to case.
PasteKeys pasteKeysFor(const std::vector<std::string>& classNames);

class ClipboardWatch final : public QObject {
    Q_OBJECT
  public:
    // The services must outlive the watch.
    ClipboardWatch(MainDialog& dialog, ConverterCore& core, ReplacementServices services);
    ~ClipboardWatch() override;

    // Starts watching: the text on the clipboard now is loaded and
    // converted at once (and pasted nowhere).
    void start();
    // Stops watching; a paste-back waiting for its text is forgotten.
    void stop();
    bool watching() const { return watching_; }

    // The replacement hotkey was pressed: the window under the pointer is
    // asked to copy its selection. `captureOnly`: the copied text is only
    // loaded into the input box.
    void hotkeyPressed(bool captureOnly);

    // What the next clipboard text is for.
    std::optional<ForeignWindowId> targetWindow() const;
    bool captureOnly() const { return captureOnly_; }
    bool acceptsClipboardChange() const { return acceptClipboardChange_; }
    // A long clipboard text is being converted on another thread.
    bool converting() const { return runner_.running(); }
    // A pasted text is still offered; the user's clipboard comes back once
    // the window has taken it.
    bool restorePending() const { return offerTimer_.isActive(); }

    // How long a window has to put its copied text on the clipboard.
    static constexpr int kCopyWaitMs = 3000;
    // After the last request for the pasted text, with the window holding
    // the focus again, this long passes before the clipboard is put back
    // (a terminal that asks before pasting a line end asks again later).
    static constexpr int kTakenQuietMs = 500;
    // The pasted text is never offered longer than this.
    static constexpr int kOfferLimitMs = 30000;

  Q_SIGNALS:
    // A clipboard text was loaded and, unless captureOnly, converted; the
    // paste-back, if any, has been sent.
    void clipboardTextHandled();

  private:
    struct Target {
        ForeignWindowId id = 0;
        PasteKeys keys = PasteKeys::control;
    };

    void clipboardChanged();
    // Loads a text taken from the clipboard or a selection; `asked`: the
    // hotkey asked for it.
    void takeIn(const std::string& text, bool asked);
    void convertAndPasteBack();
    void checkOffer();
    // Puts the user's clipboard back now if the pasted text is still there.
    void endOffer();
    void startBackground(GbkText input, std::uint32_t flags);
    void pumpBackground(BackgroundConversion& conversion, BackgroundConversion::Ready ready);
    // Pastes `result` back; with `showInBoxes` the dialog's boxes show it too.
    void finishConversion(const GbkText& converted, QString result, std::uint32_t flags,
                          bool showInBoxes = true);
    void pasteBack(const QString& result);
    bool isOwnWindow(const ForeignWindow& window) const;
    void forgetTarget();

    MainDialog& dialog_;
    ConverterCore& core_;
    ReplacementServices services_;

    bool watching_ = false;
    std::optional<Target> target_;
    bool captureOnly_ = false;
    bool acceptClipboardChange_ = true;
    bool handling_ = false;  // a notification is being handled
    bool changedAgain_ = false;
    // Watching for one copied text while the check box is off (a command).
    bool watchingOnce_ = false;
    // The last text taken in or put on the clipboard: the same text
    // announced again is no new input.
    std::optional<std::string> lastText_;
    // The line end the selection ended with, given back after the result.
    QString selectionLineEnd_;
    // The line end cut from the text being converted, for its result.
    QString resultLineEnd_;

    // The pasted text on offer.
    struct Offer {
        ForeignWindowId window = 0;
        bool restoreClipboard = false;
        int requests = 0;
        qint64 quietSince = 0;
        qint64 started = 0;
    };
    Offer offer_;
    QTimer offerTimer_;
    QTimer copyWait_;  // the copied text is late

    // The dialog's count of conversions when the long one started: a
    // conversion the user asks for meanwhile (an option clicked) shows the
    // box's text in the newer way, and this result only goes back to the
    // other program.
    std::uint64_t dialogConversionsAtStart_ = 0;
    QString backgroundText_;
    ConversionRunner runner_{
        [this](BackgroundConversion& conversion, BackgroundConversion::Ready ready) {
            pumpBackground(conversion, std::move(ready));
        }};
};

}  // namespace orv
