// Clipboard watching and the replacement hotkey over the recording
// clipboard, key simulator and window finder: what reaches the input and
// result boxes, which keys are sent to which window, and what the clipboard
// holds before and after a paste-back.
#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <set>

#include "desktop/clipboard_watch.h"
#include "dialog_fixture.h"
#include "doubles/recording_capture_service.h"
#include "doubles/recording_desktop.h"
#include "main/control_ids.h"
#include "outside_gbk_text.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/window_finder.h"
#include "reading/conversion_flags.h"
#include "widgets/box_text.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;
using Keys = std::vector<std::string>;

const Keys kCopy = {"Ctrl down", "C down", "C up", "Ctrl up"};
const Keys kPaste = {"Ctrl down", "V down", "V up", "Ctrl up"};

// Window ids far from those of the test's own windows.
constexpr ForeignWindowId kEditorId = 0x3A00007;
const ForeignWindow kEditor{kEditorId, {"gedit", "Gedit"}, false};

std::string utf8(const QString& text) {
    return text.toStdString();
}

class ClipboardWatchTest : public DialogTest {
  protected:
    // Starts the dialog with `settings`, the services and a recording capture
    // service whose hotkey the dialog switches.
    void startWatching(const std::string& settings = "Type=0",
                       std::optional<std::string> onClipboard = std::nullopt) {
        start(settings);
        dialog->setCaptureService(&capture);
        capture.connect(dialog->captureReceiver());
        dialog->setReplacementServices(
            ReplacementServices{&clipboard, &keys, &windows, &selection});
        if (onClipboard) clipboard.putForeignText(onClipboard);
        click(control::clipboardWatch);
        ASSERT_TRUE(clipboard.watching());
        clipboard.clearLog();
    }

    ClipboardWatch& watch() { return *dialog->clipboardWatch(); }

    // Watching with readings and spaces, texts of more than 64 characters
    // converted on another thread; returns a text of `lines` such lines.
    QString watchWithLongTextOffThread(int lines) {
        startWatching("Type=32");
        dialog->setBackgroundThreshold(64);
        QString text;
        for (int i = 0; i < lines; ++i)
            text += u"银行行长说：你好，中国！\n"_s;
        return text;
    }

    // The user presses the hotkey over `window`, and the window puts its
    // selection on the clipboard.
    void replaceIn(std::optional<ForeignWindow> window, const QString& selection,
                   bool captureOnly = false) {
        windows.setUnderPointer(std::move(window));
        ASSERT_TRUE(capture.sendHotkey(captureOnly));
        clipboard.putForeignText(utf8(selection));
        dialog->waitForConversion();
    }

    RecordingClipboard clipboard;
    RecordingKeySimulator keys;
    RecordingWindowFinder windows;
    RecordingSelectionReader selection;
    RecordingCaptureService capture;
};

TEST_F(ClipboardWatchTest, TickingLoadsAndConvertsTheClipboardAndSwitchesTheHotkey) {
    startWatching("Type=32\nAcceKey=70\nCtrlKey=2", u"中国人"_s.toStdString());
    EXPECT_EQ(dialog->inputText(), u"中国人"_s);
    EXPECT_EQ(dialog->resultText(), reference(u"中国人"_s, 32));
    // Nothing is pasted anywhere, and the clipboard keeps the user's text.
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(clipboard.content(), u"中国人"_s.toStdString());
    EXPECT_TRUE(capture.hookOn());
    EXPECT_EQ(capture.hotkey(),
              (Hotkey{'f', hotkey_modifier::ctrl | hotkey_modifier::alt}));  // Ctrl+Alt+F

    click(control::clipboardWatch);
    EXPECT_FALSE(clipboard.watching());
    EXPECT_FALSE(capture.hookOn());
    EXPECT_EQ(capture.calls().back(), (CaptureCall{"setHotkeyOn", {0}}));
    clipboard.putForeignText("later");
    EXPECT_EQ(dialog->inputText(), u"中国人"_s);
}

