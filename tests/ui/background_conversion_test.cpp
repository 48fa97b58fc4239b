// Long texts: converted on a thread of their own while the window goes on,
// with the same result as a short text would get, and polyphones coloured
// only where the result box shows them.
#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "dialog_fixture.h"
#include "dialogs/small_dialogs.h"
#include "main/control_ids.h"
#include "main/result_stream.h"
#include "reading/conversion_flags.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/text_boxes.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

// About 400 KB of GBK: long enough to be cut into several pieces.
QString longText() {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += u"第%1行：银行行长说重要的事情要说三遍。Hello, 中国！\n"_s.arg(i);
    return text;
}

class BackgroundConversionTest : public DialogTest {
  protected:
    void SetUp() override {
        start("Type=8352");  // 0x20A0: tone marks, spaces, polyphones coloured
        dialog->setBackgroundThreshold(4096);
        text = longText();
        dialog->setInputText(text);
    }
    QString text;
};

TEST_F(BackgroundConversionTest, GivesTheSameResultAsAShortConversion) {
    // Characters GBK lacks take placeholders, made on the conversion's thread.
    text += u"表情😀和𠀀不在GBK里\n"_s;
    dialog->setInputText(text);
    dialog->convertText();
    // Nothing is shown before the event loop runs: the text is converted
    // elsewhere. The progress bar shows at once.
    EXPECT_TRUE(dialog->isConverting());
    EXPECT_TRUE(dialog->resultText().isEmpty());
    EXPECT_FALSE(dialog->control(control::progressBar)->isHidden());
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), reference(text, 0x20A0));
    EXPECT_EQ(core->lastFlags(), 0x20A0u);
    EXPECT_TRUE(dialog->control(control::progressBar)->isHidden());
    PolyphoneHighlighter& highlighter = dialog->resultBox()->highlighter();
    EXPECT_TRUE(highlighter.colours(u'行'));
    EXPECT_FALSE(highlighter.colours(u'第'));
}

TEST_F(BackgroundConversionTest, AnOptionChangedMeanwhileConvertsAfresh) {
    dialog->convertText();
    button(control::spaces)->click();      // off
    button(control::toneDigits)->click();  // on
    dialog->waitForConversion();
    EXPECT_EQ(core->lastFlags(), 0x2081u);
    EXPECT_EQ(dialog->resultText(), reference(text, 0x2081));
}

// Clicks on layouts and notations in quick succession, each while the
// conversion of the one before still fills the result box: the box ends
// with the whole text in the last choice, nothing of the earlier ones.
TEST_F(BackgroundConversionTest, OptionsClickedInQuickSuccessionLeaveTheLastChoiceOnly) {
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"reading line above", [&] { button(control::layoutReadingAbove)->click(); }},
        {"bopomofo", [&] { button(control::bopomofo)->click(); }},
        {"hanzi left", [&] { button(control::layoutHanziLeft)->click(); }},
        {"alternative notation", [&] { button(control::altNotation)->click(); }},
        {"bopomofo off", [&] { button(control::bopomofo)->click(); }},
        {"Wubi", [&] { button(control::wubi)->click(); }},
        {"Wubi-98", [&] { dialog->runCommand(command::wubiVersion); }},
        {"hanzi line above", [&] { button(control::layoutHanziAbove)->click(); }},
        {"Wubi off", [&] { button(control::wubi)->click(); }},
        {"tone digits", [&] { button(control::toneDigits)->click(); }},
        {"reading left", [&] { button(control::layoutReadingLeft)->click(); }},
    };
    dialog->convertText();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(dialog->isConverting());
        QTest::qWait(15);  // a few pieces reach the box
        step.act();
    }
    dialog->waitForConversion();
    const std::uint32_t flags = dialog->flagsFromControls();
    EXPECT_EQ(core->lastFlags(), flags);
    EXPECT_TRUE(core->modes.altNotation);
    EXPECT_FALSE(core->modes.wubiCodes);
    EXPECT_EQ(dialog->resultText(), reference(text, flags));
}

// A conversion's text converted with the tables the core holds now.
QString convertedNow(ConverterCore& core, const QString& text, std::uint32_t flags) {
    GbkText input = engineTextFromBox(text);
    return boxTextFromEngine(ConverterCore::convertWith(core.job(), input.bytes, flags),
                             input.placeholders);
}

