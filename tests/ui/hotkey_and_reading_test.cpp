// The hotkey dialog with its key edit, and word capture on the desktop: the
// reading of the selected text in a floating window when Ctrl is pressed,
// the replacement hotkey reaching the dialog.
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "desktop/clipboard_watch.h"
#include "desktop/desktop_capture.h"
#include "desktop/desktop_services.h"
#include "dialog_fixture.h"
#include "dialogs/hotkey_dialog.h"
#include "doubles/recording_desktop.h"
#include "main/control_ids.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/global_hotkey.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/selection_reader.h"
#include "platform/desktop/window_finder.h"
#include "settings/settings_writers.h"
#include "settings/stored_hotkey.h"
#include "widgets/box_text.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

struct NameCase {
    int code;  // as the settings file stores it
    QString name;
};

// A stored key shows its name in the dialog; the keys without one cannot
// be the hotkey.
TEST(HotkeyKeyNames, FollowTheTable) {
    const NameCase cases[] = {
        {0x30, u"0"_s},       {0x39, u"9"_s},      {0x41, u"A"_s},        {0x5A, u"Z"_s},
        {0x1B, u"Esc"_s},     {0x20, u"空格"_s},   {0x21, u"PageUp"_s},   {0x22, u"PageDown"_s},
        {0x23, u"End"_s},     {0x24, u"Home"_s},   {0x25, u"箭头左"_s},   {0x26, u"箭头上"_s},
        {0x27, u"箭头右"_s},  {0x28, u"箭头下"_s}, {0x2D, u"Insert"_s},   {0x2E, u"Delete"_s},
        {0x60, u"数字0"_s},   {0x69, u"数字9"_s},  {0x6A, u"*"_s},        {0x6C, u"*"_s},
        {0x6B, u"+"_s},       {0x6D, u"-"_s},      {0x6E, u"."_s},        {0x6F, u"/"_s},
        {0x70, u"F1"_s},      {0x87, u"F24"_s},    {0x90, u"Num Lock"_s}, {0xA0, u"L-Shift"_s},
        {0xA1, u"R-Shift"_s}, {0xA2, u"L-Ctrl"_s}, {0xA3, u"R-Ctrl"_s},   {0xBA, u";"_s},
        {0xBB, u"="_s},       {0xBC, u","_s},      {0xBD, u"-"_s},        {0xBE, u"."_s},
        {0xBF, u"/"_s},       {0xC0, u"`"_s},      {0xDE, u"`"_s},        {0xDB, u"["_s},
        {0xDC, u"\\"_s},      {0xDD, u"]"_s},      {0x11, QString()},     {0x10, QString()},
        {0x2F, QString()},    {0x40, QString()},   {0x88, QString()},     {0, QString()},
        {0x09, QString()},    {0x0D, QString()},   {0x2C, QString()},     {0x91, QString()},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(keyName(keysymOfVirtualKey(c.code)), c.name) << std::hex << c.code;
}

TEST_F(DialogTest, WithoutX11TheCheckBoxesAreDisabledAndSayWhy) {
    struct Case {
        const char* waylandDisplay;
        QString reason;
    };
    const Case cases[] = {{"wayland-1", u"Wayland"_s}, {nullptr, u"X11"_s}};
    const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        start();
        if (c.waylandDisplay)
            qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        else
            qunsetenv("WAYLAND_DISPLAY");
        installDesktopServices(*dialog, *core);
        for (int id : {control::screenCapture, control::clipboardWatch}) {
            EXPECT_FALSE(button(id)->isEnabled()) << id;
            EXPECT_TRUE(button(id)->toolTip().contains(c.reason))
                << button(id)->toolTip().toStdString();
        }
        EXPECT_TRUE(dialog->hasCommandHandler(command::hotkey));
    }
    if (saved.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", saved);
}

class HotkeyDialogTest : public DialogTest {
  protected:
    HotkeyEdit* edit(QDialog& d) {
        return d.findChild<HotkeyEdit*>(u"control%1"_s.arg(hotkey_control::keyEdit));
    }
    QRadioButton* radio(QDialog& d, int id) {
        return d.findChild<QRadioButton*>(u"control%1"_s.arg(id));
    }
};

TEST_F(HotkeyDialogTest, TheEditShowsTheLastKeyAndNothingTyped) {
    start("AcceKey=48\nCtrlKey=0");
    std::unique_ptr<QDialog> d(makeHotkeyDialog(*dialog, *core));
    HotkeyEdit* e = edit(*d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), u"0"_s);
    struct Press {
        Qt::Key qtKey;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t key;
        QString shown;
    };
    const Press presses[] = {
        {Qt::Key_A, Qt::NoModifier, 'a', u"A"_s},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1', u"1"_s},
        {Qt::Key_3, Qt::KeypadModifier, keysym::kp0 + 3, u"数字3"_s},
        {Qt::Key_F7, Qt::NoModifier, keysym::f1 + 6, u"F7"_s},
        {Qt::Key_Apostrophe, Qt::NoModifier, '\'', u"`"_s},
        {Qt::Key_Tab, Qt::NoModifier, keysym::tab, QString()},  // kept, not a move onwards
        {Qt::Key_Control, Qt::ControlModifier, keysym::none, QString()},
    };
    for (const Press& p : presses) {
        QTest::keyClick(e, p.qtKey, p.modifiers);
        EXPECT_EQ(e->key(), p.key) << p.qtKey;
        EXPECT_EQ(e->text(), p.shown) << p.qtKey;
    }
    QTest::keyClicks(e, u"xyz"_s);
    EXPECT_EQ(e->text(), u"Z"_s);  // the last key's name, never the typed text
}

