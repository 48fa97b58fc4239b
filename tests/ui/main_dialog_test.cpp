// The main dialog driven as the user drives it: option controls, the saved
// options, the start, Return, dropped files, the clipboard buttons, the
// context menu and the check boxes with handlers of their own.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>
#include <QWheelEvent>
#include <fstream>
#include <set>

#include "dialog_fixture.h"
#include "doubles/recording_capture_service.h"
#include "main/control_ids.h"
#include "main/converter_app.h"
#include "outside_gbk_text.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/file_bytes.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/text_boxes.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

// Polyphones (行, 长, 重), punctuation, ASCII and a line break.
const QString kText = u"银行行长说：你好，中国！\n重要的事情说3遍, OK?"_s;

class OptionControlsTest : public DialogTest {
  protected:
    void SetUp() override {
        start("Type=0");  // every option off: readings only, lower case
        dialog->setInputText(kText);
        click(control::convertButton);
    }
};

struct OptionCase {
    int control;
    std::uint32_t flags;  // the option word after clicking it
};

TEST_F(OptionControlsTest, EachOptionConvertsAtOnceWithItsBit) {
    const OptionCase cases[] = {
        {control::toneDigits, flag::toneDigits},
        {control::capitalize, flag::capitalize},
        {control::allCaps, flag::allCaps},
        {control::lowerCase, 0},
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
        {control::layoutReadingOnly, 0},
        {control::markPolyphones, flag::markPolyphones},
        {control::bopomofo, flag::bopomofo},
        {control::segmentation, flag::segmentation},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.control);
        dialog->setInputText(kText);
        dialog->setResultText(QString());
        click(c.control);
        EXPECT_EQ(core->lastFlags(), c.flags);
        EXPECT_EQ(dialog->flagsFromControls(), c.flags);
        // Segmentation puts spaces into the input box; the result is that
        // text converted.
        EXPECT_EQ(dialog->resultText(), reference(kText, c.flags));
        EXPECT_FALSE(dialog->resultText().isEmpty());
        // Back to nothing ticked for the next case.
        if (auto* box = button(c.control);
            box->isCheckable() && c.flags != 0 && !qobject_cast<QRadioButton*>(box))
            box->setChecked(false);
        button(control::lowerCase)->setChecked(true);
        button(control::layoutReadingOnly)->setChecked(true);
    }
}

TEST_F(OptionControlsTest, ModeCheckBoxesChooseTheNotationNotTheOptionWord) {
    const QString readings = dialog->resultText();
    click(control::altNotation);
    EXPECT_TRUE(core->modes.altNotation);
    EXPECT_EQ(core->lastFlags(), 0u);
    EXPECT_EQ(dialog->resultText(), reference(kText, 0));
    EXPECT_NE(dialog->resultText(), readings);

    click(control::wubi);  // Wubi wins over the 澜星注式 notation
    EXPECT_TRUE(core->modes.wubiCodes);
    EXPECT_EQ(dialog->resultText(), reference(kText, 0));

    click(control::wubi);
    click(control::altNotation);
    EXPECT_EQ(dialog->resultText(), readings);
}

TEST_F(OptionControlsTest, PolyphonesAreColouredOnlyWithTheirOption) {
    click(control::layoutHanziLeft);  // characters in the result
    click(control::markPolyphones);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->resultBox()->viewport()->repaint();
    const QTextBlock first = dialog->resultBox()->document()->firstBlock();
    const QList<QTextLayout::FormatRange> formats = first.layout()->formats();
    ASSERT_FALSE(formats.isEmpty());
    // "8000FF" by default: red 0x80, blue 0xFF.
    EXPECT_EQ(formats.front().format.foreground().color(), QColor(0x80, 0x00, 0xFF));

    click(control::markPolyphones);
    dialog->resultBox()->viewport()->repaint();
    EXPECT_TRUE(dialog->resultBox()->document()->firstBlock().layout()->formats().isEmpty());
}

TEST_F(OptionControlsTest, HanziOnlyGivesTheSideLayoutsTheirReadingCaptions) {
    button(control::layoutHanziLeft)->setText(u"x"_s);
    click(control::hanziOnly);
    EXPECT_EQ(button(control::layoutHanziLeft)->text(), u"左汉字右拼音"_s);
    EXPECT_EQ(button(control::layoutReadingLeft)->text(), u"左拼音右汉字"_s);
    EXPECT_EQ(core->lastFlags(), flag::hanziOnly);
}

