// dialog_bench: how fast the desktop program's main dialog answers, on Qt's
// offscreen platform.
//
//   start    from the program's first line to the converted sample on screen
//   1 MB     an option clicked with 1 MB of input: until the new result is in
//            the box with its polyphones coloured on screen
//   10 MB    the same with 10 MB: the longest time the window went without
//            its event loop running, whether the result box scrolled while
//            it filled, and the process's peak memory
//
// With `--load MB` (bench/load.sh runs it) the window is shown, an MB x 10^6
// byte text is put in the input box and converted in every layout with every
// notation (`--modes first`: the first of them only, for a clean peak per
// size; `--kana`: kana mode through MeCab too): one line per conversion with
// its time, the longest gap between two paints of the progress bar (1094;
// it is asked to repaint every 10 ms while it shows), the process's peak
// memory so far and the longest time the event loop did not turn.
//
// The dictionaries come from ORVALIS_BENCH_START (a folder holding dat/) or
// the repository's dat/; the text from ORVALIS_BENCH_TEXT (a UTF-8 file, see
// make-corpus.sh) or a made-up mix of sentences, numbers and Latin words.
// Run the release build: build/release/bench/dialog_bench
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/converter_core.h"
#include "main/control_ids.h"
#include "main/converter_app.h"
#include "main/kana_mode.h"
#include "main/main_dialog.h"
#include "widgets/box_text.h"
#ifdef ORVALIS_HAVE_KANA
#include "kana/mecab/mecab_input_method.h"
#endif
#include "platform/system/system_locale.h"
#include "widgets/text_boxes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const Clock::time_point kProcessStart = Clock::now();

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A start folder whose dat/ links to the dictionaries, so that the settings
// the dialog writes land in a scratch folder.
fs::path makeStartFolder() {
    const char* given = std::getenv("ORVALIS_BENCH_START");
    const fs::path source = given ? fs::path(given) / "dat" : fs::path(ORVALIS_SHIPPED_DAT);
    const fs::path folder =
        fs::temp_directory_path() / ("orvalis-dialog-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "dat");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Orvalis.ini")
            fs::create_symlink(entry.path(), folder / "dat" / entry.path().filename());
    return folder;
}

QString benchText(qsizetype bytes) {
    QString base;
    if (const char* file = std::getenv("ORVALIS_BENCH_TEXT")) {
        QFile in(QString::fromLocal8Bit(file));
        if (in.open(QIODevice::ReadOnly)) base = QString::fromUtf8(in.read(bytes));
    }
    if (base.isEmpty()) {
        const QString lines[] = {
            QStringLiteral("银行行长说，重要的事情要说三遍：我们明天上午九点在会议室开会。"),
            QStringLiteral("他长大以后当了音乐老师，每天都很快乐，也常常和朋友一起唱歌。"),
            QStringLiteral("The 2nd edition (ISBN 978-7-5086) was printed in 2019 年 10 月。"),
            QStringLiteral("这个地方的人都喜欢喝茶，还会把茶叶做成各种好吃的点心送给客人。"),
            QStringLiteral("请把调查结果发给我，我要重新调整数据，然后再给大家看一看。"),
        };
        for (int i = 0; base.toUtf8().size() < 64 * 1024; ++i)
            base += lines[i % 5] + QStringLiteral(" %1\n").arg(i);
    }
    QString text;
    text.reserve(bytes);
    while (text.toUtf8().size() < bytes)
        text += base;
    // Cut at a line end near the size asked for.
    const QByteArray utf8 = text.toUtf8().left(bytes);
    const qsizetype end = utf8.lastIndexOf('\n');
    return QString::fromUtf8(end > 0 ? utf8.left(end + 1) : utf8);
}