TEST_F(ClipboardWatchTest, EveryTextCopiedElsewhereIsConvertedWithTheLastOptions) {
    startWatching("Type=160");  // tone marks, spaces
    clipboard.putForeignText(u"银行"_s.toStdString());
    EXPECT_EQ(dialog->inputText(), u"银行"_s);
    EXPECT_EQ(dialog->resultText(), reference(u"银行"_s, 160));
    clipboard.putForeignText(std::nullopt);  // an image: nothing changes
    EXPECT_EQ(dialog->inputText(), u"银行"_s);
    EXPECT_TRUE(keys.events().empty());
}

TEST_F(ClipboardWatchTest, TheHotkeyReplacesTheSelectionAndPutsTheUsersClipboardBack) {
    startWatching("Type=160", "mine");
    clipboard.clearLog();
    replaceIn(kEditor, u"中文"_s);
    const QString converted = reference(u"中文"_s, 160);
    EXPECT_EQ(dialog->inputText(), u"中文"_s);
    EXPECT_EQ(dialog->resultText(), converted);
    EXPECT_EQ(windows.activated(), (std::vector<ForeignWindowId>{kEditorId, kEditorId}));
    Keys expected = kCopy;
    expected.insert(expected.end(), kPaste.begin(), kPaste.end());
    EXPECT_EQ(keys.events(), expected);
    // The user's clipboard was kept before the copy replaced it, and the
    // program's own text was not taken for a new one.
    EXPECT_EQ(clipboard.log(), (Keys{"keep", "foreign 中文", "read", "set " + utf8(converted)}));
    EXPECT_TRUE(watch().acceptsClipboardChange());
    EXPECT_FALSE(watch().targetWindow().has_value());

    // Offered until the editor has taken it, however long that lasts.
    ASSERT_TRUE(watch().restorePending());
    QTest::qWait(ClipboardWatch::kTakenQuietMs + 300);
    EXPECT_EQ(clipboard.content(), utf8(converted));
    // Taken while a question of the editor has the focus (a terminal asking
    // before it pastes a line end): offered until the answer.
    windows.setFocusAway(true);
    clipboard.takeOwnText();
    QTest::qWait(ClipboardWatch::kTakenQuietMs + 300);
    EXPECT_EQ(clipboard.content(), utf8(converted));
    windows.setFocusAway(false);
    clipboard.takeOwnText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch().restorePending(); }, 3000));
    EXPECT_EQ(clipboard.content(), "mine");
    EXPECT_EQ(clipboard.log().back(), "restore mine");  // put back, not taken in as new input
    EXPECT_EQ(dialog->inputText(), u"中文"_s);
    EXPECT_EQ(dialog->resultText(), converted);
}

// Copied in another program, replaced by the hotkey, or brought by the
// clipboard after a capture: the text crosses the clipboard as UTF-8 both
// ways, and what is pasted back holds the characters outside GBK in place.
TEST_F(ClipboardWatchTest, CharactersOutsideGbkComeBackOnEveryClipboardPath) {
    startWatching("Type=33");  // tone digits, spaces
    const QString text = QString::fromStdString(kOutsideGbkText);

    clipboard.putForeignText(kOutsideGbkText);
    EXPECT_EQ(dialog->inputText(), text);
    EXPECT_TRUE(keepsOutsideGbk(utf8(dialog->resultText()))) << utf8(dialog->resultText());
    EXPECT_EQ(clipboard.content(), kOutsideGbkText);  // watching leaves it alone

    replaceIn(kEditor, text);
    EXPECT_EQ(dialog->inputText(), text);
    const std::string pasted = utf8(dialog->resultText());
    EXPECT_TRUE(keepsOutsideGbk(pasted)) << pasted;
    EXPECT_EQ(clipboard.content(), pasted);  // what Ctrl+V puts into the editor
    Keys expected = kCopy;
    expected.insert(expected.end(), kPaste.begin(), kPaste.end());
    EXPECT_EQ(keys.events(), expected);
    EXPECT_EQ(dialog->resultText(), reference(text, 33));

    // Capture only, then the next text on the clipboard goes back into the
    // window captured from.
    ASSERT_TRUE(watch().restorePending());
    keys.clearEvents();
    replaceIn(kEditor, u"中国"_s, true);
    keys.clearEvents();
    clipboard.putForeignText(kOutsideGbkText);
    EXPECT_EQ(keys.events(), kPaste);
    EXPECT_TRUE(keepsOutsideGbk(*clipboard.content())) << clipboard.content().value_or("");
    EXPECT_EQ(clipboard.content(), pasted);
}

