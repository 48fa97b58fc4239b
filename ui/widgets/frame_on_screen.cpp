#include "widgets/frame_on_screen.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/desktop/x11/window_frame.h"

namespace orv {

namespace {

// How often and how long the window is looked at after it shows, and how
// long its frame must have stayed on the screen to end the watch.
constexpr int kPollMs = 100;
constexpr int kPolls = 100;
constexpr int kSettledPolls = 10;

// The frame in logical pixels, as the window manager drew it, read from
// the X server: Qt takes its own copy once and keeps it, and a copy taken
// while the window manager was still building the frame stays wrong (a
// frame smaller than the window).
std::optional<QMargins> currentFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const std::optional<FrameExtents> extents = handle ? windowFrameExtents(*handle) : std::nullopt;
    if (!extents) return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(extents->left / ratio), qRound(extents->top / ratio),
                    qRound(extents->right / ratio), qRound(extents->bottom / ratio));
}

int clampedStart(int start, int length, int areaStart, int areaLength) {
    return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaLength - length));
}

// One look at the window; false once the watch is over.
bool lookAt(QWidget& window, int poll, int& settled) {
    const QScreen* screen = window.screen();
    if (!screen || !window.isVisible() ||
        (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const std::optional<QMargins> frame = currentFrame(window);
    const bool last = poll >= kPolls;
    // A window manager that never says what frame it drew: the window
    // itself is kept on the screen.
    if (!frame && !last) return true;
    const QRect available = screen->availableGeometry();
    const QRect placed = placedWithin(window.geometry(), frame.value_or(QMargins()), available,
                                      window.minimumHeight());
    if (placed == window.geometry()) return !last && ++settled < kSettledPolls;
    settled = 0;
    // The client area's own position: the window manager puts it exactly
    // there, whatever Qt believes the frame to be.
    window.setGeometry(placed);
    return !last;
}

}  // namespace

QRect placedWithin(const QRect& window, const QMargins& frame, const QRect& available,
                   int minimumHeight) {
    const int frameHeight = frame.top() + frame.bottom();
    const int height = window.height() + frameHeight > available.height()
                           ? std::max(minimumHeight, available.height() - frameHeight)
                           : window.height();
    const QRect outer = QRect(window.topLeft(), QSize(window.width(), height)).marginsAdded(frame);
    const QPoint at(clampedStart(outer.x(), outer.width(), available.x(), available.width()),
                    clampedStart(outer.y(), outer.height(), available.y(), available.height()));
    return QRect(at + QPoint(frame.left(), frame.top()), QSize(window.width(), height));
}

void keepFrameOnScreen(QWidget& window) {
    // Only on X11 do programs place their windows: Wayland compositors and
    // the platforms without a window manager place them themselves.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (window.testAttribute(Qt::WA_Moved)) return;
    const QString name = QStringLiteral("frameOnScreenWatch");
    delete window.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
    auto* timer = new QTimer(&window);
    timer->setObjectName(name);
    timer->setInterval(kPollMs);
    QPointer<QWidget> watched(&window);
    auto polls = std::make_shared<int>(0);
    auto settled = std::make_shared<int>(0);
    auto look = [=] {
        if (watched && lookAt(*watched, ++*polls, *settled)) return;
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, timer, look);
    timer->start();
    QTimer::singleShot(0, timer, look);
}

}  // namespace orv
