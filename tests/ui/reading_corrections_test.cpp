// Correcting readings by hand, through the real widgets offscreen: the mouse
// over the result box, the polyphone tip and what a click on it puts in the
// result in every layout, the reading editor, the phrase dialog and the
// phrase file it saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/phrase_addition.h"
#include "core/reading_replacement.h"
#include "dialog_fixture.h"
#include "dialogs/phrase_add_dialog.h"
#include "dialogs/reading_edit_dialog.h"
#include "dictionary/scrambled_file.h"
#include "main/control_ids.h"
#include "main/reading_corrections.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/polyphone_tip.h"
#include "widgets/text_boxes.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

std::string gbkOf(const QString& text) {
    return engineTextFromBox(text).bytes;
}

QString textOf(std::string_view gbk) {
    return boxTextFromEngine(gbk);
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void clickAt(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(target, QEvent::MouseButtonPress, at, button);
    sendMouse(target, QEvent::MouseButtonRelease, at, button);
}

// Runs `act` on the modal dialog of type D once a command has opened it; a
// dialog still open after five seconds is closed and the test fails.
template <typename D>
void whenOpened(std::function<void(D&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog is not open";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(*dialog);
        QPointer<D> guard(dialog);
        QTimer::singleShot(5000, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                guard->reject();
            }
        });
    });
}