TEST_F(ClipboardWatchTest, WhatTheUserCopiesBeforeThePasteIsTakenStaysTheirs) {
    startWatching("Type=0", "before");
    replaceIn(kEditor, u"中文"_s);
    ASSERT_TRUE(watch().restorePending());
    clipboard.putForeignText("mine");
    clipboard.takeOwnText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch().restorePending(); }, 3000));
    EXPECT_EQ(clipboard.content(), "mine");
}

// Under Xwayland the compositor announces an emptied clipboard, and the
// same text again; neither is new input.
TEST_F(ClipboardWatchTest, AnEmptyOrUnchangedTextIsNoNewInput) {
    startWatching("Type=0");
    clipboard.putForeignText(u"中文"_s.toStdString());
    ASSERT_EQ(dialog->inputText(), u"中文"_s);
    dialog->setInputText(u"我写的"_s);
    dialog->convertText();
    const QString result = dialog->resultText();
    clipboard.putForeignText("");
    clipboard.putForeignText(u"中文"_s.toStdString());
    EXPECT_EQ(dialog->inputText(), u"我写的"_s);
    EXPECT_EQ(dialog->resultText(), result);
    // The hotkey asks for its text: the same selection again is replaced.
    keys.clearEvents();
    replaceIn(kEditor, u"中文"_s);
    EXPECT_EQ(dialog->inputText(), u"中文"_s);
    EXPECT_EQ(keys.events().back(), "Ctrl up");
    EXPECT_EQ(clipboard.content(), utf8(reference(u"中文"_s, 0)));
}

TEST_F(ClipboardWatchTest, ASelectionsTrailingLineEndIsPastedAsItWas) {
    struct Case {
        QString selection;
        QString end;
    };
    const Case cases[] = {{u"中文\n"_s, u"\n"_s}, {u"中文\r\n"_s, u"\r\n"_s}, {u"中文"_s, {}}};
    startWatching("Type=0\nMARKFRONT=<<\nMARKEND=>>");
    click(control::layoutHanziLeft);
    const QString plain = reference(u"中文"_s, flag::hanziLeft);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        replaceIn(kEditor, c.selection);
        EXPECT_EQ(clipboard.content(), utf8(u"<<"_s + plain + u">>"_s + c.end));
    }
}

struct RefusedCase {
    const char* name;
    std::optional<ForeignWindow> window;
};

TEST_F(ClipboardWatchTest, TheHotkeyDoesNothingOverNoWindowOrItsOwn) {
    const RefusedCase cases[] = {
        {"the desktop", std::nullopt},
        {"own window", ForeignWindow{0x3A00009, {"orvalis", "orvalis"}, true}},
    };
    startWatching();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        keys.clearEvents();
        replaceIn(c.window, u"中文"_s);
        EXPECT_TRUE(keys.events().empty());
        EXPECT_TRUE(windows.activated().empty());
        // The text still arrives as any copied text, and is pasted nowhere.
        EXPECT_EQ(dialog->inputText(), u"中文"_s);
        EXPECT_FALSE(watch().targetWindow().has_value());
    }
}

// A program of an unknown class may take any key for anything: its
// selection is read and converted in the dialog, and nothing is sent to it.
TEST_F(ClipboardWatchTest, AnUnknownProgramsSelectionIsReadAndNoKeyIsSent) {
    const RefusedCase cases[] = {
        {"file manager", ForeignWindow{0x3A00009, {"nautilus", "Org.gnome.Nautilus"}, false}},
        {"no class", ForeignWindow{0x3A0000A, {}, false}},
    };
    startWatching("Type=0", "mine");
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        selection.selection = u"长城"_s.toStdString();
        windows.setUnderPointer(c.window);
        ASSERT_TRUE(capture.sendHotkey(false));
        EXPECT_EQ(dialog->inputText(), u"长城"_s);
        EXPECT_EQ(dialog->resultText(), reference(u"长城"_s, 0));
        EXPECT_TRUE(keys.events().empty());
        EXPECT_TRUE(windows.activated().empty());
        EXPECT_EQ(clipboard.content(), "mine");
        EXPECT_FALSE(clipboard.selection().has_value());
        dialog->setInputText(QString());
    }
}