// An added phrase reaches the next conversion, not the one running; a
// reload while one runs starts it afresh with the tables read. Either way
// the box never holds pieces converted with different tables.
TEST_F(BackgroundConversionTest, TablesChangedMeanwhileReachTheNextConversionWhole) {
    // Long enough that the box is still filling when the tables change.
    text = text.repeated(6);
    dialog->setInputText(text);
    const std::uint32_t flags = 0x20A0;
    const QString before = convertedNow(*core, text, flags);
    dialog->convertText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->resultText().isEmpty(); }, 20000));
    ASSERT_TRUE(dialog->isConverting());
    ASSERT_TRUE(core->addPhrases(toGbk(u"说"_s), "shui4", toGbk(u"长说"_s)).mapChanged);
    const QString added = convertedNow(*core, text, flags);
    ASSERT_NE(added, before);
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), before);

    dialog->convertText();
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), added);

    // The reload forgets the phrase that was never saved.
    dialog->convertText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->resultText().isEmpty(); }, 20000));
    ASSERT_TRUE(dialog->isConverting());
    ASSERT_TRUE(dialog->runCommand(command::reloadDictionaries));
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), before);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(BackgroundConversionTest, ClearingStopsIt) {
    dialog->convertText();
    dialog->clearBoxes();
    dialog->waitForConversion();
    EXPECT_TRUE(dialog->inputText().isEmpty());
    EXPECT_TRUE(dialog->resultText().isEmpty());
}

// The runner both faces share: a conversion started while another runs
// drops it, so the pump hears only of the latest, until its owner takes it.
TEST_F(BackgroundConversionTest, TheRunnerHandsOnOnlyTheLatestConversion) {
    std::unique_ptr<BackgroundConversion> taken;
    std::vector<const BackgroundConversion*> pumped;
    QString result;
    ConversionRunner* self = nullptr;
    ConversionRunner runner(
        [&](BackgroundConversion& conversion, BackgroundConversion::Ready ready) {
            pumped.push_back(&conversion);
            for (const QString& piece : ready.pieces)
                result += piece;
            if (ready.finished) taken = self->release();
        });
    self = &runner;
    auto request = [&](const QString& input) {
        BackgroundConversion::Request request;
        request.job = core->job();
        request.input = engineTextFromBox(input);
        request.flags = 0x20A0;
        request.threads = 2;
        return request;
    };
    runner.start(request(text));
    runner.start(request(u"银行行长\n"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken != nullptr; }, 20000));
    taken->join();
    EXPECT_TRUE(taken->complete());
    EXPECT_EQ(result, reference(u"银行行长\n"_s, 0x20A0));
    for (const BackgroundConversion* conversion : pumped)
        EXPECT_EQ(conversion, taken.get());
    EXPECT_FALSE(runner.running());
}

TEST_F(BackgroundConversionTest, ClosingStopsItAndSavesTheOptions) {
    dialog->show();
    dialog->convertText();
    dialog->close();
    EXPECT_FALSE(dialog->isConverting());
    EXPECT_EQ(folder.dialogValue("Type"), "8352");
}

TEST_F(BackgroundConversionTest, SegmentedTextReplacesTheInputUnlessItWasEditedMeanwhile) {
    button(control::segmentation)->click();
    dialog->waitForConversion();
    EXPECT_NE(dialog->inputText(), text);
    EXPECT_EQ(QString(dialog->inputText()).remove(u' '), QString(text).remove(u' '));
    EXPECT_EQ(dialog->resultText(), reference(dialog->inputText(), 0xA0A0));

    dialog->setInputText(text);
    dialog->convertText();
    dialog->inputBox()->appendPlainText(u"typed"_s);
    dialog->waitForConversion();
    EXPECT_TRUE(dialog->inputText().endsWith(u"typed"_s));
    EXPECT_TRUE(dialog->inputText().startsWith(text.left(20)));
}

TEST_F(DialogTest, OnlyTheBlocksOnScreenAreColoured) {
    start("Type=10240");  // hanzi left of their readings, polyphones coloured
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->setInputText(longText());
    dialog->convertText();
    dialog->waitForConversion();
    ResultBox* box = dialog->resultBox();
    box->viewport()->repaint();

    const QTextDocument* document = box->document();
    PolyphoneHighlighter& highlighter = box->highlighter();
    auto colouredRanges = [](const QTextBlock& block) {
        int coloured = 0;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.foreground().color() == QColor(0x80, 0x00, 0xFF)) ++coloured;
        return coloured;
    };
    const QTextBlock first = document->firstBlock();
    EXPECT_TRUE(highlighter.isColoured(first));
    EXPECT_GT(colouredRanges(first), 0);
    const QTextBlock last = document->lastBlock().previous();
    EXPECT_FALSE(highlighter.isColoured(last));
    EXPECT_EQ(colouredRanges(last), 0);

    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    box->viewport()->repaint();
    EXPECT_TRUE(highlighter.isColoured(last));
    EXPECT_GT(colouredRanges(last), 0);

    // A new colour colours the shown blocks anew.
    highlighter.setColour(Qt::red);
    EXPECT_FALSE(highlighter.isColoured(last));
    box->viewport()->repaint();
    EXPECT_TRUE(highlighter.isColoured(last));
}

}  // namespace
}  // namespace orv::test
