// Where a window goes so that its frame, title bar included, is on the
// screen: a table of windows a window manager placed, on a 1024x600 screen
// whose top 30 pixels a panel takes.
#include "widgets/frame_on_screen.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

const QRect kAvailable(0, 30, 1024, 570);
const QMargins kFrame(1, 24, 1, 1);  // left, title bar, right, bottom

struct Placement {
    const char* what;
    QRect window;
    int minimumHeight;
    QRect placed;
};

TEST(FrameOnScreen, TheWholeFrameIsMovedOrShrunkIntoTheAvailableArea) {
    const Placement cases[] = {
        {"already inside", {100, 60, 793, 500}, 200, {100, 60, 793, 500}},
        {"frame touching every edge", {1, 54, 1022, 545}, 200, {1, 54, 1022, 545}},
        {"title bar under the panel", {105, 40, 793, 500}, 200, {105, 54, 793, 500}},
        {"title bar above the screen", {105, 4, 793, 500}, 200, {105, 54, 793, 500}},
        {"bottom below the screen", {105, 120, 793, 500}, 200, {105, 99, 793, 500}},
        {"left edge out", {-50, 60, 793, 500}, 200, {1, 60, 793, 500}},
        {"right edge out", {400, 60, 793, 500}, 200, {230, 60, 793, 500}},
        {"taller than the area: made lower", {105, 0, 793, 560}, 200, {105, 54, 793, 545}},
        {"never below its minimum", {105, 0, 793, 700}, 600, {105, 54, 793, 600}},
        {"wider than the area: its left edge shows", {-5, 60, 1100, 500}, 200, {1, 60, 1100, 500}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placedWithin(c.window, kFrame, kAvailable, c.minimumHeight), c.placed);
    }
}

TEST(FrameOnScreen, AWindowWithoutAFrameIsKeptOnTheScreenItself) {
    EXPECT_EQ(placedWithin({-10, -10, 300, 200}, QMargins(), kAvailable, 100),
              QRect(0, 30, 300, 200));
}

}  // namespace
}  // namespace orv::test