TEST_F(OptionControlsTest, ResultWrapsExceptInTheStackedLayouts) {
    const std::pair<int, QPlainTextEdit::LineWrapMode> cases[] = {
        {control::layoutReadingAbove, QPlainTextEdit::NoWrap},
        {control::layoutHanziLeft, QPlainTextEdit::WidgetWidth},
        {control::layoutHanziAbove, QPlainTextEdit::NoWrap},
        {control::layoutReadingLeft, QPlainTextEdit::WidgetWidth},
        {control::layoutReadingOnly, QPlainTextEdit::WidgetWidth},
    };
    for (const auto& [id, mode] : cases) {
        click(id);
        EXPECT_EQ(dialog->resultBox()->lineWrapMode(), mode) << id;
    }
}

struct SavedType {
    int type;
    std::vector<int> ticked;  // every check box and radio button that is on
    std::uint32_t flags;      // the option word it starts with
};

TEST_F(DialogTest, TheSavedOptionsAreRestored) {
    const SavedType cases[] = {
        // 0x2601: tone digits, polyphones, two layout bits (the first wins),
        // no capitalisation bit.
        {0x2601,
         {control::toneDigits, control::markPolyphones, control::layoutReadingAbove,
          control::lowerCase},
         0x2201},
        {0x2C01,
         {control::toneDigits, control::markPolyphones, control::layoutHanziAbove,
          control::lowerCase},
         0x2401},
        // Capitalise and first letter only: the first capitalisation bit wins.
        {0x000A, {control::capitalize, control::layoutReadingOnly}, 0x0002},
        {0x0008, {control::firstLetter, control::lowerCase, control::layoutReadingOnly}, 0x0008},
        {0x50F4,
         {control::hanziOnly, control::spaces, control::traditional, control::toneMarks,
          control::allCaps, control::bopomofo, control::layoutReadingLeft},
         0x50F4},
    };
    for (const SavedType& c : cases) {
        SCOPED_TRACE(c.type);
        folder.writeSettings("Type=" + std::to_string(c.type));
        start();
        for (int id = control::panelFirst; id <= control::panelLast; ++id) {
            auto* b = qobject_cast<QAbstractButton*>(dialog->control(id));
            if (!b || !b->isCheckable()) continue;
            const bool expected = std::find(c.ticked.begin(), c.ticked.end(), id) != c.ticked.end();
            EXPECT_EQ(b->isChecked(), expected) << "control " << id;
        }
        EXPECT_EQ(core->lastFlags(), c.flags);
        EXPECT_EQ(dialog->resultText(), reference(MainDialog::sampleText(), c.flags));
    }
}

TEST_F(DialogTest, ClosingSavesTheLastOptionWordAsType) {
    start("Type=9729");  // 0x2601
    EXPECT_EQ(core->lastFlags(), 0x2201u);
    dialog->show();
    dialog->close();
    EXPECT_EQ(folder.dialogValue("Type"), "8705");  // 0x2201

    start();  // the next start takes it up
    EXPECT_EQ(core->lastFlags(), 0x2201u);
    dialog->show();
    click(control::spaces);
    dialog->reject();  // Escape
    EXPECT_EQ(folder.dialogValue("Type"), std::to_string(0x2221));
}

// The 注音符号 box keeps its state in "Type" while Wubi codes win over it,
// and ticks again at the next start.
TEST_F(DialogTest, TheBopomofoChoiceOutlastsWubiCodesInType) {
    const std::uint32_t word = flag::bopomofo | flag::toneMarks;
    start("Type=" + std::to_string(word));
    EXPECT_TRUE(button(control::bopomofo)->isChecked());
    dialog->show();
    click(control::wubi);
    EXPECT_EQ(core->lastFlags(), word);
    dialog->close();
    EXPECT_EQ(folder.dialogValue("Type"), std::to_string(word));

    start();
    EXPECT_TRUE(button(control::bopomofo)->isChecked());
    EXPECT_FALSE(button(control::wubi)->isChecked());
    EXPECT_EQ(dialog->resultText(), reference(MainDialog::sampleText(), word));
}

