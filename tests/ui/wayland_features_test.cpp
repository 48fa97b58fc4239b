// Which desktop features a Wayland session's protocols allow, and what the
// dialog shows for each: a compositor's registry given as a list of globals,
// as GNOME, a wlroots compositor or a trimmed one would give it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>

#include "desktop/desktop_services.h"
#include "desktop/wayland_features.h"
#include "dialog_fixture.h"
#include "dialogs/hotkey_dialog.h"
#include "main/control_ids.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

const WaylandGlobal kSeat{"wl_seat", 7};
const WaylandGlobal kDataControl1{"zwlr_data_control_manager_v1", 1};
const WaylandGlobal kDataControl2{"zwlr_data_control_manager_v1", 2};
const WaylandGlobal kKeyboard{"zwp_virtual_keyboard_manager_v1", 1};
const WaylandGlobal kToplevels{"zwlr_foreign_toplevel_manager_v1", 3};

struct FeatureCase {
    const char* desktop;
    std::vector<WaylandGlobal> globals;
    bool clipboardWatch;
    // A word the clipboard check box's tooltip must hold.
    const char* clipboardTip;
    // A word the word-capture check box's tooltip must hold.
    const char* captureTip;
};

const FeatureCase kCases[] = {
    {"sway",
     {kSeat, kDataControl2, kKeyboard, kToplevels},
     true,
     "--replace-selection",
     "--show-reading"},
    {"GNOME: none of them", {kSeat}, false, "zwlr_data_control_manager_v1", "屏幕抓词不能用"},
    {"no seat",
     {kDataControl2, kKeyboard, kToplevels},
     false,
     "zwlr_data_control_manager_v1",
     "屏幕抓词不能用"},
    {"data-control 1: no selection",
     {kSeat, kDataControl1, kKeyboard, kToplevels},
     true,
     "--replace-selection",
     "屏幕抓词不能用"},
    {"no virtual keyboard",
     {kSeat, kDataControl2, kToplevels},
     true,
     "zwp_virtual_keyboard_manager_v1",
     "--show-reading"},
    {"no foreign toplevels",
     {kSeat, kDataControl2, kKeyboard},
     true,
     "zwlr_foreign_toplevel_manager_v1",
     "--show-reading"},
};

TEST(WaylandFeaturesTest, EachFeatureFollowsTheProtocolsItNeeds) {
    for (const FeatureCase& c : kCases) {
        SCOPED_TRACE(c.desktop);
        const WaylandFeatures features = waylandFeatures(capabilitiesOf(c.globals));
        EXPECT_EQ(features.clipboardWatch.enabled, c.clipboardWatch);
        EXPECT_TRUE(features.clipboardWatch.toolTip.contains(QString::fromUtf8(c.clipboardTip)))
            << features.clipboardWatch.toolTip.toStdString();
        EXPECT_FALSE(features.screenCapture.enabled);
        EXPECT_TRUE(features.screenCapture.toolTip.contains(QString::fromUtf8(c.captureTip)))
            << features.screenCapture.toolTip.toStdString();
        EXPECT_FALSE(features.hotkeyDialog.enabled);
        EXPECT_TRUE(features.hotkeyDialog.toolTip.contains(u"--replace-selection"_s));
    }
}

