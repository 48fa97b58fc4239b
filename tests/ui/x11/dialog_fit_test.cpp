// The main dialog on small and large screens, in every language: under Xvfb
// with a window manager (openbox, so that the frame and its title bar
// count), on a 1024x600 netbook screen and on a 3840x2160 screen scaled by
// two, the window with its frame lies within the screen's available area
// and no caption is cut (each label's, button's and group's size hint fits
// the size it was given). Each case runs the dialog in a process of its own
// (this program again, as the probe), since the scale factor and the screen
// are fixed when the application starts; a picture of each screen is kept
// beside this program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "dialog_fixture.h"
#include "main/converter_app.h"
#include "main/ui_language.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orv::test {
namespace {

constexpr const char* kReportVariable = "ORVALIS_FIT_REPORT";

// What the probe saw: the screen's available area and the window's frame
// in logical pixels, and every cut caption.
struct Fit {
    QRect available, frame, window;
    QStringList clipped;
};

// --- The probe, run in the X server of one case --------------------------

// A caption is cut when its widget got less room than its size hint asks.
QStringList clippedCaptions(const QWidget& dialog) {
    QStringList clipped;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString text;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
        if (text.isEmpty()) continue;
        const QSize hint = w->sizeHint();
        if (hint.width() > w->width() || hint.height() > w->height())
            clipped << u"%1 (%2x%3 < %4x%5)"_s.arg(text)
                           .arg(w->width())
                           .arg(w->height())
                           .arg(hint.width())
                           .arg(hint.height());
    }
    return clipped;
}

class DialogFitProbe : public DialogTest {};