// A settings file that is there but cannot be read: one message at start,
// the defaults, and closing (which saves "Type") leaves it as it was.
TEST_F(DialogTest, AnUnreadableSettingsFileIsToldOnceAndKept) {
    std::filesystem::create_directory(folder.settingsFile());
    start();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(u"无法读取设置文件"));
    EXPECT_TRUE(
        prompts.messages[0].contains(QString::fromStdString(folder.settingsFile().string())));
    prompts.messages.clear();
    dialog->show();
    dialog->close();
    EXPECT_TRUE(std::filesystem::is_directory(folder.settingsFile()));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DialogTest, FirstStartTicksTheDefaultsAndConvertsTheSample) {
    struct Case {
        bool big5;
        std::uint32_t flags;
    };
    // Layout readings only, capitalised, traditional characters, spaces; tone
    // marks and the letter forms unless the locale is Traditional Chinese.
    for (const Case c : {Case{false, 0x1E2}, Case{true, 0x62}}) {
        SCOPED_TRACE(c.big5);
        start({}, c.big5);
        EXPECT_EQ(dialog->flagsFromControls(), c.flags);
        EXPECT_TRUE(button(control::layoutReadingOnly)->isChecked());
        EXPECT_TRUE(button(control::capitalize)->isChecked());
        EXPECT_EQ(dialog->inputText(), MainDialog::sampleText());
        EXPECT_FALSE(dialog->resultText().isEmpty());
        if (!c.big5) {
            EXPECT_EQ(dialog->resultText(), reference(MainDialog::sampleText(), c.flags));
        }
        for (int id : {control::altNotation, control::wubi, control::kana, control::screenCapture,
                       control::clipboardWatch, control::segmentation})
            EXPECT_FALSE(button(id)->isChecked()) << id;
    }
}

TEST_F(DialogTest, WithoutTheSampleBothBoxesStartEmpty) {
    start("ShowSample=0");
    EXPECT_TRUE(dialog->inputText().isEmpty());
    EXPECT_TRUE(dialog->resultText().isEmpty());
    EXPECT_EQ(core->lastFlags(), 0x1E2u);  // converted all the same
}

TEST_F(DialogTest, ReturnInTheInputBoxBreaksTheLineAndConverts) {
    start("Type=128");  // tone marks
    dialog->show();
    dialog->setInputText(u"中文"_s);
    dialog->inputBox()->moveCursor(QTextCursor::End);
    dialog->inputBox()->setFocus();
    QTest::keyClick(dialog->inputBox(), Qt::Key_Return);
    dialog->waitForConversion();
    EXPECT_EQ(dialog->inputText(), u"中文\n"_s);
    EXPECT_EQ(dialog->resultText(), reference(u"中文\n"_s, 0x80));
    EXPECT_TRUE(dialog->resultText().startsWith(u"zhōng"_s)) << dialog->resultText().toStdString();
    EXPECT_EQ(dialog->inputBox()->textCursor().position(), 3);  // typing goes on
}

TEST_F(DialogTest, TheConvertButtonIsTheDefaultButtonOutsideTheInputBox) {
    start("Type=0");
    dialog->show();
    dialog->setInputText(u"中文"_s);
    button(control::spaces)->setFocus();
    QTest::keyClick(dialog->control(control::spaces), Qt::Key_Return);
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), reference(u"中文"_s, 0));
    EXPECT_TRUE(dialog->isVisible());  // Return converts, it does not close
}

void dropFiles(MainDialog& dialog, const std::vector<std::filesystem::path>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& file : files)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data.setUrls(urls);
    const QPointF where(dialog.width() / 2.0, dialog.height() / 2.0);
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    dialog.waitForConversion();
}

TEST_F(DialogTest, ADroppedFileIsReadInEitherEncodingAndConverted) {
    start("Type=128");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"utf8.txt", "\xE4\xB8\xAD\xE6\x96\x87 text\n\xE5\x9B\xBD"},  // 中文 text / 国
        {"gbk.txt", "\xD6\xD0\xCE\xC4 text\r\n\xB9\xFA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        dropFiles(*dialog, {file});
        EXPECT_EQ(dialog->inputText(), u"中文 text\n国"_s);
        EXPECT_EQ(dialog->resultText(), reference(u"中文 text\n国"_s, 0x80));
        EXPECT_EQ(dialog->sourcePath(), QString::fromStdString(file.string()));
    }
}

TEST_F(DialogTest, OfSeveralDroppedFilesOnlyTheFirstIsRead) {
    start("Type=0");
    const std::filesystem::path first = folder.path() / "first.txt";
    const std::filesystem::path second = folder.path() / "second.txt";
    std::ofstream(first, std::ios::binary) << "\xE4\xB8\x80";   // 一
    std::ofstream(second, std::ios::binary) << "\xE4\xBA\x8C";  // 二
    dropFiles(*dialog, {first, second});
    EXPECT_EQ(dialog->inputText(), u"一"_s);
    EXPECT_EQ(dialog->sourcePath(), QString::fromStdString(first.string()));
}

TEST_F(DialogTest, CharactersOutsideGbkComeBackFromInputToResultToClipboard) {
    start("Type=160");  // tone marks, spaces
    const QString text = u"中😀文𠮷\n"_s;
    QGuiApplication::clipboard()->setText(text);
    click(control::pasteButton);
    EXPECT_EQ(dialog->inputText(), text);
    EXPECT_EQ(dialog->resultText(), reference(text, 0xA0));
    EXPECT_TRUE(dialog->resultText().contains(u"😀"_s));
    EXPECT_TRUE(dialog->resultText().contains(u"𠮷"_s));

    dialog->setResultText(dialog->resultText() + u"!"_s);  // the user's edit is copied too
    QGuiApplication::clipboard()->clear();
    click(control::copyButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dialog->resultText());
}

