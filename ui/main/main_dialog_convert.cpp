// The main dialog's start and its conversion driver.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <thread>

#include "core/converter_core.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "main/result_stream.h"
#include "platform/opencc/opencc_simplified_mapper.h"
#include "reading/conversion_flags.h"
#include "settings/option_notation.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/progress_bar.h"
#include "widgets/prompts.h"
#include "widgets/settings_colour.h"
#include "widgets/text_boxes.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// How long one turn of the event loop may spend putting result text into
// the box while a long conversion runs: the window paints in between.
constexpr qint64 kFillSliceMs = 40;

struct FlagControl {
    int id;
    std::uint32_t bit;
};

// Controls that stand for one bit each. The 注音符号 box chooses a notation
// instead.
constexpr FlagControl kFlagControls[] = {
    {control::toneDigits, flag::toneDigits},
    {control::capitalize, flag::capitalize},
    {control::allCaps, flag::allCaps},
    {control::firstLetter, flag::firstLetter},
    {control::hanziOnly, flag::hanziOnly},
    {control::spaces, flag::spaces},
    {control::traditional, flag::traditional},
    {control::toneMarks, flag::toneMarks},
    {control::letterForms, flag::letterForms},
    {control::layoutReadingAbove, flag::readingAbove},
    {control::layoutHanziAbove, flag::hanziAbove},
    {control::layoutHanziLeft, flag::hanziLeft},
    {control::layoutReadingLeft, flag::readingLeft},
    {control::markPolyphones, flag::markPolyphones},
    {control::segmentation, flag::segmentation},
};

// The first bit that is set chooses the radio button; none chooses the last.
struct RadioChoice {
    std::uint32_t bit;
    int id;
};
constexpr RadioChoice kCaseChoice[] = {
    {flag::capitalize, control::capitalize},
    {flag::allCaps, control::allCaps},
    {0, control::lowerCase},
};
constexpr RadioChoice kLayoutChoice[] = {
    {flag::readingAbove, control::layoutReadingAbove},
    {flag::hanziAbove, control::layoutHanziAbove},
    {flag::hanziLeft, control::layoutHanziLeft},
    {flag::readingLeft, control::layoutReadingLeft},
    {0, control::layoutReadingOnly},
};

template <std::size_t N>
int chosenRadio(const RadioChoice (&choices)[N], std::uint32_t flags) {
    for (const RadioChoice& choice : choices)
        if (choice.bit == 0 || (flags & choice.bit)) return choice.id;
    return choices[N - 1].id;
}

// A settings file that is there but cannot be read (a folder, no read
// permission) leaves the defaults in force: said once, at start, since every
// later write to it is refused rather than replacing it with the defaults.
void tellUnreadableSettings(Prompts& prompts, const SettingsFile& file, const QString& caption) {
    const int problem = file.readProblem();
    if (problem == 0) return;
    const QString text = u"无法读取设置文件:\n%1\n(%2)\n本次使用默认设置, 该文件不会被改写。"_s.arg(
        QString::fromStdString(file.path().string()), QString::fromUtf8(std::strerror(problem)));
    const QByteArray utf8 = text.toUtf8(), title = caption.toUtf8();
    prompts.showMessage(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
        std::string_view(title.constData(), static_cast<std::size_t>(title.size())));
}

}  // namespace

void MainDialog::initialise() {
    tellUnreadableSettings(*prompts_, core_.settingsFile(), windowTitle());
    AppSettings& settings = core_.settings();
    // The text the user left at the last close comes back; else the sample.
    if (!restoreKeptInput() && settings.showSample == 0) setInputText(QString());
    applyFontSize();
    core_.loadReplacementRules();
    loadDictionaries();
    updateWubiCaption();
    setControlsFromFlags(core_.startFlags());
    initialised_ = true;
    convertText();
    inputBox_->setFocus();
}

std::uint32_t MainDialog::flagsFromControls() const {
    std::uint32_t flags = 0;
    for (const FlagControl& c : kFlagControls)
        if (static_cast<const QAbstractButton*>(control(c.id))->isChecked()) flags |= c.bit;
    const bool bopomofo =
        static_cast<const QAbstractButton*>(control(control::bopomofo))->isChecked();
    return flagsFor(bopomofo ? Notation::bopomofo : Notation::pinyin, flags);
}