template <typename W>
W* child(QWidget& dialog, int id) {
    auto* widget = dialog.findChild<W*>(u"control%1"_s.arg(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// --- Positions between the box and the engine -------------------------------

TEST(BoxPositions, EveryCharacterIsFoundAtItsBytesAndBack) {
    // ASCII, GBK, characters outside GBK (one unit and a surrogate pair) and
    // line ends on both sides of one another.
    const QString texts[] = {
        u"a行b"_s,
        u"한行😀\n行a\n\n😀"_s,
        u"😀😀한\n한行行"_s,
        u"ā行ㄅ，€x"_s,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const GbkText whole = engineTextFromBox(text);
        for (int i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i].isLowSurrogate()) continue;
            const std::size_t at = engineOffsetOf(text, i);
            EXPECT_EQ(boxIndexOf(whole.bytes, at, whole.placeholders), i) << "index " << i;
            if (i == text.size()) {
                EXPECT_EQ(at, whole.bytes.size());
                continue;
            }
            // The bytes there are the character's own.
            const int units = text[i].isHighSurrogate() ? 2 : 1;
            const std::size_t next = engineOffsetOf(text, i + units);
            EXPECT_EQ(boxTextFromEngine(std::string_view(whole.bytes).substr(at, next - at),
                                        whole.placeholders),
                      text[i] == u'\n' ? u"\n"_s : text.mid(i, units))
                << "index " << i;
        }
    }
}

// --- The mouse over the result box ---------------------------------------------

class ResultBoxMouse : public ::testing::Test {
  protected:
    void SetUp() override {
        box.resize(500, 200);
        box.setFont(MainDialog::displayFont(20));
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setPlainText(u"行a行\n重 重"_s);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // A point over the character at `index`, `fraction` of the way across it.
    QPoint over(int index, double fraction) {
        QTextCursor cursor(box.document());
        cursor.setPosition(index);
        const QRect left = box.cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = box.cursorRect(cursor);
        return QPoint(left.left() + static_cast<int>((right.left() - left.left()) * fraction),
                      left.center().y());
    }

    ResultBox box;
};

TEST_F(ResultBoxMouse, TheCharacterUnderThePointNotTheNearestGap) {
    const QString text = box.toPlainText();
    for (int index = 0; index < text.size(); ++index) {
        if (text[index] == u'\n') continue;
        for (double fraction : {0.15, 0.5, 0.85}) {
            SCOPED_TRACE(testing::Message() << "index " << index << " at " << fraction);
            EXPECT_EQ(box.characterIndexAt(over(index, fraction)), index);
        }
    }
}

TEST_F(ResultBoxMouse, NoCharacterBesideOrBelowTheText) {
    const QPoint endOfFirstLine = over(2, 1.0);
    EXPECT_EQ(box.characterIndexAt(endOfFirstLine + QPoint(15, 0)), -1);
    const QPoint lastLine = over(6, 0.5);
    EXPECT_EQ(box.characterIndexAt(QPoint(lastLine.x(), lastLine.y() + 60)), -1);
    EXPECT_EQ(box.characterIndexAt(QPoint(box.viewport()->width() - 5, lastLine.y())), -1);
}

TEST_F(ResultBoxMouse, OnlyColouredCharactersAreReportedAndNotWhileAButtonIsHeld) {
    std::bitset<0x10000> marked;
    marked[u'重'] = true;
    box.highlighter().setCharacters(marked);
    box.highlighter().setEnabled(true);
    std::vector<int> reported;
    QObject::connect(&box, &ResultBox::polyphoneHovered,
                     [&reported](int position, QChar, QPoint) { reported.push_back(position); });
    for (int index : {0, 1, 4, 5, 6})
        sendMouse(box.viewport(), QEvent::MouseMove, over(index, 0.8), Qt::NoButton);
    EXPECT_EQ(reported, (std::vector<int>{4, 6}));

    // A held button is what a move says is held: a drag (selecting) reports
    // nothing, and a press whose release another window took (the context
    // menu takes the right button's) does not stop the reports.
    auto dragTo = [&](QPoint at) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(at), QPointF(box.viewport()->mapToGlobal(at)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drag);
    };
    reported.clear();
    sendMouse(box.viewport(), QEvent::MouseButtonPress, over(0, 0.5), Qt::LeftButton);
    dragTo(over(4, 0.5));
    EXPECT_TRUE(reported.empty());
    sendMouse(box.viewport(), QEvent::MouseButtonRelease, over(0, 0.5), Qt::LeftButton);
    sendMouse(box.viewport(), QEvent::MouseMove, over(4, 0.5), Qt::NoButton);
    EXPECT_EQ(reported, (std::vector<int>{4}));

    reported.clear();
    sendMouse(box.viewport(), QEvent::MouseButtonPress, over(0, 0.5), Qt::RightButton);
    sendMouse(box.viewport(), QEvent::MouseMove, over(4, 0.5), Qt::NoButton);
    sendMouse(box.viewport(), QEvent::MouseMove, over(6, 0.5), Qt::NoButton);
    EXPECT_EQ(reported, (std::vector<int>{4, 6}));

    box.highlighter().setEnabled(false);
    reported.clear();
    sendMouse(box.viewport(), QEvent::MouseMove, over(6, 0.5), Qt::NoButton);
    EXPECT_TRUE(reported.empty());
}

// --- The tip's text, list and place ----------------------------------------------

TEST(TipText, PhraseRecordsInTheNotationOfTheResult) {
    CharDictionary dictionary;
    dictionary.polyphonePhrases[gbkOf(u"行"_s)] =
        gbkOf(u"\r\n  xing2 行走 旅行\r\n\r\nhang2 银行\nheng2\r\n"_s);
    std::string lines;
    ASSERT_TRUE(buildTipText(gbkOf(u"行"_s), dictionary, flag::toneMarks, false, lines));
    EXPECT_EQ(textOf(lines), u"xíng 行走 旅行\nháng 银行\nhéng"_s);
    ASSERT_TRUE(
        buildTipText(gbkOf(u"行"_s), dictionary, flag::toneDigits | flag::allCaps, false, lines));
    EXPECT_EQ(textOf(lines), u"XING2 行走 旅行\nHANG2 银行\nHENG2"_s);
    EXPECT_FALSE(buildTipText(gbkOf(u"中"_s), dictionary, flag::toneMarks, false, lines));
    EXPECT_TRUE(lines.empty());
}

TEST(TipText, AltNotationListsTheLinesOfTheCharacterOnly) {
    CharDictionary dictionary;
    // 黄 is BB C6, which also stands across the characters of 一七 (D2 BB C6
    // DF): only whole characters count.
    dictionary.altCharReadings = gbkOf(u"一七jat1\r\n黄wong4\r\n行hang4\r\n行 hong6 \r\n黄"_s);
    std::string lines;
    ASSERT_TRUE(buildTipText(gbkOf(u"黄"_s), dictionary, flag::allCaps, true, lines));
    EXPECT_EQ(textOf(lines), u"WONG4 黄"_s);  // the last 黄 has no line end: no line
    ASSERT_TRUE(buildTipText(gbkOf(u"行"_s), dictionary, 0, true, lines));
    EXPECT_EQ(textOf(lines), u"hang4 行\nhong6 行"_s);
    EXPECT_FALSE(buildTipText(gbkOf(u"七"_s), dictionary, 0, true, lines));
}

TEST(TipText, ARightClickCopiesLinesCutAtTheFirstSpaceFromTheTwentiethByte) {
    const struct {
        QString line;
        QString copied;
    } cases[] = {
        {u"háng 银行"_s, u"háng 银行"_s},                                  // short: whole
        {u"xing2 行走 旅行 行人 行程 步行"_s, u"xing2 行走 旅行 行人"_s},  // a space at byte 20
        {u"hang2 银行行长行情 行业"_s, u"hang2 银行行长行情 行业"_s},      // none from byte 20 on
        // Byte 20 is the second half of 行: the cut comes at the next space.
        {u"hang2 银行行长行情 行业 行家"_s, u"hang2 银行行长行情 行业"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::string tip = gbkOf(u"行"_s) + gbkOf(u"  "_s + c.line + u" "_s);
        EXPECT_EQ(textOf(tipListForClipboard(tip)), c.copied + u"\n"_s);
    }
    const std::string two = gbkOf(u"行"_s) + gbkOf(u"a 1\nb 2"_s);
    EXPECT_EQ(tipListForClipboard(two), "a 1\r\nb 2\r\n");
}

TEST(TipPlace, AboveTheMouseOrBelowTheLineAndAlwaysOnItsScreen) {
    constexpr int font = 20;
    const QSize text(180, 100);
    const QRect first(0, 0, 1280, 1024);
    const QRect second(1280, -200, 1920, 1080);  // to the right, reaching higher
    const QRect left(-1600, 0, 1600, 900);       // to the left of the first
    const struct {
        const char* name;
        QRect screen;
        QPoint mouse;
        QSize text;
        bool below;
    } cases[] = {
        {"middle", first, {600, 500}, text, false},
        {"top edge", first, {600, 30}, text, true},
        {"right edge", first, {1275, 500}, text, false},
        {"left edge", first, {2, 500}, text, false},
        {"bottom right corner", first, {1279, 1023}, text, false},
        {"too wide", first, {600, 500}, QSize(900, 100), false},
        {"second screen, middle", second, {2200, 300}, text, false},
        {"second screen, its top", second, {2200, -180}, text, true},
        {"second screen, its right edge", second, {3195, 300}, text, false},
        {"second screen, its left edge", second, {1282, 300}, text, false},
        {"screen on the left, its left edge", left, {-1598, 400}, text, false},
        {"screen on the left, its right edge", left, {-3, 400}, text, false},
        {"narrow screen", QRect(0, 0, 200, 600), {100, 300}, text, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect tip = tipGeometry(c.screen, c.mouse, c.text, font);
        EXPECT_TRUE(c.screen.contains(tip))
            << tip.x() << "," << tip.y() << " " << tip.width() << "x" << tip.height();
        EXPECT_LE(tip.width(), PolyphoneTip::kMaxTextWidth + PolyphoneTip::kFrame);
        EXPECT_EQ(tip.height(), c.text.height());
        if (c.below)
            EXPECT_GE(tip.top(), c.mouse.y() + font);  // under the character's line
        else
            EXPECT_LT(tip.bottom(), c.mouse.y());  // the character stays in sight
    }
    // Away from the edges it stands where the mouse is: 10 pixels left of it.
    EXPECT_EQ(tipGeometry(first, {600, 500}, text, font),
              QRect(590, 500 - 100 - 10, 180 + PolyphoneTip::kFrame, 100));
}

// --- The dialog: hover, tip, click ---------------------------------------------------

class Corrections : public test::DialogTest {
  protected:
    void startWith(std::uint32_t flags, const std::string& extra = {}) {
        start("Type=" + std::to_string(flags) + "\n" + extra);
        corrections = installReadingCorrections(*dialog, *core);
        dialog->move(100, 100);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void convert(const QString& input) {
        dialog->setInputText(input);
        dialog->convertText();
        dialog->waitForConversion();
    }

    ResultBox& box() const { return *dialog->resultBox(); }

    // The box index of the `n`th (from 0) `c` of the result.
    int indexOf(QChar c, int n) const {
        const QString text = box().toPlainText();
        int at = -1;
        for (int i = 0; i <= n; ++i)
            at = static_cast<int>(text.indexOf(c, at + 1));
        return at;
    }

    QPoint pointOver(int index, double fraction = 0.5) const {
        QTextCursor cursor(box().document());
        cursor.setPosition(index);
        const QRect left = box().cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = box().cursorRect(cursor);
        return QPoint(left.left() + static_cast<int>((right.left() - left.left()) * fraction),
                      left.center().y());
    }

    void hover(int index, double fraction = 0.5) {
        QTextCursor caret(box().document());
        caret.setPosition(index);
        box().setTextCursor(caret);
        box().ensureCursorVisible();
        sendMouse(box().viewport(), QEvent::MouseMove, pointOver(index, fraction), Qt::NoButton);
    }

    PolyphoneTip* tip() const { return corrections->tip(); }

    // Clicks the tip's line that offers `reading`; false when none does.
    bool pick(const QString& reading) {
        const QStringList lines = tip()->readingLines();
        for (int n = 0; n < lines.size(); ++n) {
            if (lines[n].section(u' ', 0, 0) != reading) continue;
            const int pitch = tip()->linePitch();
            clickAt(tip(), QPoint(20, (n + 1) * pitch + pitch / 2));
            return true;
        }
        return false;
    }

    ReadingCorrections* corrections = nullptr;
};

// The columns at which the tokens of a line (runs of non-blank characters)
// begin.
std::vector<int> tokenColumns(std::string_view line) {
    std::vector<int> columns;
    bool inToken = false;
    for (std::size_t i = 0; i < line.size(); i += gbk::charLength(line, i)) {
        const bool blank = line[i] == ' ';
        if (!blank && !inToken) columns.push_back(displayWidth(line.substr(0, i)));
        inToken = !blank;
    }
    return columns;
}

std::vector<std::string> gbkLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(u'\n'))
        lines.push_back(gbkOf(line));
    return lines;
}

struct LayoutCase {
    const char* name;
    std::uint32_t layout;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class EveryLayout : public Corrections, public testing::WithParamInterface<LayoutCase> {};

TEST_P(EveryLayout, APickedReadingReplacesTheOldOneWithTheLinesStillAligned) {
    const std::uint32_t flags =
        flag::spaces | flag::toneMarks | flag::markPolyphones | GetParam().layout;
    startWith(flags);
    // Characters outside GBK on the line before and on the character's own
    // line, before and after it; the new reading (le) is narrower than the
    // old one (liǎo), so the character line and the text around shift.
    convert(u"😀한 了\n行了한😀了解😀\n了山"_s);
    const QString before = box().toPlainText();
    const int target = indexOf(u'了', 2);  // 了解 on the middle line
    ASSERT_GE(target, 0);

    hover(target, 0.9);  // the right half of the glyph
    ASSERT_NE(tip(), nullptr);
    ASSERT_TRUE(tip()->isVisible());
    EXPECT_EQ(corrections->tipCharIndex(), target);
    EXPECT_TRUE(corrections->hideTimerRunning());
    ASSERT_TRUE(pick(u"le"_s)) << tip()->readingLines().join(u'|').toStdString();
    EXPECT_FALSE(tip()->isVisible());

    // What the core makes of the whole text at that character's bytes.
    const GbkText whole = engineTextFromBox(before);
    std::string expected = whole.bytes;
    std::size_t at = 0;
    for (int n = 0; n < 3; ++n)
        at = gbk::find(expected, gbkOf(u"了"_s), n == 0 ? 0 : at + 2);
    const ReadingReplacement reference =
        replaceReading(expected, at, gbkOf(u"了"_s), gbkOf(u"le"_s), core->lastFlags(),
                       core->settings().markRight);
    ASSERT_EQ(reference.outcome, ReadingReplacement::Outcome::replaced);
    const QString after = box().toPlainText();
    EXPECT_EQ(after, boxTextFromEngine(expected, whole.placeholders));
    EXPECT_FALSE(after.contains(u"liǎo"_s));
    EXPECT_EQ(box().textCursor().position(), indexOf(u'了', 2));
    EXPECT_TRUE(core->resultHandEdited);

    if (flags & flag::twoLineLayouts) {
        // Every token of the character line still stands over or under one
        // of the reading line, at the same column.
        const std::vector<std::string> lines = gbkLines(after);
        for (std::size_t reading = 0; reading + 1 < lines.size(); reading += 2) {
            const std::size_t characters = flags & flag::readingAbove ? reading + 1 : reading;
            const std::size_t readings = flags & flag::readingAbove ? reading : reading + 1;
            EXPECT_EQ(tokenColumns(lines[characters]), tokenColumns(lines[readings]))
                << "lines " << reading << " and " << reading + 1;
        }
    }

    // The next conversion asks before the edit is lost.
    prompts.answers = {false};
    click(control::toneDigits);
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(box().toPlainText(), after);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout,
                         testing::Values(LayoutCase{"ReadingAbove", flag::readingAbove},
                                         LayoutCase{"HanziAbove", flag::hanziAbove},
                                         LayoutCase{"HanziLeft", flag::hanziLeft},
                                         LayoutCase{"ReadingLeft", flag::readingLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Corrections, TheTipListsTheReadingsAndFollowsTheMouse) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::readingAbove,
              "FontSize=24\nDuoYinFirstLineTip=不改\n");
    convert(u"银行行长"_s);
    hover(indexOf(u'行', 0), 0.2);
    ASSERT_TRUE(tip() && tip()->isVisible());
    EXPECT_EQ(tip()->tipText().substr(0, 2), gbkOf(u"行"_s));
    std::string lines;
    ASSERT_TRUE(buildTipText(gbkOf(u"行"_s), *core->dictionary(), core->lastFlags(), false, lines));
    EXPECT_EQ(tip()->readingLines(), textOf(lines).split(u'\n'));
    EXPECT_GE(tip()->linePitch(), 24);
    EXPECT_LE(tip()->width(), PolyphoneTip::kMaxTextWidth + PolyphoneTip::kFrame);
    // Above the mouse, the character in sight.
    const QPoint mouse = box().viewport()->mapToGlobal(pointOver(indexOf(u'行', 0), 0.2));
    EXPECT_LT(tip()->geometry().bottom(), mouse.y());

    // Another polyphone: the same window, filled and placed again.
    PolyphoneTip* first = tip();
    const QRect firstPlace = tip()->geometry();
    hover(indexOf(u'长', 0));
    EXPECT_EQ(tip(), first);
    EXPECT_EQ(tip()->tipText().substr(0, 2), gbkOf(u"长"_s));
    EXPECT_NE(tip()->geometry(), firstPlace);
    EXPECT_EQ(corrections->tipCharIndex(), indexOf(u'长', 0));

    // A click on the first line keeps the reading; below the last line picks
    // nothing. Either way the tip goes and the result stays.
    const QString result = box().toPlainText();
    clickAt(tip(), QPoint(20, tip()->linePitch() / 2));
    EXPECT_FALSE(tip()->isVisible());
    hover(indexOf(u'长', 0));
    clickAt(tip(), QPoint(20, tip()->height() - 3));
    EXPECT_FALSE(tip()->isVisible());
    EXPECT_EQ(box().toPlainText(), result);
    EXPECT_FALSE(core->resultHandEdited);

    // The context menu sends the tip away.
    hover(indexOf(u'长', 0));
    ASSERT_TRUE(tip()->isVisible());
    QMenu* menu = dialog->contextMenu();
    menu->popup(QPoint(10, 10));
    EXPECT_FALSE(tip()->isVisible());
    menu->hide();
}

TEST_F(Corrections, TheTipHidesAfterTheTimerWhichEachHoverStartsAgain) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft,
              "DouyinTimer=300\n");
    convert(u"行x"_s);
    hover(indexOf(u'行', 0));
    ASSERT_TRUE(tip() && tip()->isVisible());
    QTest::qWait(200);
    hover(indexOf(u'行', 0));  // the time starts again
    QTest::qWait(200);
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tip()->isVisible(); }, 2000));
    EXPECT_FALSE(corrections->hideTimerRunning());
}