// Typed, pasted or dropped (UTF-8, UTF-16 either way round), converted in
// every layout and copied out again: the characters outside GBK stay where
// they were, the acutes on their letter and their hanzi.
TEST_F(DialogTest, CharactersOutsideGbkKeepTheirPlaceOnEveryWayThroughTheDialog) {
    start("Type=0");
    const QString text = QString::fromStdString(kOutsideGbkText);
    const std::uint32_t optionWords[] = {
        0,
        flag::toneDigits | flag::spaces,
        flag::hanziLeft | flag::toneDigits,
        flag::readingLeft | flag::spaces,
        flag::readingAbove | flag::spaces,
        flag::hanziAbove | flag::spaces | flag::toneDigits,
        flag::segmentation | flag::spaces,
        flag::capitalize | flag::spaces,
    };
    for (std::uint32_t flags : optionWords) {
        SCOPED_TRACE(flags);
        dialog->setControlsFromFlags(flags);
        dialog->setInputText(text);
        click(control::convertButton);
        // Segmentation shows the input spaced into words.
        EXPECT_EQ(QString(dialog->inputText()).remove(u' '), QString(text).remove(u' '));
        if (!(flags & flag::segmentation)) {
            EXPECT_EQ(dialog->inputText(), text);
        }
        EXPECT_TRUE(keepsOutsideGbk(dialog->inputText().toStdString()));
        EXPECT_TRUE(keepsOutsideGbk(dialog->resultText().toStdString()))
            << dialog->resultText().toStdString();

        QGuiApplication::clipboard()->clear();
        click(control::copyButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), dialog->resultText());
    }
    dialog->setControlsFromFlags(0);
    click(control::convertButton);
    // A hanzi with a mark is one character with it, kept as written, unread.
    EXPECT_EQ(dialog->resultText(), u"zhong😀guo𠮷，cafe\u0301 国\u0301ren"_s);

    QGuiApplication::clipboard()->setText(text);
    dialog->setInputText({});
    click(control::pasteButton);
    EXPECT_EQ(dialog->inputText(), text);
    EXPECT_TRUE(keepsOutsideGbk(dialog->resultText().toStdString()));

    // A file is text up to its first NUL character; in UTF-16 nearly every
    // character has a NUL byte.
    const QString bom = u"\uFEFF"_s;  // UTF-8's mark stays the character it is
    const std::pair<const char*, std::string> files[] = {
        {"utf-8", kOutsideGbkText},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + kOutsideGbkText},
        {"utf-8, a NUL after", kOutsideGbkText + std::string("\0more", 5)},
        {"utf-16 le", utf16WithByteOrderMark(kOutsideGbkText, false)},
        {"utf-16 be", utf16WithByteOrderMark(kOutsideGbkText, true)},
        {"utf-16 le, a NUL after",
         utf16WithByteOrderMark(kOutsideGbkText + std::string("\0more", 5), false)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder.path() / "dropped.txt";
        ASSERT_TRUE(writeFileBytes(file, bytes));
        dialog->setInputText({});
        dropFiles(*dialog, {file});
        EXPECT_EQ(QString(dialog->inputText()).remove(bom), text);
        EXPECT_TRUE(keepsOutsideGbk(dialog->resultText().toStdString()))
            << dialog->resultText().toStdString();
    }
}

TEST_F(DialogTest, PastingAnEmptyClipboardConvertsAnEmptyText) {
    start("Type=0");
    QGuiApplication::clipboard()->clear();
    click(control::pasteButton);
    EXPECT_TRUE(dialog->inputText().isEmpty());
    EXPECT_TRUE(dialog->resultText().isEmpty());
}

