// The desktop services against the real programs users paste into, under
// Xvfb with a real window manager (openbox), each program started and
// stopped by its process id: a GTK editor (mousepad), xterm, where
// Ctrl+Shift+C is an interrupt, and xfce4-terminal, whose Ctrl+Shift+C
// copies. For each: clipboard watching takes its copy, the hotkey replaces
// its selection and leaves it the focus, a command that traps SIGINT never
// sees one, the user's clipboard comes back, and the reading window shows
// its selection. The user's hands are xdotool's.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "desktop/clipboard_watch.h"
#include "desktop/desktop_capture.h"
#include "desktop/desktop_services.h"
#include "dialog_fixture.h"
#include "main/control_ids.h"
#include "main/converter_app.h"
#include "temp_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool onPath(const char* program) {
    return !run(std::string("command -v ") + program).empty();
}

QString fileText(const fs::path& file) {
    return QString::fromStdString(contents(file));
}

// A program of the user's, found by its process id.
class Program {
  public:
    Program(const std::vector<std::string>& argv, const std::string& name) {
        pid_ = spawn(argv, fs::path(ORVALIS_ARTEFACTS) / (name + ".log"), {},
                     {"LC_ALL=C.UTF-8", "NO_AT_BRIDGE=1", "GTK_A11Y=none"});
        // The window that names the process: the one the program shows.
        (void)QTest::qWaitFor(
            [&] {
                window_ = run("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                              " 2>/dev/null | tail -1");
                return !window_.empty();
            },
            20000);
        if (!window_.empty()) {
            xdo("windowactivate --sync " + window_);
            QTest::qWait(300);
        }
    }
    ~Program() { stop(pid_); }

    bool shown() const { return !window_.empty(); }
    unsigned long window() const { return window_.empty() ? 0 : std::stoul(window_); }
    void xdo(const std::string& command) const { run("xdotool " + command + " 2>/dev/null"); }
    void point(int x, int y) const {
        xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Selects the terminal's line at the pointer, as a triple click does.
    void selectLine(int y) const {
        point(30, y);
        xdo("click --repeat 3 --delay 80 1");
        QTest::qWait(200);
    }
    bool hasFocus() const { return run("xdotool getactivewindow") == window_; }

  private:
    pid_t pid_ = -1;
    std::string window_;
};

// Another program's clipboard: the user's text before the replacement.
class ClipboardOwner {
  public:
    explicit ClipboardOwner(const std::string& text) {
        std::vector<std::string> argv = {ORVALIS_TEXT_FIELD, state_.string(), "x", "--clipboard",
                                         text};
        pid_ = spawn(argv, fs::path(ORVALIS_ARTEFACTS) / "clipboard-owner.log");
        (void)QTest::qWaitFor([&] { return fs::exists(state_) && fs::file_size(state_) > 0; },
                              10000);
    }
    ~ClipboardOwner() { stop(pid_); }

  private:
    TempDir dir_;
    fs::path state_ = dir_.path() / "owner";
    pid_t pid_ = -1;
};

QString clipboardText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

class RealProgramsTest : public DialogTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) GTEST_SKIP() << "needs Xvfb and openbox";
        for (const char* program : {"xdotool", "mousepad", "xterm", "xfce4-terminal"})
            if (!onPath(program)) GTEST_SKIP() << "needs " << program;
    }
    void startWatching() {
        start("Type=160\nAcceKey=48\nCtrlKey=0");
        installDesktopServices(*dialog, *core);
        ASSERT_TRUE(button(control::clipboardWatch)->isEnabled());
        click(control::clipboardWatch);
        ASSERT_TRUE(button(control::clipboardWatch)->isChecked());
    }
    // The user's text on the clipboard, owned by another program.
    void userClipboard(const std::string& text) {
        owner_ = std::make_unique<ClipboardOwner>(text);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return clipboardText() == QString::fromStdString(text); }, 5000));
    }
    void expectClipboardBack(const QString& text) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return clipboardText() == text; }, 10000))
            << clipboardText().toStdString();
    }
    void expectReadingShown(Program& program, const QString& reading) {
        click(control::screenCapture);
        auto* capture = dynamic_cast<DesktopCapture*>(dialog->captureService());
        ASSERT_NE(capture, nullptr);
        // Held as a hand holds it: the key is looked at every 40 ms.
        program.xdo("keydown ctrl");
        QTest::qWait(200);
        program.xdo("keyup ctrl");
        ReadingWindow* window = capture->readingWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
        EXPECT_EQ(window->text(), reading);
        click(control::screenCapture);
    }

    TempDir files_;
    std::unique_ptr<ClipboardOwner> owner_;
};