// Where the compositor lacks a protocol, the desktop's portal: KDE offers
// data-control and both portals, GNOME the portals only.
TEST(WaylandFeaturesTest, ThePortalsStandInForMissingProtocols) {
    struct Case {
        const char* desktop;
        std::vector<WaylandGlobal> globals;
        PortalFeatures portal;
        bool clipboardWatch;
        const char* clipboardTip;
        bool hotkeyDialog;
        const char* hotkeyTip;
    };
    const Case cases[] = {
        // No foreign toplevels: the keys have no known program to go to.
        {"KDE Plasma",
         {kSeat, kDataControl2},
         {true, true},
         true,
         "zwlr_foreign_toplevel_manager_v1",
         true,
         "GlobalShortcuts"},
        {"toplevels without a virtual keyboard",
         {kSeat, kDataControl2, kToplevels},
         {false, true},
         true,
         "RemoteDesktop",
         false,
         "--replace-selection"},
        // No clipboard: a hotkey would have nothing to act on.
        {"GNOME",
         {kSeat},
         {true, true},
         false,
         "zwlr_data_control_manager_v1",
         false,
         "--replace-selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        const WaylandFeatures features = waylandFeatures(capabilitiesOf(c.globals), c.portal);
        EXPECT_EQ(features.clipboardWatch.enabled, c.clipboardWatch);
        EXPECT_TRUE(features.clipboardWatch.toolTip.contains(QString::fromUtf8(c.clipboardTip)))
            << features.clipboardWatch.toolTip.toStdString();
        EXPECT_EQ(features.hotkeyDialog.enabled, c.hotkeyDialog);
        EXPECT_TRUE(features.hotkeyDialog.toolTip.contains(QString::fromUtf8(c.hotkeyTip)))
            << features.hotkeyDialog.toolTip.toStdString();
    }
}

using WaylandFeaturesDialogTest = DialogTest;

// A compositor without data-control: the clipboard check box goes off and
// says why, and the hotkey dialog is gone with its reason on its menu entry.
TEST_F(WaylandFeaturesDialogTest, AMissingProtocolDisablesItsCheckBoxWithItsReason) {
    start("Type=160");
    button(control::clipboardWatch)->setEnabled(true);
    button(control::clipboardWatch)->setChecked(true);
    applyWaylandFeatures(*dialog, waylandFeatures(capabilitiesOf({kSeat, kKeyboard})));
    for (int id : {control::clipboardWatch, control::screenCapture}) {
        EXPECT_FALSE(button(id)->isEnabled());
        EXPECT_FALSE(button(id)->isChecked());
    }
    EXPECT_TRUE(
        button(control::clipboardWatch)->toolTip().contains(u"zwlr_data_control_manager_v1"_s));
    QAction* hotkey = dialog->menuAction(command::hotkey);
    ASSERT_NE(hotkey, nullptr);
    dialog->contextMenu();
    EXPECT_FALSE(hotkey->isEnabled());
    EXPECT_TRUE(hotkey->toolTip().contains(u"--replace-selection"_s));
}

// A Wayland session whose compositor cannot be reached: both check boxes
// off, with the reason, and the dialog goes on without them.
TEST_F(WaylandFeaturesDialogTest, AnUnreachableCompositorLeavesBothCheckBoxesOffWithTheReason) {
    const QByteArray before = qgetenv("WAYLAND_DISPLAY");
    qputenv("WAYLAND_DISPLAY", (folder.path() / "no-compositor").string().c_str());
    start("Type=160");
    installDesktopServices(*dialog, *core);
    if (before.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", before);
    for (int id : {control::clipboardWatch, control::screenCapture}) {
        EXPECT_FALSE(button(id)->isEnabled());
        EXPECT_TRUE(button(id)->toolTip().contains(u"Wayland"_s))
            << button(id)->toolTip().toStdString();
    }
}

// With the GlobalShortcuts portal the hotkey dialog stays, its menu entry
// saying where the key goes.
TEST_F(WaylandFeaturesDialogTest, ThePortalKeepsTheHotkeyDialog) {
    start("Type=160");
    installHotkeyDialog(*dialog, *core);
    applyWaylandFeatures(*dialog, waylandFeatures(capabilitiesOf({kSeat, kDataControl2}),
                                                  PortalFeatures{true, true}));
    QAction* hotkey = dialog->menuAction(command::hotkey);
    ASSERT_NE(hotkey, nullptr);
    dialog->contextMenu();
    EXPECT_TRUE(hotkey->isEnabled());
    EXPECT_TRUE(hotkey->toolTip().contains(u"GlobalShortcuts"_s));
}

}  // namespace
}  // namespace orv::test