TEST_F(DialogTest, TheContextMenuListsEveryCommandInOrder) {
    start("Type=0");
    const QList<QAction*> actions = dialog->contextMenu()->actions();
    QStringList captions;
    for (QAction* a : actions)
        captions.append(a->isSeparator() ? u"-"_s : a->text());
    const QStringList expected = {u"清空编辑框(&E)\tCtrl+E"_s,
                                  u"模拟自动换行(&L)"_s,
                                  u"编辑当前汉字拼音(&P)"_s,
                                  u"-"_s,
                                  u"结果保存为文本文件(&G)..."_s,
                                  u"结果导出为MsWord格式(&M)..."_s,
                                  u"结果导出为Wps2005格式(&W)..."_s,
                                  u"结果导出为html网页(&N)..."_s,
                                  u"打印(&R)...\tCtrl+P"_s,
                                  u"打印预览(&U)..."_s,
                                  u"-"_s,
                                  u"设置提示字体颜色(&A)..."_s,
                                  u"设置背景颜色(&B)..."_s,
                                  u"设置字体大小(&C)..."_s,
                                  u"多音字颜色(&D)..."_s,
                                  u"设置替换内容快捷键(&F)"_s,
                                  u"其它设置(&O)"_s,
                                  u"-"_s,
                                  u"加入多音词组(&V)"_s,
                                  u"五笔86版/98版切换(&X)"_s,
                                  u"替换所有拼音(&Y)..."_s,
                                  u"重新加载数据库(&Z)"_s,
                                  u"-"_s,
                                  u"关于(&H)..."_s};
    EXPECT_EQ(captions, expected);
    // Every item is reached from the keyboard by a letter of its own.
    std::set<QChar> letters;
    for (const QString& caption : captions) {
        if (caption == u"-"_s) continue;
        const qsizetype amp = caption.indexOf(u'&');
        ASSERT_GE(amp, 0) << caption.toStdString();
        EXPECT_TRUE(letters.insert(caption[amp + 1]).second) << caption.toStdString();
    }

    // Items without a handler are disabled; a handler enables its item and
    // runs when it is picked.
    auto action = [&](int id) {
        for (QAction* a : dialog->contextMenu()->actions())
            if (a->data().toInt() == id) return a;
        return static_cast<QAction*>(nullptr);
    };
    for (int id : {command::clearBoxes, command::reloadDictionaries, command::wubiVersion})
        EXPECT_TRUE(action(id)->isEnabled()) << id;
    for (int id : {command::editReading, command::exportWord, command::exportWps,
                   command::exportHtml, command::hotkey, command::addPhrases})
        EXPECT_FALSE(action(id)->isEnabled()) << id;

    int runs = 0;
    dialog->setCommandHandler(command::otherSettings, [&] { ++runs; });
    EXPECT_TRUE(action(command::otherSettings)->isEnabled());
    action(command::otherSettings)->trigger();
    EXPECT_EQ(runs, 1);
    dialog->setCommandHandler(command::otherSettings, nullptr);
    EXPECT_FALSE(action(command::otherSettings)->isEnabled());

    EXPECT_FALSE(button(control::aboutButton)->isEnabled());
    dialog->setCommandHandler(command::about, [&] { ++runs; });
    EXPECT_TRUE(button(control::aboutButton)->isEnabled());
    click(control::aboutButton);
    EXPECT_EQ(runs, 2);
}

TEST_F(DialogTest, CtrlEClearsBothBoxesFromAnywhereWithoutConverting) {
    start("Type=0");
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    for (QWidget* focus : {dialog->control(control::inputBox), dialog->control(control::resultBox),
                           dialog->control(control::spaces)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        dialog->setInputText(kText);
        click(control::convertButton);
        ASSERT_FALSE(dialog->resultText().isEmpty());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(dialog->inputText().isEmpty());
        EXPECT_TRUE(dialog->resultText().isEmpty());
        EXPECT_EQ(core->lastFlags(), 0u);
    }
}

TEST_F(DialogTest, TheWubiVersionSwitchRenamesTheCheckBoxAndIsWritten) {
    start("Type=0");
    dialog->setInputText(u"我们"_s);  // trnt wun in Wubi-86, trny wun in Wubi-98
    click(control::wubi);
    const QString wubi86 = dialog->resultText();
    EXPECT_EQ(button(control::wubi)->text(), u"输出五笔编码86"_s);

    dialog->runCommand(command::wubiVersion);
    EXPECT_EQ(button(control::wubi)->text(), u"输出五笔编码98"_s);
    EXPECT_EQ(folder.dialogValue("WubiVer"), "2");
    EXPECT_EQ(dialog->resultText(), reference(u"我们"_s, 0));  // with version 2
    EXPECT_NE(dialog->resultText(), wubi86);

    dialog->runCommand(command::wubiVersion);
    EXPECT_EQ(button(control::wubi)->text(), u"输出五笔编码86"_s);
    EXPECT_EQ(folder.dialogValue("WubiVer"), "1");
    EXPECT_EQ(dialog->resultText(), wubi86);
}

TEST_F(DialogTest, TheStartCaptionFollowsTheSavedWubiVersion) {
    start("WubiVer=2");
    EXPECT_EQ(button(control::wubi)->text(), u"输出五笔编码98"_s);
}

TEST_F(DialogTest, ReloadReadsTheDictionariesAndConvertsAgain) {
    start("Type=0");
    dialog->setResultText(u"stale"_s);
    dialog->runCommand(command::reloadDictionaries);
    EXPECT_EQ(dialog->resultText(), reference(MainDialog::sampleText(), 0));
}

TEST_F(DialogTest, MissingOrDamagedDictionariesAreReportedInMessageBoxes) {
    // Started where there are no dictionaries, the user is told where they
    // were looked for.
    std::filesystem::remove(folder.path() / "dat" / "e3.dat");
    std::filesystem::remove(folder.path() / "dat" / "e9.dat");
    start("Type=0");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(
        QString::fromStdString((folder.path() / "dat" / "e3.dat").string())));
    EXPECT_TRUE(prompts.messages[0].contains(u"e9.dat"_s));
    prompts.messages.clear();

    std::ofstream(folder.path() / "dat" / "e3.dat", std::ios::binary) << "not a table";
    dialog->runCommand(command::reloadDictionaries);
    ASSERT_EQ(prompts.messages.size(), 2u);  // the damaged file, then what is missing
    EXPECT_EQ(
        prompts.messages[0],
        u"缺少文件!\n"_s + QString::fromStdString((folder.path() / "dat" / "e3.dat").string()));
    EXPECT_FALSE(prompts.messages[1].contains(u"e3.dat"_s));
    EXPECT_TRUE(prompts.messages[1].contains(u"e9.dat"_s));
    prompts.messages.clear();
}