TEST_F(HotkeyDialogTest, OkStoresBothAndHandsThemToTheCaptureService) {
    start("AcceKey=48\nCtrlKey=2");
    RecordingGlobalHotkey hotkey;
    RecordingKeySimulator keys;
    RecordingSelectionReader selection;
    DesktopCapture capture(dialog->captureReceiver(), hotkey, keys, selection);
    dialog->setCaptureService(&capture);
    std::unique_ptr<QDialog> d(makeHotkeyDialog(*dialog, *core));
    EXPECT_TRUE(radio(*d, hotkey_control::ctrlAlt)->isChecked());
    radio(*d, hotkey_control::altShift)->click();
    QTest::keyClick(edit(*d), Qt::Key_F9);
    d->accept();
    EXPECT_EQ(folder.dialogValue("AcceKey"), "120");
    EXPECT_EQ(folder.dialogValue("CtrlKey"), "3");
    EXPECT_EQ(hotkey.hotkey(),
              (Hotkey{keysym::f1 + 8, hotkey_modifier::alt | hotkey_modifier::shift}));

    // A modifier alone cannot be the hotkey; Cancel changes nothing.
    d.reset(makeHotkeyDialog(*dialog, *core));
    QTest::keyClick(edit(*d), Qt::Key_Shift, Qt::ShiftModifier);
    d->accept();
    EXPECT_EQ(folder.dialogValue("AcceKey"), "120");
    d.reset(makeHotkeyDialog(*dialog, *core));
    radio(*d, hotkey_control::ctrl)->click();
    QTest::keyClick(edit(*d), Qt::Key_K);
    d->reject();
    EXPECT_EQ(folder.dialogValue("AcceKey"), "120");
    EXPECT_EQ(folder.dialogValue("CtrlKey"), "3");
    dialog->setCaptureService(nullptr);
}

class ReadingWindowTest : public DialogTest {
  protected:
    void startCapture(const std::string& settings) {
        start(settings);
        capture =
            std::make_unique<DesktopCapture>(dialog->captureReceiver(), hotkey, keys, selection);
        dialog->setCaptureService(capture.get());
        click(control::screenCapture);
        ASSERT_TRUE(capture->capturing());
    }
    void TearDown() override {
        if (dialog) dialog->setCaptureService(nullptr);
        capture.reset();
        DialogTest::TearDown();
    }

    RecordingGlobalHotkey hotkey;
    RecordingKeySimulator keys;
    RecordingSelectionReader selection;
    std::unique_ptr<DesktopCapture> capture;
};

TEST_F(ReadingWindowTest, CtrlShowsTheReadingOfTheSelectionInTheSettingsLook) {
    startCapture("Type=160\nBKColor=102030\nTextColor=A0B0C0\nFontSize=26");
    selection.selection = u"  银行\n"_s.toStdString();
    keys.setHeld(SimulatedKey::control, true);
    ReadingWindow* window = capture->readingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 2000));
    EXPECT_EQ(window->text(), reference(u"银行"_s, 160).trimmed());  // no trailing space
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(window->palette().color(QPalette::WindowText), QColor(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(window->font().pixelSize(), 26);
    EXPECT_EQ(selection.reads, 1);  // once per press, not while it is held
    QTest::qWait(200);
    EXPECT_EQ(selection.reads, 1);

    // Nothing selected: nothing shown, nothing changed in the dialog.
    window->hide();
    keys.setHeld(SimulatedKey::control, false);
    selection.selection.reset();
    QTest::qWait(100);
    keys.setHeld(SimulatedKey::control, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection.reads == 2; }, 2000));
    EXPECT_FALSE(window->isVisible());

    click(control::screenCapture);
    EXPECT_EQ(capture->readingWindow(), nullptr);
}