// Processes events until `done`; returns the longest stretch between two
// turns of the event loop.
template <typename Done>
double runUntil(Done done, double limitMs, bool* scrolled = nullptr,
                orv::MainDialog* dialog = nullptr) {
    double longest = 0;
    Clock::time_point last = Clock::now();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, msSince(last));
        last = Clock::now();
        if (scrolled && dialog) {
            QScrollBar* bar = dialog->resultBox()->verticalScrollBar();
            if (bar->maximum() > 10) {
                const int before = bar->value();
                bar->setValue(before + 5);
                *scrolled = *scrolled || bar->value() != before;
            }
        }
    });
    ticker.start(5);
    const Clock::time_point start = Clock::now();
    while (!done() && msSince(start) < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

// Paint events of one widget: the longest gap between two of them since
// reset().
class PaintGaps final : public QObject {
  public:
    void reset() {
        start_ = last_ = Clock::now();
        longest_ = 0;
        paints_ = 0;
    }
    double longestMs() const { return longest_; }
    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const double gap = msSince(last_);
            if (gap > 200 && std::getenv("ORVALIS_BENCH_GAPS"))
                std::fprintf(stderr, "gap %.0f ms ending %.0f ms after the start\n", gap,
                             msSince(start_));
            longest_ = std::max(longest_, gap);
            last_ = Clock::now();
            ++paints_;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    double longest_ = 0;
    int paints_ = 0;
};

int runLoad(orv::ConverterCore& core, orv::MainDialog& dialog, double megabytes, bool allModes,
            bool withKana) {
    using namespace orv::control;
    auto button = [&](int id) { return static_cast<QAbstractButton*>(dialog.control(id)); };
    const std::pair<const char*, int> layouts[] = {
        {"reading", layoutReadingOnly},      {"above", layoutReadingAbove},
        {"below", layoutHanziAbove},         {"hanzi-left", layoutHanziLeft},
        {"reading-left", layoutReadingLeft},
    };
    struct Notation {
        const char* name;
        std::vector<int> boxes;
        int wubiVersion = 0;
        bool kana = false;
    };
    std::vector<Notation> notations = {
        {"digits", {toneDigits}}, {"marks", {toneMarks}}, {"bopomofo", {bopomofo, toneMarks}},
        {"alt", {altNotation}},   {"wubi86", {wubi}, 1},  {"wubi98", {wubi}, 2},
    };
    if (withKana) notations.push_back({"kana", {kana}, 0, true});

    const QString text = benchText(static_cast<qsizetype>(megabytes * 1e6));
    const double inputMB = static_cast<double>(text.toUtf8().size()) / 1e6;
    const Clock::time_point filling = Clock::now();
    dialog.setInputText(text);
    std::printf("# %.1f MB in the input box in %.0f ms; peak %.0f MiB\n", inputMB, msSince(filling),
                peakMiB());
    {
        // What every conversion does on the dialog's thread before its own
        // thread starts.
        const Clock::time_point reading = Clock::now();
        const QString boxText = dialog.inputText();
        const double readMs = msSince(reading);
        const Clock::time_point encoding = Clock::now();
        const orv::GbkText engineText = orv::engineTextFromBox(boxText);
        std::printf("# the input box read in %.0f ms, made engine text (%zu bytes) in %.0f ms\n",
                    readMs, engineText.bytes.size(), msSince(encoding));
    }

    // The bar is asked to repaint every 10 ms while it shows; it paints as
    // soon as the event loop turns.
    QWidget* bar = dialog.control(progressBar);
    PaintGaps gaps;
    bar->installEventFilter(&gaps);
    QTimer nudge;
    QObject::connect(&nudge, &QTimer::timeout, [bar] {
        if (bar->isVisible()) bar->update();
    });
    nudge.start(10);

    const int notationBoxes[] = {toneDigits, toneMarks, bopomofo, altNotation, wubi, kana};
    int failures = 0;
    for (const Notation& notation : notations) {
        for (const auto& [layoutName, layout] : layouts) {
            // The controls are set without clicks (a click converts); the
            // kana box only acts through its click.
            for (int id : notationBoxes)
                if (id != kana)
                    button(id)->setChecked(std::find(notation.boxes.begin(), notation.boxes.end(),
                                                     id) != notation.boxes.end());
            core.modes.altNotation = button(altNotation)->isChecked();
            core.modes.wubiCodes = button(wubi)->isChecked();
            if (notation.wubiVersion) core.settings().wubiVer = notation.wubiVersion;
            if (button(kana)->isChecked() != notation.kana) {
                button(kana)->click();
                dialog.waitForConversion();
            }
            button(spaces)->setChecked(true);
            button(layout)->setChecked(true);

            const Clock::time_point start = Clock::now();
            gaps.reset();
            dialog.convertText();
            // The longest the event loop waited: the click itself, or a turn.
            const double clickMs = msSince(start);
            const double loopMs =
                std::max(clickMs, runUntil([&] { return !dialog.isConverting(); }, 1800000));
            const double seconds = msSince(start) / 1000;
            const qsizetype resultChars = dialog.resultBox()->document()->characterCount();
            const bool ok = resultChars > text.size() / 4;
            failures += ok ? 0 : 1;
            std::printf("dialog %s/%s %.1f %.2f %.0f %d %.0f %lld %.0f%s\n", notation.name,
                        layoutName, inputMB, seconds, gaps.longestMs(), gaps.paints(), peakMiB(),
                        static_cast<long long>(resultChars), loopMs, ok ? "" : " SHORT");
            std::fflush(stdout);
            if (!allModes) break;
        }
        if (!allModes) break;
    }
    // What the next conversion starts with on the dialog's thread: the old
    // result goes.
    const qsizetype chars = dialog.resultBox()->document()->characterCount();
    const Clock::time_point clearing = Clock::now();
    dialog.resultBox()->clear();
    std::printf("# a result box of %lld characters cleared in %.0f ms\n",
                static_cast<long long>(chars), msSince(clearing));
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    double loadMB = 0;
    bool allModes = true, withKana = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--load") && i + 1 < argc)
            loadMB = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--modes") && i + 1 < argc)
            allModes = std::strcmp(argv[++i], "first") != 0;
        else if (!std::strcmp(argv[i], "--kana"))
            withKana = true;
    }
    const fs::path folder = makeStartFolder();

    // --- Start: the program's own sequence up to the painted sample.
    auto app = std::make_unique<QApplication>(argc, argv);
    orv::ConverterApp::prepareApplication();
    const double appMs = msSince(kProcessStart);
    orv::ConverterCore core(orv::CoreEnvironment{folder, orv::isBig5System(), nullptr, nullptr});
    orv::MainDialog dialog(core);
    core.readSettings();
#ifdef ORVALIS_HAVE_KANA
    std::unique_ptr<orv::MecabInputMethod> ime;
    if (withKana) {
        ime = std::make_unique<orv::MecabInputMethod>();
        new orv::KanaMode(dialog, *ime);  // owned by the dialog
    }
#else
    if (withKana) std::fprintf(stderr, "dialog_bench: built without MeCab, no kana mode\n");
    withKana = false;
#endif
    dialog.applyColours();
    dialog.initialise();
    dialog.show();
    bool painted = false;
    QObject::connect(&dialog, &orv::MainDialog::conversionFinished, [] {});
    runUntil([&] { return painted = dialog.isVisible() && !dialog.resultText().isEmpty(); }, 5000);
    dialog.resultBox()->viewport()->repaint();
    const double startMs = msSince(kProcessStart);
    std::printf("start to converted sample on screen   %7.1f ms  (QApplication %.1f ms)%s\n",
                startMs, appMs, painted ? "" : "  NOT SHOWN");

    if (loadMB > 0) {
        const int failures = runLoad(core, dialog, loadMB, allModes, withKana);
        dialog.hide();
        std::error_code ec;
        fs::remove_all(folder, ec);
        return failures == 0 ? 0 : 1;
    }

    // --- Options on long texts: polyphones coloured, characters in the result.
    auto click = [&](int id) { static_cast<QAbstractButton*>(dialog.control(id))->click(); };
    click(orv::control::layoutHanziLeft);
    click(orv::control::markPolyphones);
    for (const qsizetype size : {qsizetype{1} << 20, qsizetype{10} << 20}) {
        const QString text = benchText(size);
        const Clock::time_point filling = Clock::now();
        dialog.setInputText(text);  // what a dropped file costs before it converts
        const double fillMs = msSince(filling);
        click(orv::control::spaces);  // the first conversion of this text
        runUntil([&] { return !dialog.isConverting(); }, 600000);

        const Clock::time_point start = Clock::now();
        bool scrolled = false;
        click(orv::control::spaces);
        const double longest =
            runUntil([&] { return !dialog.isConverting(); }, 600000, &scrolled, &dialog);
        dialog.resultBox()->verticalScrollBar()->setValue(0);
        dialog.resultBox()->viewport()->repaint();  // the shown blocks coloured
        const double ms = msSince(start);
        std::printf(
            "%5.1f MB input, option clicked        %7.1f ms to the coloured result; "
            "event loop waited at most %.1f ms; %s while filling; %d result lines; "
            "input box filled in %.1f ms\n",
            text.toUtf8().size() / 1048576.0, ms, longest, scrolled ? "scrolled" : "did not scroll",
            dialog.resultBox()->document()->blockCount(), fillMs);
    }
    std::printf("peak memory                           %7.1f MiB\n", peakMiB());

    dialog.hide();
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