TEST_F(DialogTest, AHandEditedResultIsReplacedOnlyWhenTheUserAgrees) {
    start("Type=0");
    dialog->setResultText(u"edited by hand"_s);
    core->resultHandEdited = true;

    prompts.answers = {false};
    click(control::spaces);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0],
              u"你已编辑过同音字了, 如果选择\"是\"将会删除文本框里内容\n, 是否继续?"_s);
    EXPECT_EQ(dialog->resultText(), u"edited by hand"_s);
    // The result keeps its options, and the controls show them.
    EXPECT_EQ(core->lastFlags(), 0u);
    EXPECT_FALSE(button(control::spaces)->isChecked());
    EXPECT_TRUE(core->resultHandEdited);

    prompts.answers = {true};
    click(control::spaces);
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_FALSE(core->resultHandEdited);
    EXPECT_EQ(dialog->resultText(), reference(MainDialog::sampleText(), flag::spaces));
}

TEST_F(DialogTest, SegmentationShowsTheSpacedTextAndOffersTheOldTextBack) {
    start("Type=0");
    const QString text = u"我们是中国人"_s;
    dialog->setInputText(text);
    click(control::segmentation);
    const QString segmented = dialog->inputText();
    EXPECT_NE(segmented, text);
    EXPECT_EQ(QString(segmented).remove(u' '), text);
    EXPECT_EQ(dialog->resultText(), reference(segmented, 0));
    EXPECT_TRUE(prompts.questions.empty());

    prompts.answers = {false};
    click(control::segmentation);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], u"是否恢复上一分词前的内容?"_s);
    EXPECT_EQ(dialog->inputText(), segmented);

    click(control::segmentation);  // on again: segmenting spaced text keeps it
    prompts.answers = {true};
    click(control::segmentation);
    EXPECT_EQ(QString(dialog->inputText()).remove(u' '), text);
    EXPECT_EQ(dialog->resultText(), reference(dialog->inputText(), 0));
}

TEST_F(DialogTest, SegmentationKeepsCharactersOutsideGbk) {
    start("Type=0");
    dialog->setInputText(u"我们😀中国人"_s);
    click(control::segmentation);
    EXPECT_TRUE(dialog->inputText().contains(u"😀"_s));
    prompts.answers = {true};
    click(control::segmentation);
    EXPECT_EQ(dialog->inputText(), u"我们😀中国人"_s);
}

TEST_F(DialogTest, ScreenCaptureSwitchesTheServiceAndAnswersCapturedWords) {
    start("Type=128\nFontSize=22");
    EXPECT_FALSE(button(control::screenCapture)->isEnabled());  // no service here
    RecordingCaptureService library;
    dialog->setCaptureService(&library);
    library.connect(dialog->captureReceiver());
    ASSERT_TRUE(button(control::screenCapture)->isEnabled());

    click(control::screenCapture);
    EXPECT_TRUE(library.capturing());
    EXPECT_EQ(library.fontSize(), 22);
    EXPECT_EQ(library.backColour(), core->settings().bkColor);
    const std::optional<std::string> reading = library.sendCapturedWord("\xD6\xD0\xCE\xC4\r\n");
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(*reading, "zh\xA8\xADngw\xA8\xA6n");  // zhōngwén, line end cut

    core->settings().bkColor = 0x123456;
    dialog->applyColours();  // the reading window follows the dialogs
    EXPECT_EQ(library.backColour(), 0x123456u);

    click(control::screenCapture);
    EXPECT_FALSE(library.capturing());
    EXPECT_FALSE(library.sendCapturedWord("\xD6\xD0").has_value());

    click(control::screenCapture);
    dialog->show();
    dialog->close();  // closing stops it
    EXPECT_FALSE(library.capturing());
    dialog->setCaptureService(nullptr);
}