// Run only as the probe (ORVALIS_FIT_REPORT names the report's file).
TEST_F(DialogFitProbe, DISABLED_Measure) {
    const QString report = qEnvironmentVariable(kReportVariable);
    ASSERT_FALSE(report.isEmpty());
    const QString language = qEnvironmentVariable("ORVALIS_FIT_LANGUAGE");
    ASSERT_TRUE(installUiTranslations(*QCoreApplication::instance(), language,
                                      QStringLiteral(ORVALIS_TRANSLATIONS_BUILT)));
    start();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // The frame as the X server has it, not as Qt believes it to be: its
    // extents (left, right, top, bottom) and the window's place on the
    // screen, in device pixels.
    const QString id = QString::number(dialog->winId());
    auto ask = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished();
        return QString::fromLatin1(process.readAllStandardOutput());
    };
    QList<int> extents;
    (void)QTest::qWaitFor(
        [&] {
            const QString answer = ask(u"xprop"_s, {u"-id"_s, id, u"_NET_FRAME_EXTENTS"_s});
            extents.clear();
            for (const QString& n : answer.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
                extents << n.trimmed().toInt();
            return extents.size() == 4;
        },
        20000);
    ASSERT_EQ(extents.size(), 4) << "no frame from the window manager";
    const qreal ratio = dialog->devicePixelRatioF();
    auto logical = [&](int i) { return qRound(i / ratio); };
    auto windowNow = [&] {
        const QString answer = ask(u"xwininfo"_s, {u"-id"_s, id});
        auto field = [&](const QString& name) {
            const qsizetype at = answer.indexOf(name);
            return at < 0 ? 0 : answer.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
        };
        return QRect(logical(field(u"Absolute upper-left X:"_s)),
                     logical(field(u"Absolute upper-left Y:"_s)), logical(field(u"Width:"_s)),
                     logical(field(u"Height:"_s)));
    };
    auto frameNow = [&] {
        return windowNow().adjusted(-logical(extents[0]), -logical(extents[2]), logical(extents[1]),
                                    logical(extents[3]));
    };
    // The dialog moves itself once it has seen the frame (within seconds on
    // a busy machine); a frame still off the screen after that fails below.
    const QRect available = dialog->screen()->availableGeometry();
    (void)QTest::qWaitFor([&] { return available.contains(frameNow()); }, 12000);
    QTest::qWait(200);
    const QRect frame = frameNow();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    auto rect = [](const QRect& r) {
        return u"%1 %2 %3 %4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    out << "available " << rect(available) << "\n";
    out << "frame " << rect(frame) << "\n";
    out << "window " << rect(windowNow()) << "\n";
    for (const QString& c : clippedCaptions(*dialog))
        out << "clipped " << c << "\n";
    out.flush();
    dialog->screen()->grabWindow(0).save(qEnvironmentVariable("ORVALIS_FIT_PICTURE"));
}

// --- The cases, each under an X server of its own ------------------------

struct Case {
    const char* screen;  // Xvfb's screen
    const char* scale;   // QT_SCALE_FACTOR
    const char* language;
};

std::optional<Fit> readReport(const fs::path& path) {
    std::ifstream in(path);
    Fit fit;
    bool framed = false;
    auto readRect = [](std::istringstream& line) {
        int x = 0, y = 0, w = 0, h = 0;
        line >> x >> y >> w >> h;
        return QRect(x, y, w, h);
    };
    for (std::string text; std::getline(in, text);) {
        std::istringstream line(text);
        std::string key;
        line >> key;
        if (key == "available") fit.available = readRect(line);
        if (key == "frame") {
            fit.frame = readRect(line);
            framed = true;
        }
        if (key == "window") fit.window = readRect(line);
        if (key == "clipped") fit.clipped << QString::fromStdString(text.substr(8));
    }
    if (!framed) return std::nullopt;
    return fit;
}

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DialogFit, TheWindowFitsTheScreenAndNoCaptionIsCut) {
    for (const char* program : {"Xvfb", "openbox", "xprop", "xwininfo"})
        if (!onPath(program)) GTEST_SKIP() << "needs " << program;
    const Case cases[] = {
        {"1024x600x24", "1", "zh_CN"},  {"1024x600x24", "1", "zh_TW"},  {"1024x600x24", "1", "en"},
        {"3840x2160x24", "2", "zh_CN"}, {"3840x2160x24", "2", "zh_TW"}, {"3840x2160x24", "2", "en"},
    };
    const fs::path artefacts(ORVALIS_ARTEFACTS);
    for (const Case& c : cases) {
        const std::string name = std::string("dialog-fit-") + c.language + "-" +
                                 std::string(c.screen).substr(0, std::string(c.screen).rfind('x'));
        SCOPED_TRACE(name);
        XServer server = startXvfb(artefacts / (name + "-xvfb.log"), c.screen);
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
        const std::string display = "DISPLAY=" + server.display;
        const pid_t windowManager =
            startWindowManager(server.display, artefacts / (name + "-openbox.log"));
        if (windowManager < 0) stop(server.pid);
        ASSERT_GT(windowManager, 0) << "openbox did not start";

        const fs::path report = artefacts / (name + ".txt");
        fs::remove(report);
        const pid_t probe =
            spawn({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                   "--gtest_filter=DialogFitProbe.*"},
                  artefacts / (name + ".log"), {},
                  {display, "QT_QPA_PLATFORM=xcb", std::string("QT_SCALE_FACTOR=") + c.scale,
                   std::string(kReportVariable) + "=" + report.string(),
                   std::string("ORVALIS_FIT_LANGUAGE=") + c.language,
                   "ORVALIS_FIT_PICTURE=" + (artefacts / (name + ".png")).string(),
                   // Checked for leaks as it ends (sanitizer builds): Qt's
                   // session bus library keeps a buffer to the end.
                   "LSAN_OPTIONS=suppressions=" ORVALIS_LSAN_SUPPRESSIONS});
        int status = -1;
        bool ended = false;
        for (int i = 0; i < 1200 && !(ended = ::waitpid(probe, &status, WNOHANG) == probe); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ended) stop(probe);
        stop(windowManager);
        stop(server.pid);

        const std::optional<Fit> fit = readReport(report);
        ASSERT_TRUE(fit) << "no report; see " << name << ".log";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << name << ".log";
        std::cout << name << ": window " << fit->window.width() << "x" << fit->window.height()
                  << ", frame " << fit->frame.width() << "x" << fit->frame.height() << " at "
                  << fit->frame.x() << "," << fit->frame.y() << "\n";
        // The window manager gave it a frame: the title bar counts.
        EXPECT_GT(fit->frame.height(), fit->window.height());
        EXPECT_TRUE(fit->available.contains(fit->frame))
            << "frame " << fit->frame.width() << "x" << fit->frame.height() << " at "
            << fit->frame.x() << "," << fit->frame.y() << " on " << fit->available.width() << "x"
            << fit->available.height();
        EXPECT_TRUE(fit->clipped.isEmpty()) << fit->clipped.join(u"\n"_s).toStdString();
    }
}

}  // namespace
}  // namespace orv::test

// The cases' program needs no application of its own; the probe's runs on
// the X server its case started.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet(orv::test::kReportVariable)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    orv::ConverterApp::prepareApplication();
    return RUN_ALL_TESTS();
}