void MainDialog::setControlsFromFlags(std::uint32_t flags) {
    for (const FlagControl& c : kFlagControls) {
        auto* button = static_cast<QAbstractButton*>(control(c.id));
        if (!qobject_cast<QRadioButton*>(button)) button->setChecked((flags & c.bit) != 0);
    }
    static_cast<QAbstractButton*>(control(control::bopomofo))
        ->setChecked(notationOf(flags) == Notation::bopomofo);
    // Only the first capitalisation bit and the first layout bit count.
    static_cast<QAbstractButton*>(control(chosenRadio(kCaseChoice, flags)))->setChecked(true);
    static_cast<QAbstractButton*>(control(chosenRadio(kLayoutChoice, flags)))->setChecked(true);
}

bool MainDialog::isConverting() const {
    return runner_.running();
}

void MainDialog::waitForConversion() {
    while (runner_.running()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (runner_.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void MainDialog::stopConversion() {
    if (!runner_.running()) return;
    // Its thread ends at its next piece; the pump shows nothing more of it.
    runner_.conversion()->cancel();
    convertAgain_ = false;
}

void MainDialog::ensureSimplifier(std::uint32_t flags) {
    if (!(flags & flag::traditional) || simplifier_) return;
    simplifier_ = std::make_unique<OpenccSimplifiedMapper>();
    core_.setSimplifier(simplifier_.get());
}

void MainDialog::setResultWrap(std::uint32_t flags) {
    // Stacked lines must stay side by side; readings alone wrap, except
    // in kana mode.
    bool wrap = !(flags & flag::twoLineLayouts);
    if (!(flags & (flag::twoLineLayouts | flag::hanziLeft | flag::readingLeft)) &&
        core_.settings().kanaMode)
        wrap = false;
    if (wrap == resultWrapped_) return;
    resultWrapped_ = wrap;
    resultBox_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void MainDialog::prepareHighlighter(std::uint32_t flags) {
    PolyphoneHighlighter& highlighter = resultBox_->highlighter();
    highlighter.setColour(toQColor(core_.settings().duoYinZiColor));
    highlighter.setEnabled((flags & flag::markPolyphones) != 0);
    const QFont font = resultBox_->font();
    highlighter.setKeptColumns(flags & flag::twoLineLayouts ? &font : nullptr);
    highlighter.clearCharacters();
}

void MainDialog::convertText() {
    ++conversionsAsked_;
    if (runner_.running()) {
        // The running conversion stops at its next piece; this one follows.
        runner_.conversion()->cancel();
        convertAgain_ = true;
        return;
    }
    const std::uint32_t flags = flagsFromControls();
    setResultWrap(flags);
    if (core_.resultHandEdited) {
        const QString question = QCoreApplication::translate(
            "MainDialogConvert",
            "你已编辑过同音字了, 如果选择\"是\"将会删除文本框里内容\n, 是否继续?");
        if (!prompts_->askYesNo(question, windowTitle())) {
            // The edited result stays, and with it the options it was made
            // with: a reading picked later, an export or the stored "Type"
            // must not take it for a result of the options just clicked.
            keepResultOptions();
            Q_EMIT conversionFinished();
            return;
        }
        core_.resultHandEdited = false;
    }
    ensureSimplifier(flags);
    // Every character of the box takes at least one engine byte: a box with
    // this many is long, and its text is encoded on the conversion's thread.
    const int characters = inputBox_->document()->characterCount() - 1;
    if (static_cast<std::size_t>(std::max(characters, 0)) >= backgroundThreshold_) {
        startBackground(GbkText{}, flags);
        return;
    }
    GbkText input = engineTextFromBox(inputBox_->toPlainText());
    if (input.bytes.size() >= backgroundThreshold_)
        startBackground(std::move(input), flags);
    else
        convertNow(std::move(input), flags);
}

void MainDialog::keepResultOptions() {
    core_.modes = resultModes_;
    setControlsFromFlags(core_.lastFlags());
    static_cast<QAbstractButton*>(control(control::altNotation))
        ->setChecked(resultModes_.altNotation);
    static_cast<QAbstractButton*>(control(control::wubi))->setChecked(resultModes_.wubiCodes);
}

void MainDialog::convertNow(GbkText input, std::uint32_t flags) {
    resultModes_ = core_.modes;
    const bool keep = (flags & flag::markPolyphones) != 0;
    WholeResult result(input.placeholders, keep);
    ConvertOptions options;
    options.progress = progressBar_;
    options.threads = 1;
    options.keepPolyphoneChars = keep;
    core_.convertStream(input.bytes, flags, options, result);
    if (flags & flag::segmentation) showSegmentedInput(input);
    prepareHighlighter(flags);
    resultBox_->highlighter().setCharacters(result.polyphones());
    showResult(result.text());
    Q_EMIT conversionFinished();
}

void MainDialog::showResult(const QString& text) {
    resultBox_->setPlainText(text);  // caret at the start, first line at the top
}

void MainDialog::showSegmentedInput(const GbkText& segmented) {
    segmentationPlaceholders_ = segmented.placeholders;
    const QString text = boxTextFromEngine(segmented.bytes, segmented.placeholders);
    if (text == inputBox_->toPlainText()) return;
    const int position = inputBox_->textCursor().position();
    const bool atEnd = inputBox_->textCursor().atEnd();
    inputBox_->setPlainText(text);
    QTextCursor cursor = inputBox_->textCursor();
    if (atEnd)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(std::min(position, static_cast<int>(text.size())));
    inputBox_->setTextCursor(cursor);
}

void MainDialog::startBackground(GbkText input, std::uint32_t flags) {
    resultModes_ = core_.modes;
    // The job is taken with the new flags recorded, so that it carries the
    // word lists when they segment.
    core_.setLastFlags(flags);
    BackgroundConversion::Request request;
    request.job = core_.job();
    // No text given: the box's text, encoded on the conversion's thread.
    if (input.bytes.empty())
        request.boxText = inputBox_->toPlainText();
    else
        request.input = std::move(input);
    request.flags = flags;
    request.threads = defaultConversionThreads();
    request.keepPolyphones = (flags & flag::markPolyphones) != 0;

    prepareHighlighter(flags);
    resultBox_->setUndoRedoEnabled(false);
    resultBox_->clear();
    backlog_.clear();
    backgroundDone_ = false;
    inputRevision_ = inputBox_->document()->revision();
    runner_.start(std::move(request));
    // Busy until the conversion knows how many steps it has: the text is
    // still being encoded.
    progressBar_->show(0);
}

void MainDialog::pumpBackground(BackgroundConversion& conversion,
                                BackgroundConversion::Ready ready) {
    QElapsedTimer clock;
    clock.start();
    backgroundDone_ = backgroundDone_ || ready.finished;
    if (conversion.cancelled()) {
        backlog_.clear();
    } else {
        for (QString& piece : ready.pieces)
            backlog_.push_back(std::move(piece));
        if (ready.progressMaximum > 0) {
            if (progressBar_->isHidden() || progressBar_->maximum() != ready.progressMaximum)
                progressBar_->show(ready.progressMaximum);
            progressBar_->setValue(std::min(ready.progressPosition, ready.progressMaximum));
        }
        if (resultBox_->highlighter().addCharacters(conversion.polyphones()))
            resultBox_->viewport()->update();
        if (!backlog_.empty()) {
            QTextCursor end(resultBox_->document());
            end.movePosition(QTextCursor::End);
            while (!backlog_.empty() && clock.elapsed() < kFillSliceMs) {
                end.insertText(backlog_.front());
                backlog_.pop_front();
            }
        }
    }
    if (backgroundDone_ && backlog_.empty()) finishBackground();
}

void MainDialog::finishBackground() {
    std::unique_ptr<BackgroundConversion> conversion = runner_.release();
    conversion->join();
    progressBar_->hide();
    resultBox_->setUndoRedoEnabled(true);
    if (!conversion->cancelled() && conversion->complete()) {
        const std::uint32_t flags = conversion->flags();
        core_.setLastFlags(flags);
        if (flags & flag::segmentation) {
            core_.setPreSegmentationText(conversion->session().preSegmentationText);
            // Text typed meanwhile is the user's; it is not replaced.
            if (inputBox_->document()->revision() == inputRevision_)
                showSegmentedInput(conversion->input());
        }
        resultBox_->highlighter().addCharacters(conversion->polyphones());
        resultBox_->moveCursor(QTextCursor::Start);
        resultBox_->viewport()->update();
        Q_EMIT conversionFinished();
    }
    if (convertAgain_) {
        convertAgain_ = false;
        convertText();
    }
}

}  // namespace orv