TEST_F(RealProgramsTest, Mousepad) {
    startWatching();
    const fs::path file = files_.path() / "text.txt";
    std::ofstream(file) << "中文";
    Program editor({"mousepad", "--disable-server", file.string()}, "mousepad");
    ASSERT_TRUE(editor.shown());

    // Its copy is taken in.
    editor.xdo("key --clearmodifiers ctrl+a ctrl+c");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->inputText() == u"中文"_s; }, 10000))
        << dialog->inputText().toStdString();

    // The hotkey replaces its selection; the user's clipboard comes back.
    userClipboard("mine");
    editor.xdo("windowactivate --sync " + std::to_string(editor.window()));
    editor.point(100, 100);
    editor.xdo("key --clearmodifiers ctrl+a");
    editor.xdo("key ctrl+0");
    const QString converted = reference(u"中文"_s, 160);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->resultText() == converted; }, 5000))
        << dialog->inputText().toStdString();
    expectClipboardBack(u"mine"_s);
    EXPECT_TRUE(editor.hasFocus());
    editor.xdo("key --clearmodifiers ctrl+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileText(file) == converted; }, 5000))
        << contents(file);

    // The reading window shows its selection.
    editor.xdo("key --clearmodifiers ctrl+a");
    QTest::qWait(200);
    expectReadingShown(editor, reference(converted, 160).trimmed());
}

// A command that reads a line with SIGINT trapped: what it read and every
// SIGINT it saw go to files.
std::vector<std::string> lineReader(const fs::path& folder) {
    const std::string script = "trap 'echo INT >> " + (folder / "sigint").string() +
                               "' INT; printf '中文\\n'; read -r line; printf '%s' \"$line\" > " +
                               (folder / "line").string() + "; sleep 60";
    return {"bash", "-c", script};
}

TEST_F(RealProgramsTest, Xterm) {
    startWatching();
    userClipboard("mine");
    std::vector<std::string> argv = {
        "xterm", "-geometry", "60x5+50+50", "-fa", "Noto Sans Mono CJK SC", "-fs", "14", "-e"};
    for (const std::string& a : lineReader(files_.path()))
        argv.push_back(a);
    Program terminal(argv, "xterm");
    ASSERT_TRUE(terminal.shown());
    QTest::qWait(500);
    terminal.selectLine(12);
    terminal.xdo("key ctrl+0");
    const QString converted = reference(u"中文"_s, 160).trimmed();
    if (!QTest::qWaitFor([&] { return fs::exists(files_.path() / "line"); }, 3000))
        terminal.xdo("key Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(files_.path() / "line"); }, 5000));
    EXPECT_EQ(fileText(files_.path() / "line").trimmed(), converted);
    EXPECT_FALSE(fs::exists(files_.path() / "sigint")) << "the command saw SIGINT";
    EXPECT_TRUE(terminal.hasFocus());
    EXPECT_EQ(clipboardText(), u"mine"_s);  // never touched

    terminal.selectLine(12);
    expectReadingShown(terminal, reference(u"中文"_s, 160).trimmed());
}

TEST_F(RealProgramsTest, XfceTerminal) {
    startWatching();
    std::vector<std::string> argv = {"xfce4-terminal",
                                     "--disable-server",
                                     "--hide-menubar",
                                     "--hide-toolbar",
                                     "--geometry",
                                     "60x5+50+50",
                                     "-x"};
    for (const std::string& a : lineReader(files_.path()))
        argv.push_back(a);
    Program terminal(argv, "xfce4-terminal");
    ASSERT_TRUE(terminal.shown());
    QTest::qWait(500);

    // Its copy is taken in.
    terminal.selectLine(12);
    terminal.xdo("key --clearmodifiers ctrl+shift+c");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->inputText().trimmed() == u"中文"_s; }, 10000))
        << dialog->inputText().toStdString();

    userClipboard("mine");
    terminal.xdo("windowactivate --sync " + std::to_string(terminal.window()));
    terminal.selectLine(12);
    terminal.xdo("key ctrl+0");
    const QString converted = reference(u"中文"_s, 160).trimmed();
    expectClipboardBack(u"mine"_s);
    if (!QTest::qWaitFor([&] { return fs::exists(files_.path() / "line"); }, 2000))
        terminal.xdo("key Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(files_.path() / "line"); }, 5000));
    EXPECT_EQ(fileText(files_.path() / "line").trimmed(), converted);
    EXPECT_FALSE(fs::exists(files_.path() / "sigint")) << "the command saw SIGINT";
    EXPECT_TRUE(terminal.hasFocus());

    terminal.selectLine(12);
    expectReadingShown(terminal, reference(u"中文"_s, 160).trimmed());
}

}  // namespace
}  // namespace orv::test

// An X server and a window manager of the test's own for the whole run,
// stopped by their ids.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const orv::test::XServer server =
        orv::test::startXvfb(ORVALIS_ARTEFACTS "/real-programs-xvfb.log");
    pid_t windowManager = -1;
    if (!server.display.empty()) {
        ::setenv("DISPLAY", server.display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        windowManager = orv::test::startWindowManager(
            server.display, ORVALIS_ARTEFACTS "/real-programs-openbox.log");
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int status;
    {
        QApplication app(argc, argv);
        orv::ConverterApp::prepareApplication();
        status = RUN_ALL_TESTS();
    }
    orv::test::stop(windowManager);
    orv::test::stop(server.pid);
    return status;
}