TEST_F(Corrections, TheTipStaysWhileThePointerRestsOnIt) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft,
              "DouyinTimer=150\n");
    convert(u"行x"_s);
    hover(indexOf(u'行', 0));
    ASSERT_TRUE(tip() && tip()->isVisible());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tip()->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tip(), &enter);
    QTest::qWait(450);  // three times the delay
    EXPECT_TRUE(tip()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip(), &leave);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tip()->isVisible(); }, 2000));
    EXPECT_FALSE(corrections->hideTimerRunning());
}

TEST(TipLines, ALineTooWideForTheTipLosesWholeCharactersAtItsEnd) {
    PolyphoneTip tip(nullptr);
    const int fontSize = 20;
    tip.setLook(fontSize, Qt::black, Qt::white, u"保持原注音不变"_s);
    const QString longLine = u"háng 银行 行长 行业 行情 行列 行家 外行 同行 内行 行话 行当"_s;
    const QString shortLine = u"xíng 行走"_s;
    tip.setTip(gbkOf(u"行"_s) + gbkOf(longLine) + "\n" + gbkOf(shortLine), QPoint(300, 300));
    ASSERT_LE(tip.width(), PolyphoneTip::kMaxTextWidth + PolyphoneTip::kFrame);
    const QStringList shown = tip.shownLines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], shortLine);
    const QString& cut = shown[0];
    ASSERT_TRUE(cut.endsWith(u'…')) << cut.toStdString();
    EXPECT_TRUE(longLine.startsWith(cut.chopped(1))) << cut.toStdString();
    EXPECT_GT(cut.size(), 5);
    const QFontMetrics metrics(MainDialog::displayFont(fontSize));
    // Within the tip, right of the text's left margin.
    EXPECT_LE(metrics.horizontalAdvance(cut), tip.width() - PolyphoneTip::kFrame / 2 - 3);
}