// In the xterm family Ctrl+Shift+C is an interrupt: nothing that copies is
// sent; the selection is read, and the result offered as the selection and
// pasted with Shift+Insert, with the hotkey's Ctrl let go first. The user's
// clipboard is never touched.
TEST_F(ClipboardWatchTest, TerminalsWithoutASafeCopyKeyGetTheirSelectionPastedWithShiftInsert) {
    const ForeignWindow cases[] = {{0x3A00003, {"xterm", "XTerm"}, false},
                                   {0x3A00004, {"urxvt", "URxvt"}, false}};
    startWatching("Type=0", "mine");
    for (const ForeignWindow& window : cases) {
        SCOPED_TRACE(window.classNames.front());
        keys.clearEvents();
        keys.setHeld(SimulatedKey::control, true);  // the hotkey Ctrl+0 is still down
        selection.selection = u"中文\n"_s.toStdString();
        windows.setUnderPointer(window);
        ASSERT_TRUE(capture.sendHotkey(false));
        EXPECT_EQ(keys.events(),
                  (Keys{"Ctrl up", "Shift down", "Insert down", "Insert up", "Shift up"}));
        EXPECT_EQ(windows.activated().back(), window.id);
        EXPECT_EQ(clipboard.selection(), utf8(reference(u"中文"_s, 0)) + "\n");
        EXPECT_EQ(clipboard.content(), "mine");
        clipboard.takeOwnText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watch().restorePending(); }, 3000));
        EXPECT_EQ(clipboard.content(), "mine");
    }
}

struct KeysCase {
    const char* name;
    ForeignWindow window;
    std::vector<SimulatedKey> held;  // as part of the hotkey
    Keys copy;
    Keys paste;
};

TEST_F(ClipboardWatchTest, TerminalsTakeCtrlShiftAndHeldModifiersAreReleasedFirst) {
    const Keys shiftCopy = {"Ctrl down", "Shift down", "C down", "C up", "Shift up", "Ctrl up"};
    const Keys shiftPaste = {"Ctrl down", "Shift down", "V down", "V up", "Shift up", "Ctrl up"};
    Keys altCopy = {"Alt up"};
    altCopy.insert(altCopy.end(), kCopy.begin(), kCopy.end());
    Keys bothCopy = {"Alt up", "Shift up"};
    bothCopy.insert(bothCopy.end(), kCopy.begin(), kCopy.end());
    const KeysCase cases[] = {
        {"terminal",
         {0x3A00003, {"xfce4-terminal", "Xfce4-terminal"}, false},
         {},
         shiftCopy,
         shiftPaste},
        {"listed class, other case", {0x3A00004, {"GEDIT"}, false}, {}, kCopy, kPaste},
        {"Ctrl+Alt hotkey", kEditor, {SimulatedKey::alt}, altCopy, kPaste},
        {"Alt+Shift hotkey", kEditor, {SimulatedKey::alt, SimulatedKey::shift}, bothCopy, kPaste},
    };
    startWatching();
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        keys.clearEvents();
        for (SimulatedKey k : c.held)
            keys.setHeld(k, true);
        windows.setUnderPointer(c.window);
        ASSERT_TRUE(capture.sendHotkey(false));
        EXPECT_EQ(keys.events(), c.copy);
        keys.clearEvents();
        clipboard.putForeignText("x");
        EXPECT_EQ(keys.events(), c.paste);
    }
}

TEST_F(ClipboardWatchTest, CaptureOnlyLoadsTheTextAndKeepsTheWindowForTheNextText) {
    startWatching();
    const QString before = dialog->resultText();
    replaceIn(kEditor, u"长城"_s, true);
    EXPECT_EQ(dialog->inputText(), u"长城"_s);
    EXPECT_EQ(dialog->resultText(), before);
    EXPECT_EQ(keys.events(), kCopy);
    EXPECT_EQ(watch().targetWindow(), std::optional<ForeignWindowId>(kEditorId));
    EXPECT_FALSE(watch().captureOnly());

    // The next text the clipboard brings goes back into that window.
    keys.clearEvents();
    clipboard.putForeignText(u"长城"_s.toStdString());
    EXPECT_EQ(dialog->resultText(), reference(u"长城"_s, 0));
    EXPECT_EQ(keys.events(), kPaste);
    EXPECT_EQ(clipboard.content(), utf8(reference(u"长城"_s, 0)));
}

