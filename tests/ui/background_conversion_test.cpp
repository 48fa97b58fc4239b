// Long texts: converted on a thread of their own while the window goes on,
// with the same result as a short text would get, and polyphones coloured
// only where the result box shows them.
#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "control_ids.h"
#include "dialog_fixture.h"
#include "polyphone_highlighter.h"
#include "reading/conversion_flags.h"
#include "text_boxes.h"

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
    dialog->convertText();
    // Nothing is shown before the event loop runs: the text is converted
    // elsewhere.
    EXPECT_TRUE(dialog->isConverting());
    EXPECT_TRUE(dialog->resultText().isEmpty());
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

TEST_F(BackgroundConversionTest, ClearingStopsIt) {
    dialog->convertText();
    dialog->clearBoxes();
    dialog->waitForConversion();
    EXPECT_TRUE(dialog->inputText().isEmpty());
    EXPECT_TRUE(dialog->resultText().isEmpty());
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