TEST_F(Corrections, AnsweringNoKeepsTheOptionsOfTheEditedResult) {
    const std::uint32_t flags =
        flag::spaces | flag::toneMarks | flag::markPolyphones | flag::readingAbove;
    const int clicks[] = {control::bopomofo, control::altNotation, control::wubi,
                          control::toneDigits, control::layoutHanziLeft};
    for (int id : clicks) {
        SCOPED_TRACE(id);
        startWith(flags);
        convert(u"银行行长"_s);
        hover(indexOf(u'行', 0));
        ASSERT_TRUE(pick(u"xíng"_s));
        ASSERT_TRUE(core->resultHandEdited);
        const QString edited = box().toPlainText();

        prompts.answers = {false};
        click(id);
        EXPECT_EQ(box().toPlainText(), edited);
        EXPECT_EQ(core->lastFlags(), flags);
        EXPECT_EQ(dialog->flagsFromControls(), flags);
        EXPECT_FALSE(core->modes.altNotation || core->modes.wubiCodes);
        EXPECT_FALSE(button(control::altNotation)->isChecked());
        EXPECT_FALSE(button(control::wubi)->isChecked());
        // A later pick still edits the pinyin of the character's own lines.
        hover(indexOf(u'行', 1));
        ASSERT_TRUE(tip()->isVisible());
        ASSERT_TRUE(pick(u"xíng"_s)) << tip()->readingLines().join(u'|').toStdString();
        EXPECT_NE(box().toPlainText(), edited);
        EXPECT_TRUE(prompts.messages.empty());
        TearDown();
        prompts.questions.clear();
    }
}