TEST_F(DialogTest, ColoursAndFontsComeFromTheSettings) {
    start("BKColor=FF0000\nTextColor=00ff00\nFontSize=31");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(0, 0xFF, 0));
    EXPECT_EQ(dialog->inputBox()->font().pixelSize(), 31);
    EXPECT_EQ(dialog->resultBox()->font().pixelSize(), 31);
    const QFontInfo shown(dialog->resultBox()->font());
    if (QFontDatabase::families().contains(u"Noto Sans Mono CJK SC"_s)) {
        EXPECT_EQ(shown.family(), u"Noto Sans Mono CJK SC"_s);
    }
}

TEST_F(DialogTest, DamagedFontSizeDrawsTheBoxesAtTheDefaultSize) {
    struct Case {
        const char* stored;
        int pixels;
    };
    const Case cases[] = {{"0", 20}, {"-12", 20}, {"groß", 20}, {"100000", 20},
                          {"7", 20}, {"101", 20}, {"8", 8},     {"100", 100}};
    for (const Case& c : cases) {
        start(std::string("FontSize=") + c.stored);
        EXPECT_EQ(dialog->inputBox()->font().pixelSize(), c.pixels) << c.stored;
        EXPECT_EQ(dialog->resultBox()->font().pixelSize(), c.pixels) << c.stored;
        TearDown();
    }
}

TEST_F(DialogTest, EscapeKeepsTheTypedTextForTheNextStart) {
    const std::filesystem::path kept = folder.path() / "last-input.txt";
    const std::uint32_t flags = flag::toneMarks | flag::spaces;
    auto startKeeping = [&] {
        build("Type=" + std::to_string(flags));
        dialog->setKeptInputFile(kept);
        dialog->initialise();
        dialog->waitForConversion();
    };
    struct Case {
        const char* name;
        QString typed;
    } cases[] = {
        {"one line", u"银行行长"_s},
        {"lines and characters outside GBK", u"我们😀\n한국어 중\n\n行"_s},
        {"nothing", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startKeeping();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        dialog->inputBox()->setFocus();
        dialog->inputBox()->selectAll();
        QTest::keyClicks(dialog->inputBox(), u"x"_s);  // typed, then replaced
        dialog->setInputText(c.typed);
        QTest::keyClick(dialog->inputBox(), Qt::Key_Escape);  // ends the program
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(QString::fromStdString(readFileBytes(kept).value_or("?")), c.typed);

        // The next start shows it, converted with the stored options.
        startKeeping();
        EXPECT_EQ(dialog->inputText(), c.typed);
        EXPECT_EQ(dialog->resultText(), reference(c.typed, flags));
        TearDown();
    }
    // No kept file given: nothing is written, the sample shows.
    std::filesystem::remove(kept);
    start();
    dialog->close();
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(dialog->inputText(), MainDialog::sampleText());
}

// The stacked layouts count a column for a byte of GBK (two for 注音符号,
// tone signs and curly quotation marks): the box draws each character over
// its columns, whatever width its glyph has.
TEST_F(DialogTest, StackedLayoutsKeepTheirColumnsInTheResultBox) {
    struct Case {
        const char* name;
        std::uint32_t flags;
    } cases[] = {
        {"注音符号, reading above",
         flag::bopomofo | flag::toneMarks | flag::spaces | flag::readingAbove},
        {"注音符号, hanzi above",
         flag::bopomofo | flag::toneMarks | flag::spaces | flag::hanziAbove},
        {"pinyin, reading above", flag::toneMarks | flag::spaces | flag::readingAbove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("Type=" + std::to_string(c.flags));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->setInputText(u"“你好”，‘中文’—我们说：银行。"_s);
        dialog->convertText();
        dialog->waitForConversion();
        ResultBox& box = *dialog->resultBox();
        box.colourVisibleBlocks();
        QTest::qWait(20);
        const qreal column = QFontMetricsF(box.font()).horizontalAdvance(u"中"_s) / 2;
        bool signs = false;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            signs = signs || text.contains(u'ˊ') || text.contains(u'ˇ') || text.contains(u'ˋ');
            const QTextLayout* layout = block.layout();
            ASSERT_TRUE(layout && layout->lineCount() == 1) << text.toStdString();
            const QTextLine line = layout->lineAt(0);
            for (int i = 1; i <= text.size(); ++i) {
                const int columns = displayWidth(engineTextFromBox(text.left(i)).bytes);
                EXPECT_NEAR(line.cursorToX(i) - line.cursorToX(0), columns * column, 1.0)
                    << text.left(i).toStdString();
            }
        }
        if (c.flags & flag::bopomofo) {
            EXPECT_TRUE(signs);
        }
        TearDown();
    }
}

TEST_F(DialogTest, HelpKeyOpensTheAboutBox) {
    start("Type=0");
    int abouts = 0;
    dialog->setCommandHandler(command::about, [&] { ++abouts; });
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    const QList<QWidget*> places = {dialog->inputBox(), dialog->resultBox(),
                                    button(control::spaces)};
    for (QWidget* focus : places) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    }
    EXPECT_EQ(abouts, 3);
}