TEST_F(ClipboardWatchTest, NoPasteIntoAClosedWindowNorWithAClipboardThatIsNotOurs) {
    startWatching();
    windows.setUnderPointer(kEditor);
    ASSERT_TRUE(capture.sendHotkey(false));
    windows.close(kEditorId);
    keys.clearEvents();
    clipboard.putForeignText(u"中文"_s.toStdString());
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(clipboard.content(), u"中文"_s.toStdString());
    EXPECT_FALSE(watch().targetWindow().has_value());

    windows.setUnderPointer(ForeignWindow{0x3A00008, {"kate"}, false});
    ASSERT_TRUE(capture.sendHotkey(false));
    clipboard.refuseWrites(true);
    keys.clearEvents();
    clipboard.putForeignText(u"中文"_s.toStdString());
    EXPECT_TRUE(keys.events().empty());  // Ctrl+V would paste the other program's text
    EXPECT_TRUE(watch().acceptsClipboardChange());
    EXPECT_FALSE(watch().restorePending());
}

TEST_F(ClipboardWatchTest, AWindowThatCopiesNothingIsForgotten) {
    startWatching();
    windows.setUnderPointer(kEditor);
    ASSERT_TRUE(capture.sendHotkey(true));
    QTest::qWait(ClipboardWatch::kCopyWaitMs + 200);
    EXPECT_FALSE(watch().targetWindow().has_value());
    keys.clearEvents();
    clipboard.putForeignText(u"中文"_s.toStdString());  // copied by the user much later
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(dialog->resultText(), reference(u"中文"_s, 0));  // converted, not only loaded
}

struct MarkCase {
    int layout;
    std::uint32_t flags;
    bool marked;
};

TEST_F(ClipboardWatchTest, SideBySideLayoutsPutTheSentenceMarksAroundTheResult) {
    const MarkCase cases[] = {
        {control::layoutHanziLeft, flag::hanziLeft, true},
        {control::layoutReadingLeft, flag::readingLeft, true},
        {control::layoutReadingAbove, flag::readingAbove, false},
        {control::layoutReadingOnly, 0, false},
    };
    startWatching("Type=0\nMARKFRONT=<<\nMARKEND=>>");
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.layout);
        click(c.layout);
        replaceIn(kEditor, u"中文"_s);
        const QString plain = reference(u"中文"_s, c.flags);
        const QString expected = c.marked ? u"<<"_s + plain + u">>"_s : plain;
        EXPECT_EQ(dialog->resultText(), expected);
        EXPECT_EQ(clipboard.content(), utf8(expected));
    }
}

TEST_F(ClipboardWatchTest, WithSegmentationTheInputBoxShowsTheWordsAndKeepsTheTextBefore) {
    startWatching("Type=32");
    click(control::segmentation);
    ASSERT_TRUE(core->lastFlags() & flag::segmentation);
    const QString text = u"我们是中国人"_s;
    clipboard.putForeignText(utf8(text));
    const QString segmented = dialog->inputText();
    EXPECT_NE(segmented, text);
    EXPECT_EQ(QString(segmented).remove(u' '), text);
    EXPECT_EQ(core->preSegmentationText(), engineTextFromBox(text).bytes);
    EXPECT_EQ(dialog->resultText(), reference(text, 32 | flag::segmentation));
}

TEST_F(ClipboardWatchTest, ALongTextIsConvertedOffTheDialogsThreadThenPastedBack) {
    const QString text = watchWithLongTextOffThread(200);
    windows.setUnderPointer(kEditor);
    ASSERT_TRUE(capture.sendHotkey(false));
    keys.clearEvents();
    clipboard.putForeignText(utf8(text));
    EXPECT_TRUE(watch().converting());
    EXPECT_TRUE(keys.events().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch().converting(); }, 20000));
    const QString converted = reference(text, 32);
    EXPECT_EQ(dialog->resultText(), converted);
    EXPECT_EQ(clipboard.content(), utf8(converted));
    EXPECT_EQ(keys.events(), kPaste);
}