TEST_F(Corrections, NoTipWhereItCannotHelp) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    convert(u"行长"_s);
    // In kana mode the tip never opens (the index is still taken).
    core->settings().kanaMode = true;
    hover(indexOf(u'行', 0));
    EXPECT_TRUE(tip() == nullptr || !tip()->isVisible());
    EXPECT_EQ(corrections->tipCharIndex(), indexOf(u'行', 0));
    core->settings().kanaMode = false;
    // A character without phrase records shows nothing.
    corrections->hover(0, u"山"_s, QPoint(300, 300));
    EXPECT_FALSE(tip()->isVisible());
    // An empty character hides a tip that is up.
    hover(indexOf(u'行', 0));
    ASSERT_TRUE(tip()->isVisible());
    corrections->hover(0, u" "_s, QPoint(300, 300));
    EXPECT_FALSE(tip()->isVisible());
}

TEST_F(Corrections, TheTipStaysOnTheScreenAtItsEdges) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::readingAbove);
    convert(u"行长"_s);
    const int target = indexOf(u'行', 0);  // on the second line, under its reading
    const QRect screen = dialog->screen()->geometry();
    const struct {
        const char* name;
        QPoint mouse;  // where the first character is brought
        bool below;
    } places[] = {
        {"top edge", QPoint(600, screen.top() + 15), true},
        {"right edge", QPoint(screen.right() - 4, 500), false},
        {"left edge", QPoint(screen.left() + 3, 500), false},
        {"top right corner", QPoint(screen.right() - 4, screen.top() + 15), true},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        // The window moved (partly off the screen) so that the character is
        // at that place.
        const QPoint inWindow = box().viewport()->mapTo(dialog.get(), pointOver(target));
        dialog->move(dialog->pos() + place.mouse - dialog->mapToGlobal(inWindow));
        QApplication::processEvents();
        const QPoint mouse = box().viewport()->mapToGlobal(pointOver(target));
        ASSERT_LE((mouse - place.mouse).manhattanLength(), 2);
        hover(target);
        ASSERT_TRUE(tip() && tip()->isVisible());
        const QRect tipPlace = tip()->geometry();
        EXPECT_TRUE(screen.contains(tipPlace)) << tipPlace.x() << "," << tipPlace.y() << " "
                                               << tipPlace.width() << "x" << tipPlace.height();
        if (place.below)
            EXPECT_GT(tipPlace.top(), mouse.y());
        else
            EXPECT_LT(tipPlace.bottom(), mouse.y());
    }
}

TEST_F(Corrections, ARightClickCopiesTheListAndSaysSo) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    convert(u"行"_s);
    hover(0);
    ASSERT_TRUE(tip()->isVisible());
    QGuiApplication::clipboard()->clear();
    sendMouse(tip(), QEvent::MouseButtonPress, QPoint(20, 2 * tip()->linePitch()), Qt::RightButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), textOf(tipListForClipboard(tip()->tipText())));
    // The first reading with its first phrase; which phrase comes first is
    // the shipped tables' business.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"xíng "_s));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().section(u' ', 1, 1).contains(u'行'));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"多音字已经复制到剪切板!"_s);
    EXPECT_EQ(box().toPlainText().trimmed(), u"行(xíng)"_s);
    prompts.messages.clear();
}

TEST_F(Corrections, WithoutSpacesOrWithSegmentationTheResultIsNotEdited) {
    const struct {
        std::uint32_t flags;
        bool segment;
        QString message;
    } cases[] = {
        {flag::toneMarks | flag::markPolyphones | flag::hanziLeft, false,
         u"请选择\"加上空格\"!\n\t墨河生"_s},
        {flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft, true,
         u"请不要选择\"支持分词\"选项!\n\t墨河生"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        startWith(c.flags);
        if (c.segment) click(control::segmentation);
        convert(u"银行行长"_s);
        const QString before = box().toPlainText();
        hover(indexOf(u'行', 1));
        ASSERT_TRUE(tip() && tip()->isVisible());
        ASSERT_TRUE(pick(u"xíng"_s));
        EXPECT_EQ(box().toPlainText(), before);
        EXPECT_FALSE(core->resultHandEdited);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], c.message);
        prompts.messages.clear();
        TearDown();
    }
}

TEST_F(Corrections, AReadingForAResultConvertedMeanwhileIsDropped) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    convert(u"行长"_s);
    hover(0);
    ASSERT_TRUE(tip()->isVisible());
    convert(u"长行"_s);
    EXPECT_FALSE(tip()->isVisible());  // a new result sends the tip away
    const QString converted = box().toPlainText();
    corrections->putReading(u"xíng"_s);
    EXPECT_EQ(box().toPlainText(), converted);
    EXPECT_FALSE(core->resultHandEdited);
}

// --- The reading editor (command 32784) ---------------------------------------

