// Keeping a window's frame, title bar included, on the screen.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace orv {

// Where a window of geometry `window` (its client area) with a frame of
// `frame` goes so that the whole frame lies within `available`: moved as
// little as it can be, and made lower (not below `minimumHeight`) when the
// frame is taller than the area. A frame that already fits gives `window`
// back unchanged.
QRect placedWithin(const QRect& window, const QMargins& frame, const QRect& available,
                   int minimumHeight);

// Watches `window` for a few seconds after it is shown and keeps its frame
// on the screen: the window manager frames and places a window some moments
// after it shows (a busy one within seconds), and may place it with its
// title bar above the screen's top. Call after each show; a window its
// program placed itself is left where it is, as is one on a desktop that
// does not let programs place their windows.
void keepFrameOnScreen(QWidget& window);

}  // namespace orv
