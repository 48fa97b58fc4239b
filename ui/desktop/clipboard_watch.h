// Clipboard watching (check box 1035) and the replacement hotkey: every text
// that arrives on the clipboard is loaded into the input box and converted;
// after the hotkey, the text selected in another program is copied out of
// it with a simulated Ctrl+C, converted, and pasted back over the selection
// with a simulated Ctrl+V. A second after a paste-back the clipboard is
// emptied again.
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
#include "platform/desktop/window_finder.h"

namespace orv {

class ConverterCore;
class MainDialog;

struct ReplacementServices {
    Clipboard* clipboard = nullptr;  // null: no clipboard watching
    KeySimulator* keys = nullptr;
    WindowFinder* windows = nullptr;
};

// How a window takes the copy and paste keys.
enum class PasteKeys { none, control, controlShift };

// By the window's class names, compared without regard to case: the
// classes of text fields, editors, browsers and terminals of both the
// Windows programs and the common Linux ones. Terminals take Ctrl+Shift+C
// and Ctrl+Shift+V; a window of another class takes none.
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
    bool clearPending() const { return clearTimer_.isActive(); }

    // How long a window has to put its copied text on the clipboard.
    static constexpr int kCopyWaitMs = 3000;
    // The delay of the clipboard's emptying after a paste-back.
    static constexpr int kClearDelayMs = 1000;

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
    void convertAndPasteBack();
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

    QTimer clearTimer_;  // timer 2
    QTimer copyWait_;    // the copied text is late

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
