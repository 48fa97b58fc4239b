// The Wayland services end to end under a headless compositor of the
// test's own (sway, stopped by its process id at the end): other programs
// put text on the clipboard, offer a selection, or have their selection
// replaced through the command, and the dialog meets them through the real
// services. The dialog itself runs on Qt's offscreen platform; the services
// reach the compositor over their own connection.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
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
#include "platform/desktop/wayland/wayland_desktop.h"
#include "temp_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

bool compositorRunning = false;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A program of the test, stopped by its id; `state` is the file it writes.
class Helper {
  public:
    explicit Helper(std::vector<std::string> argv, const std::string& log) {
        for (std::string& arg : argv)
            if (arg == "STATE") arg = state_.string();
        pid_ = spawn(argv, fs::path(ORVALIS_ARTEFACTS) / log);
    }
    ~Helper() { stop(pid_); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // The state file's text once it is there (empty after the limit).
    std::string waitForState(int limitMs = 10000) const {
        if (!QTest::qWaitFor([&] { return fs::exists(state_) && fs::file_size(state_) > 0; },
                             limitMs))
            return {};
        return contents(state_);
    }
    QString text() const { return QString::fromStdString(contents(state_)); }

  private:
    TempDir dir_;
    fs::path state_ = dir_.path() / "state";
    pid_t pid_ = -1;
};

// The clipboard as another program reads it; the dialog's services answer
// meanwhile, as the loop runs.
std::string clipboardSeenByAnotherProgram() {
    Helper reader({ORVALIS_CLIPBOARD_OWNER, "--read", "STATE"}, "wayland-reader.log");
    return reader.waitForState();
}

class WaylandDesktopTest : public DialogTest {
  protected:
    void SetUp() override {
        if (!compositorRunning) GTEST_SKIP() << "needs sway";
    }
    void startOnDesktop(const std::string& settings) {
        start(settings);
        installDesktopServices(*dialog, *core);
    }
};

TEST_F(WaylandDesktopTest, SwayOffersEveryProtocolTheServicesUse) {
    const WaylandOpening opening = openWaylandDesktop();
    ASSERT_TRUE(opening.services.has_value());
    EXPECT_TRUE(opening.offered.clipboard);
    EXPECT_TRUE(opening.offered.primarySelection);
    EXPECT_TRUE(opening.offered.virtualKeyboard);
    EXPECT_TRUE(opening.offered.toplevels);
    EXPECT_TRUE(opening.offered.layerShell);

    startOnDesktop("Type=160");
    EXPECT_TRUE(button(control::clipboardWatch)->isEnabled());
    // Ctrl pressed in another window is never seen on Wayland: the command
    // stands in for it, and the tooltip names it.
    EXPECT_FALSE(button(control::screenCapture)->isEnabled());
    EXPECT_TRUE(button(control::screenCapture)->toolTip().contains(u"--show-reading"_s));
    EXPECT_FALSE(dialog->hasCommandHandler(command::hotkey));
}

TEST_F(WaylandDesktopTest, ATextAnotherProgramPutsOnTheClipboardIsConverted) {
    startOnDesktop("Type=160");
    click(control::clipboardWatch);
    Helper owner({ORVALIS_CLIPBOARD_OWNER, "中国人", "STATE"}, "wayland-owner.log");
    ASSERT_EQ(owner.waitForState(), "offered");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->inputText() == u"中国人"_s; }, 10000))
        << dialog->inputText().toStdString();
    EXPECT_EQ(dialog->resultText(), reference(u"中国人"_s, 160));
}

TEST_F(WaylandDesktopTest, TheCommandShowsTheReadingOfAnotherProgramsSelection) {
    startOnDesktop("Type=160");
    Helper owner({ORVALIS_CLIPBOARD_OWNER, "--primary", "银行", "STATE"}, "wayland-primary.log");
    ASSERT_EQ(owner.waitForState(), "offered");
    dialog->showSelectionReadingNow();
    auto* capture = dynamic_cast<DesktopCapture*>(dialog->captureService());
    ASSERT_NE(capture, nullptr);
    ReadingWindow* window = capture->readingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->text(), reference(u"银行"_s, 160).trimmed());
}

// An editor's selection is copied with Ctrl+C through the virtual keyboard,
// converted, pasted over with Ctrl+V, and the clipboard the user had comes
// back once the editor has taken the result.
TEST_F(WaylandDesktopTest, TheCommandReplacesAnEditorsSelectionAndGivesTheClipboardBack) {
    startOnDesktop("Type=160");
    Helper owner({ORVALIS_CLIPBOARD_OWNER, "用户的文字", "STATE"}, "wayland-user-clipboard.log");
    ASSERT_EQ(owner.waitForState(), "offered");
    Helper field({ORVALIS_TEXT_FIELD, "gedit", "STATE", "中文"}, "wayland-text-field.log");
    ASSERT_EQ(field.waitForState(), "中文");
    // The field's window has the focus once the compositor says so.
    WaylandOpening watcher = openWaylandDesktop();
    ASSERT_TRUE(watcher.services.has_value());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<ForeignWindow> focused =
                watcher.services->windows->windowUnderPointer();
            return focused && focused->classNames == std::vector<std::string>{"gedit"};
        },
        10000));

    dialog->replaceSelectionNow();
    const QString converted = reference(u"中文"_s, 160);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == converted; }, 10000))
        << field.text().toStdString();
    EXPECT_EQ(dialog->inputText(), u"中文"_s);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !dialog->clipboardWatch()->restorePending(); }, 35000));
    EXPECT_EQ(clipboardSeenByAnotherProgram(), "用户的文字");
}

}  // namespace
}  // namespace orv::test

// A compositor of the test's own for the whole run, stopped by its id.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orv::TempDir parent;
    orv::test::WaylandCompositor compositor;
    if (std::system("command -v sway >/dev/null 2>&1") == 0) {
        // The folder's parent must let the compositor's user through.
        std::filesystem::permissions(
            parent.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        compositor = orv::test::startSway(
            parent.path() / "runtime", "xwayland disable\noutput HEADLESS-1 resolution 1280x800\n",
            ORVALIS_ARTEFACTS "/wayland-sway.log");
    }
    if (!compositor.socket.empty()) {
        orv::test::compositorRunning = true;
        ::setenv("WAYLAND_DISPLAY", compositor.socket.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int status;
    {
        QApplication app(argc, argv);
        orv::ConverterApp::prepareApplication();
        status = RUN_ALL_TESTS();
    }
    orv::test::stop(compositor.pid);
    return status;
}