// An option clicked while a long clipboard text converts elsewhere converts
// the box again: the box shows that result alone, and the other program
// still gets the text converted as it was asked for.
TEST_F(ClipboardWatchTest, AnOptionClickedWhileALongClipboardTextConvertsWins) {
    const QString text = watchWithLongTextOffThread(400);
    windows.setUnderPointer(kEditor);
    ASSERT_TRUE(capture.sendHotkey(false));
    clipboard.putForeignText(utf8(text));
    ASSERT_TRUE(watch().converting());
    button(control::toneDigits)->click();
    const std::uint32_t flags = dialog->flagsFromControls();
    ASSERT_NE(flags, 32u);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !watch().converting() && !dialog->isConverting(); }, 20000));
    EXPECT_EQ(dialog->resultText(), reference(text, flags));
    EXPECT_EQ(clipboard.content(), utf8(reference(text, 32)));
}

// Another program puts a new text on the clipboard every 10 ms, 300 times, short ones and now and
// then one long enough to be converted on another thread, while the dialog is still converting a
// long text of its own. Every result shown is the whole of the text loaded with it, and the last
// text copied is the one that stays converted.
TEST_F(ClipboardWatchTest, ATextCopiedEveryTenMillisecondsIsNeverLostNorMixed) {
    startWatching("Type=160");
    dialog->setBackgroundThreshold(4096);
    // Each text carries its number on every line; a result that shows
    // another number holds pieces of another text.
    auto textNumber = [](int n) {
        const int lines = n % 7 == 3 ? 300 : 1 + n % 3;
        QString text;
        for (int k = 0; k < lines; ++k)
            text += u"第%1次：银行行长说重要的事情要说三遍。\n"_s.arg(n);
        return text;
    };
    auto numbersIn = [](const QString& text) {
        std::set<int> numbers;
        static const QRegularExpression digits(u"\\d+"_s);
        for (auto it = digits.globalMatch(text); it.hasNext();)
            numbers.insert(it.next().captured().toInt());
        return numbers;
    };
    int handled = 0;
    std::vector<std::string> faults;
    QObject::connect(&watch(), &ClipboardWatch::clipboardTextHandled, [&] {
        ++handled;
        const std::set<int> in = numbersIn(dialog->inputText());
        const std::set<int> out = numbersIn(dialog->resultText());
        const auto lines = [](const QString& t) { return t.count(u'\n'); };
        if (in.size() != 1 || out != in ||
            lines(dialog->resultText()) != lines(dialog->inputText()))
            faults.push_back(dialog->inputText().left(12).toStdString() + " -> " +
                             dialog->resultText().left(40).toStdString());
    });

    dialog->setInputText(textNumber(3).repeated(20));
    dialog->convertText();
    ASSERT_TRUE(dialog->isConverting());
    int copied = 0;
    QTimer copying;
    QObject::connect(&copying, &QTimer::timeout, [&] {
        // Between two texts the box shows the last one loaded, or (while a
        // long one converts elsewhere) the one before it.
        const std::set<int> in = numbersIn(dialog->inputText());
        const std::set<int> out = numbersIn(dialog->resultText());
        if (!watch().converting() && !std::includes(in.begin(), in.end(), out.begin(), out.end()))
            faults.push_back("between texts: " + dialog->resultText().left(40).toStdString());
        clipboard.putForeignText(utf8(textNumber(++copied)));
    });
    // Three seconds' worth, however long a slow build takes to handle them.
    copying.start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied >= 300; }, 60000));
    copying.stop();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !watch().converting() && !dialog->isConverting(); }, 20000));

    EXPECT_GT(handled, copied / 2);
    EXPECT_TRUE(faults.empty()) << faults.size() << " mixed, first: " << faults.front();
    const QString last = textNumber(copied);
    EXPECT_EQ(dialog->inputText(), last);
    EXPECT_EQ(dialog->resultText(), reference(last, 160));
}

TEST_F(ClipboardWatchTest, ClosingTheDialogLeavesTheClipboardAlone) {
    startWatching();
    dialog->show();
    dialog->close();
    EXPECT_FALSE(clipboard.watching());
    EXPECT_FALSE(capture.hookOn());
}

}  // namespace
}  // namespace orv::test