TEST(ApplicationNames, WindowTitlesGetNoProgramNameAdded) {
    const QString displayName = QGuiApplication::applicationDisplayName();
    ConverterApp::nameApplication();
    // A display name of its own would be added by the window system to the
    // title of every window of the program.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(QGuiApplication::desktopFileName(), u"orvalis"_s);
    QGuiApplication::setApplicationDisplayName(displayName);
}

TEST_F(DialogTest, WindowTitleIconAndDisabledFeatures) {
    start();
    EXPECT_EQ(dialog->windowTitle(), u"澜星注式"_s);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    for (int id : {control::kana, control::clipboardWatch})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    // Every control of the window is known by its number.
    for (int id : {1000, 1001, 1043, 1040, 1,    1041, 1042, 1069, 1094, 1095, 1029, 1010,
                   1014, 1011, 1012, 1015, 1017, 1019, 1018, 1030, 1031, 1023, 1024, 1025,
                   1026, 1027, 1022, 1033, 1013, 1028, 1016, 1035, 1021, 1034, 1036})
        EXPECT_NE(dialog->control(id), nullptr) << id;
    EXPECT_TRUE(dialog->control(control::progressBar)->isHidden());
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

TEST_F(DialogTest, TheKeyboardReachesEveryControl) {
    start("Type=0");
    dialog->setCommandHandler(command::about, [] {});
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // Tab goes through the boxes, the buttons, then the option panel.
    std::vector<int> order;
    QWidget* w = dialog->control(control::inputBox);
    for (int i = 0; i < 12 && order.size() < 9; ++i) {
        for (const auto id : {control::inputBox, control::resultBox, control::pasteButton,
                              control::copyButton, control::convertButton, control::aboutButton,
                              control::panelToggle, control::toneDigits, control::toneMarks})
            if (dialog->control(id) == w) order.push_back(id);
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled());
    }
    const std::vector<int> expected = {
        control::inputBox,    control::resultBox,     control::pasteButton,
        control::copyButton,  control::convertButton, control::aboutButton,
        control::panelToggle, control::toneDigits,    control::toneMarks};
    EXPECT_EQ(order, expected);

    // The captions' underlined letters work as Alt keys (a button pressed
    // by its key shows itself pressed for a moment before it acts).
    dialog->setInputText(u"中文"_s);
    dialog->setResultText(QString());
    QTest::keyClick(dialog.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->resultText().isEmpty(); }));
    dialog->waitForConversion();
    EXPECT_EQ(dialog->resultText(), reference(u"中文"_s, 0));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(dialog.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dialog->resultText());

    for (int id = control::panelFirst; id <= control::panelLast; ++id)
        if (auto* b = qobject_cast<QAbstractButton*>(dialog->control(id))) {
            EXPECT_FALSE(b->toolTip().isEmpty()) << id;
        }
}

TEST_F(DialogTest, EachTurnOfTheWheelScrollsOneLineMoreAndSmallStepsNeverBackwards) {
    start("Type=0");
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += u"%1\n"_s.arg(i);
    dialog->setResultText(lines);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ResultBox* box = dialog->resultBox();
    QScrollBar* bar = box->verticalScrollBar();
    const int step = QApplication::wheelScrollLines();
    struct Case {
        int start, delta, expected;
    };
    for (const Case c : {Case{0, -120, step + 1}, Case{20, 120, 20 - step - 1}, Case{10, -8, 10},
                         Case{10, 8, 10}}) {
        SCOPED_TRACE(c.delta);
        bar->setValue(c.start);
        const QPointF at(box->viewport()->width() / 2.0, box->viewport()->height() / 2.0);
        QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
        EXPECT_EQ(bar->value(), c.expected);
    }
}

}  // namespace
}  // namespace orv::test
