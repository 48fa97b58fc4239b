#include "desktop/desktop_capture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "main/main_dialog.h"
#include "widgets/box_text.h"
#include "widgets/settings_colour.h"

namespace orv {

namespace {

// How often the Ctrl key and the pointer are looked at while capture runs.
constexpr int kPollMs = 40;
// The window goes when the pointer moves this far from where it was shown.
constexpr int kLeaveDistance = 48;

}  // namespace

ReadingWindow::ReadingWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("ReadingWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setMargin(4);
    setTextFormat(Qt::PlainText);
}

void ReadingWindow::setLook(const CaptureLook& look) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(look.backColour));
    palette.setColor(QPalette::WindowText, toQColor(look.textColour));
    setPalette(palette);
    setFont(MainDialog::displayFont(look.fontPixels));
    if (isVisible()) fitToScreen(pointer_);
}

QRect ReadingWindow::screenArea(const QPoint& pointer) {
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void ReadingWindow::fitToScreen(const QPoint& pointer) {
    // One line while it fits; else as wide as the screen, wrapped between
    // words and characters (a window's adjustSize() would stop at two
    // thirds of the screen and cut the text).
    const QRect area = screenArea(pointer);
    const int widest = std::max(64, area.width() - 2 * kScreenMargin);
    setWordWrap(false);
    QSize size = sizeHint();
    if (size.width() > widest) {
        setWordWrap(true);
        size = QSize(widest, heightForWidth(widest));
    }
    resize(size.boundedTo(QSize(widest, area.height())));
}

void ReadingWindow::showReading(const QString& reading, const QPoint& pointer) {
    pointer_ = pointer;
    setText(reading);
    fitToScreen(pointer);
    QPoint at = pointer + QPoint(12, 18);
    {
        const QRect area = screenArea(pointer);
        if (at.x() + width() > area.right()) at.setX(std::max(area.left(), area.right() - width()));
        // Above the pointer when there is no room below it.
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), pointer.y() - height() - 8));
    }
    move(at);
    show();
    raise();
}

DesktopCapture::DesktopCapture(CaptureReceiver& receiver, GlobalHotkey& hotkey, KeySimulator& keys,
                               SelectionReader& selection)
    : receiver_(receiver), hotkey_(hotkey), keys_(keys), selection_(selection) {
    hotkey_.onPressed([this] { receiver_.onReplaceHotkey(false); });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &DesktopCapture::poll);
    shownOnce_.setSingleShot(true);
    shownOnce_.setInterval(kShownOnceMs);
    connect(&shownOnce_, &QTimer::timeout, this, [this] {
        if (!capturing_)
            window_.reset();
        else if (window_)
            window_->hide();
    });
}

DesktopCapture::~DesktopCapture() {
    hotkey_.onPressed({});
    hotkey_.setEnabled(false);
}

void DesktopCapture::startCapture(const CaptureLook& look) {
    look_ = look;
    if (!window_) window_ = std::make_unique<ReadingWindow>();
    window_->setLook(look_);
    capturing_ = true;
    controlWasHeld_ = keys_.isHeld(SimulatedKey::control);
    poll_.start();
}

void DesktopCapture::stopCapture() {
    if (!capturing_) return;
    capturing_ = false;
    poll_.stop();
    window_.reset();
}

void DesktopCapture::setColours(std::uint32_t backColour, std::uint32_t textColour) {
    look_.backColour = backColour;
    look_.textColour = textColour;
    if (window_) window_->setLook(look_);
}

void DesktopCapture::setFontSize(int pixels) {
    look_.fontPixels = pixels;
    if (window_) window_->setLook(look_);
}

bool DesktopCapture::setHotkey(const Hotkey& hotkey) {
    return hotkey_.setKey(hotkey);
}

bool DesktopCapture::setHotkeyOn(bool on) {
    return hotkey_.setEnabled(on);
}

void DesktopCapture::poll() {
    const bool held = keys_.isHeld(SimulatedKey::control);
    const bool pressed = held && !controlWasHeld_;
    controlWasHeld_ = held;
    if (pressed && showSelectionReading()) return;
    if (window_ && window_->isVisible() &&
        (QCursor::pos() - window_->shownAt()).manhattanLength() > kLeaveDistance)
        window_->hide();
}

bool DesktopCapture::showReadingOnce(const CaptureLook& look) {
    if (!capturing_) {
        look_ = look;
        if (!window_) window_ = std::make_unique<ReadingWindow>();
        window_->setLook(look_);
    }
    if (!showReading()) {
        if (!capturing_) window_.reset();
        return false;
    }
    shownOnce_.start();
    return true;
}

bool DesktopCapture::showSelectionReading() {
    if (!capturing_) return false;
    return showReading();
}

bool DesktopCapture::showReading() {
    if (!window_) return false;
    std::optional<std::string> selected = selection_.selectedText();
    if (!selected) return false;
    QString text =
        QString::fromUtf8(selected->data(), static_cast<qsizetype>(selected->size())).simplified();
    if (text.isEmpty()) return false;
    if (text.size() > kSelectionCharacters) {
        qsizetype cut = kSelectionCharacters;
        if (text.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
        text.truncate(cut);
    }
    const GbkText word = engineTextFromBox(text);
    std::vector<char> buffer(kReadingBuffer, '\0');
    receiver_.onCaptureWord(word.bytes, buffer);
    const QString reading = boxTextFromEngine(std::string_view(buffer.data()), word.placeholders);
    if (reading.isEmpty()) return false;
    window_->showReading(reading, QCursor::pos());
    return true;
}

}  // namespace orv
