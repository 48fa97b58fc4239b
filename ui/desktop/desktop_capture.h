// Word capture and the replacement hotkey on the Linux desktop. While
// capture runs, pressing Ctrl alone shows the reading of the text selected
// in any window (X11's PRIMARY selection stands in for the word under the
// mouse) in a floating window near the pointer, in the colours and font
// size of the settings. The replacement hotkey reaches the receiver's
// onReplaceHotkey.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <memory>

#include "platform/desktop/capture_service.h"
#include "platform/desktop/global_hotkey.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/selection_reader.h"

namespace orv {

// The floating window: never takes the focus, follows no window.
class ReadingWindow final : public QLabel {
    Q_OBJECT
  public:
    ReadingWindow();
    void setLook(const CaptureLook& look);
    // Shows `reading` with its top left corner near `pointer` (kept on the
    // screen).
    void showReading(const QString& reading, const QPoint& pointer);
    QPoint shownAt() const { return pointer_; }

  private:
    static constexpr int kScreenMargin = 8;
    static QRect screenArea(const QPoint& pointer);
    void fitToScreen(const QPoint& pointer);

    QPoint pointer_;
};

class DesktopCapture final : public QObject, public CaptureService {
    Q_OBJECT
  public:
    // The services and `receiver` must outlive this.
    DesktopCapture(CaptureReceiver& receiver, GlobalHotkey& hotkey, KeySimulator& keys,
                   SelectionReader& selection);
    ~DesktopCapture() override;

    void startCapture(const CaptureLook& look) override;
    void stopCapture() override;
    bool capturing() override { return capturing_; }
    void setColours(std::uint32_t backColour, std::uint32_t textColour) override;
    void setFontSize(int pixels) override;
    bool showReadingOnce(const CaptureLook& look) override;
    bool setHotkey(const Hotkey& hotkey) override;
    bool setHotkeyOn(bool on) override;

    // What a press of Ctrl does: the reading of the selection shown near
    // the pointer; false when there is no selected text.
    bool showSelectionReading();
    // Null while capture does not run.
    ReadingWindow* readingWindow() const { return window_.get(); }

    // The reading's buffer: a reading is cut to fit it, between characters.
    static constexpr std::size_t kReadingBuffer = 1024;
    // Selections longer than this many characters are read up to here.
    static constexpr int kSelectionCharacters = 200;

    // How long a reading shown once stays.
    static constexpr int kShownOnceMs = 5000;

  private:
    void poll();
    bool showReading();

    CaptureReceiver& receiver_;
    GlobalHotkey& hotkey_;
    KeySimulator& keys_;
    SelectionReader& selection_;
    CaptureLook look_;
    bool capturing_ = false;
    bool controlWasHeld_ = false;
    std::unique_ptr<ReadingWindow> window_;
    QTimer poll_;
    QTimer shownOnce_;
};

}  // namespace orv