TEST(ReadingEditor, TheStartReadingIsSplitIntoItsThreeParts) {
    const struct {
        QString reading, initial, final, tone;
    } cases[] = {
        {u"zhong1"_s, u"zh"_s, u"ong"_s, u"1"_s},
        {u"shi4"_s, u"sh"_s, u"i"_s, u"4"_s},
        {u"chuang2"_s, u"ch"_s, u"uang"_s, u"2"_s},
        {u"hang2"_s, u"h"_s, u"ang"_s, u"2"_s},
        {u"ai4"_s, {}, u"ai"_s, u"4"_s},
        {u"er2"_s, {}, u"er"_s, u"2"_s},
        {u"lv4"_s, u"l"_s, u"v"_s, u"4"_s},
        {u"hong6"_s, u"h"_s, u"ong"_s, u"6"_s},
        {u"de"_s, u"d"_s, u"e"_s, {}},
        {u"ma5x"_s, u"m"_s, u"a"_s, u"5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading.toStdString());
        const ReadingParts parts = splitReading(c.reading);
        EXPECT_EQ(parts.initial, c.initial);
        EXPECT_EQ(parts.finalPart, c.final);
        EXPECT_EQ(parts.tone, c.tone);
    }
}

// Opens the list of a box of the editor as resting the mouse on it does.
void openListOf(ReadingEditDialog& editor, int boxId) {
    QWidget* box = editor.control(boxId);
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(box->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(box, &event);
}

TEST(ReadingEditor, EveryEntryOfEachListCanBeReadAndReached) {
    struct Case {
        const char* name;
        int pixels;  // the dialog's font
    } cases[] = {{"usual font", 0}, {"large font", 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingEditDialog editor(u"行"_s, u"xing2"_s, 20);
        if (c.pixels > 0) {
            QFont font = editor.font();
            font.setPixelSize(c.pixels);
            editor.setFont(font);
        }
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        for (int boxId : {1057, 1060, 1061}) {
            const int listId = boxId == 1057 ? 1066 : boxId == 1060 ? 1064 : 1063;
            openListOf(editor, boxId);
            auto* list = qobject_cast<QListWidget*>(editor.control(listId));
            ASSERT_TRUE(list && list->isVisible());
            const QFontMetrics metrics(list->font());
            const QRect view = list->viewport()->rect();
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                SCOPED_TRACE(item->text().toStdString());
                list->scrollToItem(item);
                const QRect shown = list->visualItemRect(item);
                // Wide enough for its text, and all of it in sight once
                // scrolled to.
                EXPECT_GE(shown.width(), metrics.horizontalAdvance(item->text()));
                EXPECT_GE(shown.height(), metrics.height());
                EXPECT_TRUE(view.contains(shown))
                    << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                    << shown.height() << " in " << view.width() << "x" << view.height();
                // No entry covers another.
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(shown.intersects(list->visualItemRect(list->item(j))))
                        << list->item(j)->text().toStdString();
            }
            list->scrollToTop();
            // The tones fit without scrolling.
            if (listId == 1063) {
                EXPECT_TRUE(view.contains(list->visualItemRect(list->item(4))));
            }
        }
    }
}

TEST(ReadingEditor, TheListsOpenUnderTheBoxesOneAtATime) {
    ReadingEditDialog editor(u"行"_s, u"xing2"_s, 20);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* initials = qobject_cast<QListWidget*>(editor.control(1066));
    auto* finals = qobject_cast<QListWidget*>(editor.control(1064));
    auto* tones = qobject_cast<QListWidget*>(editor.control(1063));
    ASSERT_TRUE(initials && finals && tones);
    QStringList initialEntries, finalEntries;
    for (int i = 0; i < initials->count(); ++i)
        initialEntries << initials->item(i)->text();
    for (int i = 0; i < finals->count(); ++i)
        finalEntries << finals->item(i)->text();
    EXPECT_EQ(initialEntries.join(u' '), u"b p m f d t n l g k h j q x z c s r y w sh ch zh"_s);
    EXPECT_EQ(finalEntries.size(), 37);
    EXPECT_TRUE(std::is_sorted(finalEntries.begin(), finalEntries.end()));

    auto enter = [](QWidget* box) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(box->mapToGlobal(QPoint(2, 2))));
        QApplication::sendEvent(box, &event);
    };
    QWidget* initialBox = editor.control(1057);
    QWidget* toneBox = editor.control(1061);
    const QRect boxes(initialBox->mapTo(&editor, QPoint(0, 0)),
                      toneBox->mapTo(&editor, QPoint(toneBox->width(), toneBox->height())));
    enter(editor.control(1060));
    EXPECT_TRUE(finals->isVisible());
    EXPECT_FALSE(initials->isVisible() || tones->isVisible());
    EXPECT_GT(finals->geometry().top(), boxes.bottom());
    EXPECT_EQ(finals->height(), 200);
    enter(initialBox);
    EXPECT_TRUE(initials->isVisible());
    EXPECT_FALSE(finals->isVisible());
    EXPECT_EQ(initials->geometry().left(), boxes.left());
    EXPECT_EQ(initials->geometry().right(), boxes.right() - 1);
    enter(toneBox);
    EXPECT_TRUE(tones->isVisible());
    EXPECT_FALSE(initials->isVisible());
    EXPECT_EQ(tones->width(), toneBox->width());

    // Choosing writes the box and closes the list.
    clickAt(tones->viewport(), tones->visualItemRect(tones->item(3)).center());
    EXPECT_FALSE(tones->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(toneBox)->text(), u"4"_s);
    enter(initialBox);
    clickAt(initials->viewport(),
            initials->visualItemRect(initials->findItems(u"h"_s, Qt::MatchExactly)[0]).center());
    EXPECT_EQ(qobject_cast<QLabel*>(initialBox)->text(), u"h"_s);
    enter(editor.control(1060));
    clickAt(finals->viewport(),
            finals->visualItemRect(finals->findItems(u"ang"_s, Qt::MatchExactly)[0]).center());
    qobject_cast<QPushButton*>(editor.control(1))->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.reading(), u"hang4"_s);

    // A reading without an initial: the box stays empty and the reading has
    // no initial.
    ReadingEditDialog vowel(u"爱"_s, u"ai4"_s, 20);
    EXPECT_TRUE(qobject_cast<QLabel*>(vowel.control(1057))->text().isEmpty());
    qobject_cast<QPushButton*>(vowel.control(1))->click();
    EXPECT_EQ(vowel.reading(), u"ai4"_s);
}

