// The desktop services end to end under an X server of the test's own
// (Xvfb, stopped by its process id at the end): another program puts text
// on the clipboard, has its selection replaced through the hotkey, or has
// its selection's reading shown, and the dialog meets it through the real
// X11 services.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "desktop/clipboard_watch.h"
#include "desktop/desktop_capture.h"
#include "desktop/desktop_services.h"
#include "dialog_fixture.h"
#include "main/control_ids.h"
#include "main/converter_app.h"
#include "temp_dir.h"

// Xlib last: its macros would spoil Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The field program, its window and its text.
class TextField {
  public:
    TextField(const std::string& text, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {ORVALIS_TEXT_FIELD, state_.string(), text};
        argv.insert(argv.end(), extra.begin(), extra.end());
        pid_ = spawn(argv, fs::path(ORVALIS_ARTEFACTS) / "x11-text-field.log");
        if (QTest::qWaitFor([&] { return fs::exists(state_) && fs::file_size(state_) > 0; }, 10000))
            window_ = std::stoul(contents(state_));
    }
    ~TextField() { stop(pid_); }

    unsigned long window() const { return window_; }
    QString text() const { return QString::fromStdString(contents(state_.string() + ".text")); }

  private:
    TempDir dir_;
    fs::path state_ = dir_.path() / "field";
    pid_t pid_ = -1;
    unsigned long window_ = 0;
};

// The user's side: the pointer and the keyboard, over a connection apart
// from the program's.
class User {
  public:
    User() : display_(XOpenDisplay(nullptr)) {}
    ~User() {
        if (display_) XCloseDisplay(display_);
    }

    void pointAt(unsigned long window) {
        XWarpPointer(display_, 0, window, 0, 0, 0, 0, 200, 60);
        XSync(display_, False);
    }
    // Presses the keys in order, holds them a moment as a hand does, and
    // lets go in the reverse order.
    void press(const std::vector<KeySym>& chord) {
        for (KeySym k : chord)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, k), True, CurrentTime);
        XSync(display_, False);
        QTest::qWait(150);  // the program runs meanwhile
        for (auto k = chord.rbegin(); k != chord.rend(); ++k)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *k), False, CurrentTime);
        XSync(display_, False);
    }

  private:
    Display* display_;
};

class X11DesktopTest : public DialogTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) GTEST_SKIP() << "needs Xvfb";
    }
    void startOnDesktop(const std::string& settings) {
        start(settings);
        installDesktopServices(*dialog, *core);
        ASSERT_TRUE(button(control::clipboardWatch)->isEnabled());
    }
    User user;
};

TEST_F(X11DesktopTest, ATextAnotherProgramPutsOnTheClipboardIsConverted) {
    startOnDesktop("Type=160");
    click(control::clipboardWatch);
    TextField field("x", {"--clipboard", "中国人"});
    ASSERT_NE(field.window(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->inputText() == u"中国人"_s; }, 10000))
        << dialog->inputText().toStdString();
    EXPECT_EQ(dialog->resultText(), reference(u"中国人"_s, 160));
}

// The dialog's own copy command puts the result on the clipboard while
// watching: it is never taken in as new input (which would convert the
// readings again).
TEST_F(X11DesktopTest, TheDialogsOwnCopyIsNoNewInput) {
    startOnDesktop("Type=160");
    click(control::clipboardWatch);
    dialog->setInputText(u"银行"_s);
    dialog->convertText();
    const QString result = dialog->resultText();
    button(control::copyButton)->click();
    QTest::qWait(500);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), result);
    EXPECT_EQ(dialog->inputText(), u"银行"_s);
    EXPECT_EQ(dialog->resultText(), result);
}

TEST_F(X11DesktopTest, TheHotkeyReplacesTheSelectionOfAnotherProgram) {
    startOnDesktop("Type=160\nAcceKey=48\nCtrlKey=0");
    // What the user had copied before, from a program of its own (the
    // earlier tests leave this process's copies behind).
    TextField before("x", {"--clipboard", "早先复制的"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::clipboard()->text() == u"早先复制的"_s; }, 10000));
    click(control::clipboardWatch);
    TextField field("中文");
    ASSERT_NE(field.window(), 0u);
    user.pointAt(field.window());
    user.press({XK_Control_L, XK_0});
    const QString converted = reference(u"中文"_s, 160);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == converted; }, 10000))
        << field.text().toStdString();
    EXPECT_EQ(dialog->inputText(), u"中文"_s);
    EXPECT_EQ(dialog->resultText(), converted);
    // Once the field has taken it, the clipboard is as the user had it.
    // Without a window manager the field may never be seen to have the
    // focus again, so the 30-second limit is what gives it back then.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::clipboard()->text() == u"早先复制的"_s; }, 35000))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(field.text(), converted);
}

TEST_F(X11DesktopTest, TheHotkeyWorksWithCapsLockAndNumLockOnAndItsAltLetGo) {
    startOnDesktop("Type=0\nAcceKey=81\nCtrlKey=2");  // Ctrl+Alt+Q
    click(control::clipboardWatch);
    TextField field("长城");
    ASSERT_NE(field.window(), 0u);
    user.pointAt(field.window());
    user.press({XK_Caps_Lock});
    user.press({XK_Num_Lock});
    user.press({XK_Control_L, XK_Alt_L, XK_q});
    const QString converted = reference(u"长城"_s, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == converted; }, 10000))
        << field.text().toStdString();
    user.press({XK_Caps_Lock});  // the server keeps its locks for the next test
    user.press({XK_Num_Lock});
}

TEST_F(X11DesktopTest, CaptureOnlyLoadsTheSelectionAndLeavesTheProgramAlone) {
    startOnDesktop("Type=160");
    click(control::clipboardWatch);
    const QString before = dialog->resultText();
    TextField field("长城");
    ASSERT_NE(field.window(), 0u);
    user.pointAt(field.window());
    dialog->captureReceiver().onReplaceHotkey(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->inputText() == u"长城"_s; }, 10000));
    EXPECT_EQ(dialog->resultText(), before);
    QTest::qWait(300);
    EXPECT_EQ(field.text(), u"长城"_s);
    EXPECT_EQ(dialog->clipboardWatch()->targetWindow(),
              std::optional<ForeignWindowId>(field.window()));
}

TEST_F(X11DesktopTest, CtrlShowsTheReadingOfTheSelectionNearThePointer) {
    startOnDesktop("Type=160\nFontSize=24");
    click(control::screenCapture);
    auto* capture = dynamic_cast<DesktopCapture*>(dialog->captureService());
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->capturing());
    TextField field("银行");
    ASSERT_NE(field.window(), 0u);
    user.pointAt(field.window());
    QTest::qWait(100);
    user.press({XK_Control_L});
    ReadingWindow* window = capture->readingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
    EXPECT_EQ(window->text(), reference(u"银行"_s, 160).trimmed());
    // Near the pointer (the middle of the field's window, at 300, 160).
    EXPECT_LT((window->pos() - QPoint(300, 160)).manhattanLength(), 80);
}

}  // namespace
}  // namespace orv::test

// An X server of the test's own for the whole run, stopped by its id.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const orv::test::XServer server =
        orv::test::startXvfb(ORVALIS_ARTEFACTS "/x11-desktop-xvfb.log");
    if (!server.display.empty()) {
        ::setenv("DISPLAY", server.display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        // Without an X server the tests say so and are skipped.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int status;
    {
        QApplication app(argc, argv);
        orv::ConverterApp::prepareApplication();
        status = RUN_ALL_TESTS();
    }
    orv::test::stop(server.pid);
    return status;
}