TEST_F(ReadingWindowTest, ALongSelectionIsCutBetweenCharactersToTheBuffer) {
    startCapture("Type=160");
    QString text;
    for (int i = 0; i < 150; ++i)
        text += u"中文😀"_s;  // 3 characters, one outside GBK and of two UTF-16 units
    selection.selection = text.toStdString();
    ASSERT_TRUE(capture->showSelectionReading());
    const QString reading = capture->readingWindow()->text();
    const QString full = reference(text.left(DesktopCapture::kSelectionCharacters), 160);
    EXPECT_FALSE(reading.isEmpty());
    EXPECT_LT(reading.size(), full.size());
    EXPECT_TRUE(full.startsWith(reading)) << reading.toStdString();
    EXPECT_FALSE(reading.contains(QChar(0xFFFD)));
    EXPECT_LE(engineTextFromBox(reading).bytes.size(), DesktopCapture::kReadingBuffer - 1);
}

TEST_F(ReadingWindowTest, TheHotkeyReachesTheDialogOnlyWhileItIsOn) {
    startCapture("Type=0\nAcceKey=81\nCtrlKey=1");
    RecordingClipboard clipboard;
    RecordingWindowFinder windows;
    dialog->setReplacementServices(ReplacementServices{&clipboard, &keys, &windows});
    windows.setUnderPointer(ForeignWindow{0x3A00005, {"mousepad"}, false});
    EXPECT_FALSE(hotkey.press());
    click(control::clipboardWatch);
    EXPECT_EQ(hotkey.hotkey(),
              (Hotkey{'q', hotkey_modifier::ctrl | hotkey_modifier::shift}));  // Ctrl+Shift+Q
    ASSERT_TRUE(hotkey.press());
    EXPECT_EQ(windows.activated(), (std::vector<ForeignWindowId>{0x3A00005}));
    EXPECT_EQ(dialog->clipboardWatch()->targetWindow(), std::optional<ForeignWindowId>(0x3A00005));
    click(control::clipboardWatch);
    EXPECT_FALSE(hotkey.press());
    dialog->setReplacementServices(ReplacementServices{});
}

// A hotkey held elsewhere (another program, a second instance): the user
// is told which key, the check box shows that watching is off, and another
// key chosen in the hotkey dialog is tried at once.
TEST_F(ReadingWindowTest, AHotkeyThatCannotBeHadIsNamedAndAnotherOneOffered) {
    startCapture("Type=0\nAcceKey=48\nCtrlKey=0");
    RecordingClipboard clipboard;
    RecordingWindowFinder windows;
    dialog->setReplacementServices(ReplacementServices{&clipboard, &keys, &windows});
    hotkey.takeElsewhere('0');
    prompts.answers = {false};
    click(control::clipboardWatch);
    EXPECT_FALSE(button(control::clipboardWatch)->isChecked());
    EXPECT_FALSE(dialog->clipboardWatch()->watching());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_TRUE(prompts.questions[0].contains(u"Ctrl+0"_s)) << prompts.questions[0].toStdString();

    int dialogRuns = 0;
    dialog->setCommandHandler(command::hotkey, [&] {
        ++dialogRuns;
        writeHotkey(core->settingsFile(), core->settings(),
                    Hotkey{keysym::f1 + 8, hotkey_modifier::ctrl | hotkey_modifier::alt});
    });
    prompts.answers = {true};
    click(control::clipboardWatch);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_TRUE(button(control::clipboardWatch)->isChecked());
    EXPECT_TRUE(dialog->clipboardWatch()->watching());
    EXPECT_TRUE(hotkey.enabled());
    EXPECT_EQ(hotkey.hotkey().key, keysym::f1 + 8);  // F9
    dialog->setReplacementServices(ReplacementServices{});
}

TEST_F(DialogTest, TheActiveHotkeyIsNamedInTheTooltipAndTheHotkeyDialog) {
    start("AcceKey=120\nCtrlKey=2");
    std::unique_ptr<QDialog> d(makeHotkeyDialog(*dialog, *core));
    auto* current = d->findChild<QLabel*>(u"currentHotkey"_s);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->text().contains(u"Ctrl+Alt+F9"_s)) << current->text().toStdString();
    EXPECT_EQ(hotkeyText(Hotkey{}), u"Ctrl+0"_s);
}

TEST_F(ReadingWindowTest, ALongReadingWrapsAndStaysOnTheScreen) {
    startCapture("Type=160\nFontSize=24");
    QString text;
    for (int i = 0; i < 20; ++i)
        text += u"中华人民共和国"_s;
    selection.selection = text.toStdString();
    ASSERT_TRUE(capture->showSelectionReading());
    ReadingWindow* window = capture->readingWindow();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->width() << "x" << window->height();
    // Every character of the reading is inside the window: wrapped, not cut.
    const QRect inside = window->contentsRect().adjusted(window->margin(), window->margin(),
                                                         -window->margin(), -window->margin());
    const QRect needed = window->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000),
                                                            Qt::TextWordWrap, window->text());
    EXPECT_LE(needed.height(), inside.height());
    EXPECT_GT(window->fontMetrics().horizontalAdvance(window->text()), area.width());
}

}  // namespace
}  // namespace orv::test