TEST_F(Corrections, TheEditorPutsTheComposedReadingOnTheCharacterAfterTheCaret) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::readingAbove);
    convert(u"银行行长"_s);
    const QString before = box().toPlainText();
    QTextCursor caret(box().document());
    caret.setPosition(indexOf(u'行', 0));
    box().setTextCursor(caret);

    QString startFinal;
    whenOpened<ReadingEditDialog>([&startFinal](ReadingEditDialog& editor) {
        startFinal = qobject_cast<QLabel*>(editor.control(1060))->text();
        EXPECT_EQ(qobject_cast<QLabel*>(editor.control(1056))->text(), u"行"_s);
        EXPECT_EQ(editor.windowTitle(), u"编辑当前汉字拼音"_s);
        qobject_cast<QLabel*>(editor.control(1057))->setText(u"x"_s);
        qobject_cast<QLabel*>(editor.control(1060))->setText(u"ing"_s);
        qobject_cast<QLabel*>(editor.control(1061))->setText(u"2"_s);
        qobject_cast<QPushButton*>(editor.control(1))->click();
    });
    ASSERT_TRUE(dialog->runCommand(command::editReading));
    EXPECT_EQ(startFinal, u"ing"_s);  // 行 alone: xing2
    const std::vector<std::string> lines = gbkLines(box().toPlainText());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(textOf(lines[0]).startsWith(u"yín xíng "_s)) << textOf(lines[0]).toStdString();
    EXPECT_EQ(tokenColumns(lines[0]), tokenColumns(lines[1]));
    EXPECT_TRUE(core->resultHandEdited);

    // Cancel changes nothing.
    const QString edited = box().toPlainText();
    box().setTextCursor(caret);
    whenOpened<ReadingEditDialog>([](ReadingEditDialog& editor) {
        qobject_cast<QLabel*>(editor.control(1061))->setText(u"3"_s);
        qobject_cast<QPushButton*>(editor.control(2))->click();
    });
    dialog->runCommand(command::editReading);
    EXPECT_EQ(box().toPlainText(), edited);
    EXPECT_NE(edited, before);
}

TEST_F(Corrections, TheEditorWantsTheCaretJustBeforeAChineseCharacter) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    convert(u"行，😀a"_s);  // 行(xíng) ，😀a
    const QString text = box().toPlainText();
    struct Place {
        const char* name;
        int position;
        int anchor;
    };
    const Place places[] = {
        {"inside a reading (a tone-marked letter)", static_cast<int>(text.indexOf(u'í')), -1},
        {"before full-width punctuation", static_cast<int>(text.indexOf(u'，')), -1},
        {"before a character outside GBK", static_cast<int>(text.indexOf(u"😀"_s)), -1},
        {"before ASCII", static_cast<int>(text.indexOf(u'a')), -1},
        {"at the end", static_cast<int>(text.size()), -1},
        {"the character selected", 0, 1},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QTextCursor cursor(box().document());
        if (place.anchor >= 0) cursor.setPosition(place.anchor);
        cursor.setPosition(place.position,
                           place.anchor >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        box().setTextCursor(cursor);
        dialog->runCommand(command::editReading);  // no dialog may open
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], u"请选择汉字!"_s);
        prompts.messages.clear();
    }
    // Wubi codes have no reading to edit.
    click(control::wubi);
    box().setTextCursor(QTextCursor(box().document()));
    dialog->runCommand(command::editReading);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"五笔编码,不能编辑当前汉字拼音!"_s);
    prompts.messages.clear();
}

// --- Adding phrases (command 32787) and the phrase file -------------------------

class Phrases : public Corrections {
  protected:
    fs::path e2() const { return folder.path() / "dat" / "e2.dat"; }

    // Fills the dialog's fields and presses 添加.
    static void add(PhraseAddDialog& dialog, const QString& character, const QString& reading,
                    const QString& phrases) {
        child<QLineEdit>(dialog, 1096)->setText(character);
        child<QLineEdit>(dialog, 1097)->setText(reading);
        child<QPlainTextEdit>(dialog, 1098)->setPlainText(phrases);
        child<QPushButton>(dialog, 1099)->click();
    }
    static QString status(PhraseAddDialog& dialog) { return child<QLabel>(dialog, 1042)->text(); }
};

