// The hotkey through the GlobalShortcuts portal, as the program uses it:
// turned on with the clipboard watching, changed in the hotkey dialog (which
// binds the new key in the portal), and the portal's Activated signal
// reaching the replacement. Against a recording portal on a bus of the
// test's own.
#include <QDialog>
#include <QRadioButton>
#include <QTest>

#include "desktop/desktop_capture.h"
#include "dialog_fixture.h"
#include "dialogs/hotkey_dialog.h"
#include "doubles/recording_desktop.h"
#include "fake_portal.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

class ReplacementRequests final : public CaptureReceiver {
  public:
    long onCaptureWord(std::string_view, std::span<char> reading) override {
        if (!reading.empty()) reading[0] = '\0';
        return 0;
    }
    long onReplaceHotkey(bool captureOnly) override {
        requests.push_back(captureOnly);
        return 0;
    }
    std::vector<bool> requests;
};

QString boundTrigger(const PortalCall& bind) {
    return bind.arguments.value(1)
        .value<PortalShortcuts>()
        .value(0)
        .properties.value(u"preferred_trigger"_s)
        .toString();
}

using PortalHotkeyTest = DialogTest;

TEST_F(PortalHotkeyTest, TheDialogsKeyIsBoundAndActivationRequestsTheReplacement) {
    start("AcceKey=48\nCtrlKey=0");
    PortalBus bus;
    if (!bus.open(folder.path() / "bus.log")) GTEST_SKIP() << "needs dbus-daemon";
    FakePortal* portal = bus.startPortal();
    ASSERT_NE(portal, nullptr);
    std::unique_ptr<GlobalHotkey> hotkey = makePortalHotkey(bus.client(), u"替换"_s);
    ReplacementRequests receiver;
    RecordingKeySimulator keys;
    RecordingSelectionReader selection;
    DesktopCapture capture(receiver, *hotkey, keys, selection);
    dialog->setCaptureService(&capture);

    // What turning the clipboard watching on does.
    capture.setHotkey(Hotkey{keysym::digit0, hotkey_modifier::ctrl});
    ASSERT_TRUE(capture.setHotkeyOn(true));
    ASSERT_TRUE(waitFor([&] { return portal->calls(u"BindShortcuts"_s).size() == 1; }));
    EXPECT_EQ(boundTrigger(portal->calls(u"BindShortcuts"_s)[0]), u"CTRL+0"_s);

    std::unique_ptr<QDialog> d(makeHotkeyDialog(*dialog, *core));
    d->findChild<QRadioButton*>(u"control%1"_s.arg(hotkey_control::ctrlAlt))->click();
    QTest::keyClick(d->findChild<HotkeyEdit*>(u"control%1"_s.arg(hotkey_control::keyEdit)),
                    Qt::Key_F9);
    d->accept();
    ASSERT_TRUE(waitFor([&] { return portal->calls(u"BindShortcuts"_s).size() == 2; }));
    const PortalCall bind = portal->calls(u"BindShortcuts"_s)[1];
    EXPECT_EQ(boundTrigger(bind), u"CTRL+ALT+F9"_s);

    bus.activate(bind.arguments.value(0).value<QDBusObjectPath>().path(),
                 QString::fromLatin1(kReplaceShortcutId));
    EXPECT_EQ(receiver.requests, std::vector<bool>{false});
}

}  // namespace
}  // namespace orv::test
