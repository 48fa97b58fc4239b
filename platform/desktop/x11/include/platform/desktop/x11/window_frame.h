// The frame a window manager drew around one of the program's windows.
#pragma once

#include <optional>

class QWindow;

namespace orv {

// The frame's width on each side, in device pixels.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The extents the window manager published for `window` (its
// _NET_FRAME_EXTENTS), read from the X server now rather than from Qt's
// copy, which can be taken while the frame is still being built and is then
// kept. Nothing while the window manager has not framed the window, when it
// publishes no extents, or off X11.
std::optional<FrameExtents> windowFrameExtents(const QWindow& window);

}  // namespace orv