TEST_F(Phrases, EachPressOfAddChecksTheFieldsAndReportsInTheStatusLine) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones);
    PhraseAddDialog phrases(*core, prompts, dialog.get());
    EXPECT_EQ(phrases.windowTitle(), u"加入多音字词组"_s);
    const struct {
        QString character, reading, phrases, status;
    } refused[] = {
        {u"  "_s, u"hang2"_s, u"银行"_s, u"请输入汉字!"_s},
        {u"a"_s, u"hang2"_s, u"银行"_s, u"请输入汉字!"_s},
        {u"行"_s, u" "_s, u"银行"_s, u"请输入拼音!"_s},
        {u"行"_s, u"hang 2"_s, u"银行"_s, u"拼音间不应有空格!"_s},
        {u"行"_s, u"hang2"_s, u" \n "_s, u"请输入词组!\n\t"_s},
    };
    const PhraseMap untouched = core->dictionary()->polyphonePhrases;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.status.toStdString());
        add(phrases, c.character, c.reading, c.phrases);
        EXPECT_EQ(status(phrases), c.status);
    }
    EXPECT_EQ(core->dictionary()->polyphonePhrases, untouched);

    // An existing line: too long, not Chinese and already there are reported
    // one by one, the rest is taken, the field is emptied.
    add(phrases, u"行当"_s, u"háng"_s, u"行山、行行行行行，a行;银行 行 行山"_s);
    EXPECT_EQ(child<QLineEdit>(phrases, 1096)->text(), u"行"_s);
    EXPECT_EQ(status(phrases), u"已加入:行山 行行行行行 a行 银行 行 行山"_s);
    EXPECT_EQ(prompts.messages,
              (std::vector<QString>{
                  u"行行行行行 太长了!\n\t--墨河生"_s, u"a行 不能有英文或者标点符号!\n\t--墨河生"_s,
                  u"银行 已经存在了!\n\t--墨河生"_s, u"行 已经存在了!\n\t--墨河生"_s,
                  u"行山 已经存在了!\n\t--墨河生"_s}));
    EXPECT_TRUE(child<QPlainTextEdit>(phrases, 1098)->toPlainText().isEmpty());
    prompts.messages.clear();

    // A character without phrases yet takes them unchecked, and the field
    // keeps its text.
    add(phrases, u"丁"_s, u"zheng1"_s, u"丁丁 a"_s);
    EXPECT_EQ(status(phrases), u"已加入:丁丁 a"_s);
    EXPECT_EQ(child<QPlainTextEdit>(phrases, 1098)->toPlainText(), u"丁丁 a"_s);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Phrases, SavedPhrasesSettleTheCharacterAfterARestart) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    const std::string shipped = readFileBytes(fs::path(ORVALIS_SHIPPED_DAT) / "e2.dat").value();
    convert(u"行山"_s);
    ASSERT_EQ(box().toPlainText().trimmed(), u"行(xíng) 山(shān)"_s);

    whenOpened<PhraseAddDialog>([](PhraseAddDialog& phrases) {
        add(phrases, u"行"_s, u"háng"_s, u"行山"_s);
        child<QPushButton>(phrases, 1)->click();
    });
    ASSERT_TRUE(dialog->runCommand(command::addPhrases));
    // The next conversion already reads it, and the tip lists it.
    convert(u"行山"_s);
    EXPECT_EQ(box().toPlainText().trimmed(), u"行(háng) 山(shān)"_s);
    hover(0);
    EXPECT_TRUE(tip()->readingLines().join(u'\n').contains(u"行山"_s));

    // The link to the shipped file was replaced by a file of the user's own.
    EXPECT_FALSE(fs::is_symlink(e2()));
    EXPECT_EQ(readFileBytes(fs::path(ORVALIS_SHIPPED_DAT) / "e2.dat").value(), shipped);

    dialog.reset();
    core.reset();
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    convert(u"行山 行人"_s);
    EXPECT_EQ(box().toPlainText().simplified(), u"行(háng) 山(shān) 行(xíng) 人(rén)"_s);
}

TEST_F(Phrases, CancelSavesNothingAndARunningConversionKeepsItsTables) {
    startWith(flag::spaces | flag::toneMarks | flag::markPolyphones | flag::hanziLeft);
    const std::string before = readFileBytes(e2()).value();
    dialog->setBackgroundThreshold(1);  // every text in the background
    dialog->setInputText(u"行山"_s);
    dialog->convertText();
    ASSERT_TRUE(dialog->isConverting());
    whenOpened<PhraseAddDialog>([](PhraseAddDialog& phrases) {
        add(phrases, u"行"_s, u"hang2"_s, u"行山"_s);
        child<QPushButton>(phrases, 2)->click();
    });
    dialog->runCommand(command::addPhrases);
    dialog->waitForConversion();
    EXPECT_EQ(box().toPlainText().trimmed(), u"行(xíng) 山(shān)"_s);
    EXPECT_EQ(readFileBytes(e2()).value(), before);
    EXPECT_TRUE(fs::is_symlink(e2()));
    // In memory until the dictionaries are read again.
    convert(u"行山"_s);
    EXPECT_EQ(box().toPlainText().trimmed(), u"行(háng) 山(shān)"_s);
    dialog->reloadDictionaries();
    dialog->waitForConversion();
    EXPECT_EQ(box().toPlainText().trimmed(), u"行(xíng) 山(shān)"_s);
}

TEST_F(Phrases, AFileThatCannotBeReplacedIsReported) {
    startWith(flag::spaces | flag::markPolyphones);
    fs::remove(e2());
    fs::create_directories(e2() / "in the way");
    whenOpened<PhraseAddDialog>([](PhraseAddDialog& phrases) {
        add(phrases, u"行"_s, u"hang2"_s, u"行山"_s);
        child<QPushButton>(phrases, 1)->click();
    });
    dialog->runCommand(command::addPhrases);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(u"词组没有保存"_s));
    EXPECT_TRUE(fs::is_directory(e2() / "in the way"));
    prompts.messages.clear();
}

// The save never leaves the old file half-written: a failure at any step
// leaves it as it was and no stray file beside it.
TEST(PhraseFileSave, AFailureHalfWayLeavesTheOldFileWhole) {
    const TempDir dir;
    const fs::path e2 = dir.path() / "e2.dat";
    PhraseMap map{{gbkOf(u"行"_s), gbkOf(u"\r\nhang2 银行"_s)}};
    ASSERT_TRUE(savePhraseFile(map, e2));
    const std::string old = readFileBytes(e2).value();

    map[gbkOf(u"长"_s)] = gbkOf(u"\r\nzhang3 行长"_s);
    bool failNow = false;
    const WriteSome halfThenFail = [&](int fd, const char* data, std::size_t size) {
        if (failNow) {
            errno = ENOSPC;
            return ssize_t{-1};
        }
        failNow = true;
        return ::write(fd, data, size / 2);
    };
    EXPECT_FALSE(savePhraseFile(map, e2, halfThenFail));
    EXPECT_EQ(readFileBytes(e2).value(), old);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<fs::path>{"e2.dat"});

    // Where the new file cannot be put in place, the same.
    const fs::path blocked = dir.path() / "blocked";
    fs::create_directories(blocked / "e2.dat" / "x");
    EXPECT_FALSE(savePhraseFile(map, blocked / "e2.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), fs::directory_iterator()), 1);

    // A save that succeeds holds the whole new map.
    ASSERT_TRUE(savePhraseFile(map, e2));
    std::string text;
    ASSERT_EQ(readScrambledFile(text, e2), ScrambledRead::ok);
    EXPECT_EQ(text, phraseFileText(map));
}

}  // namespace
}  // namespace orv
