// The small dialogs and commands of the context menu, run offscreen: the
// integer fields' messages, what each command stores, the rules dialog, the
// text export and the about box's scroller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/converter_core.h"
#include "dialogs/about_dialog.h"
#include "dialogs/colour_commands.h"
#include "dialogs/export_options_dialog.h"
#include "dialogs/font_size_dialog.h"
#include "dialogs/line_wrap_dialog.h"
#include "dialogs/other_settings_dialog.h"
#include "dialogs/replacement_rules_dialog.h"
#include "dialogs/small_dialogs.h"
#include "exports/text_export.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "settings/app_settings.h"
#include "settings/replacement_rules.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "widgets/int_field.h"
#include "widgets/prompts.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

class RecordingMessages final : public Prompts {
  public:
    void showMessage(std::string_view text, std::string_view caption) override {
        texts.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        captions.push_back(std::string(caption));
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    std::vector<QString> texts;
    std::vector<std::string> captions;
};

class FakeHost final : public SmallDialogHost {
  public:
    QWidget* window() override { return &window_; }
    void convert() override { ++converts; }
    void applyColours() override { ++colourApplications; }
    void applyFontSize() override { ++fontApplications; }
    QString resultText() override { return result; }
    QString droppedFilePath() override { return dropped; }

    int converts = 0;
    int colourApplications = 0;
    int fontApplications = 0;
    QString result;
    QString dropped;

  private:
    QWidget window_;
};

// Runs `act` on the modal dialog of type D once a command has opened it.
// A dialog still open after five seconds is closed and the test fails, so a
// broken command never hangs the suite.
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

// Runs the event loop until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

void clickOk(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("确定")) return button->click();
    ADD_FAILURE() << "no OK button";
}

// Each test starts in a fresh folder with an empty dat/ beneath it.
class SmallDialogsTest : public ::testing::Test {
  protected:
    SmallDialogsTest() {
        fs::create_directory(dir.path() / "dat");
        core.readSettings();
        services.messages = &messages;
        services.chooseColour = [this](QWidget*, const QColor& initial) {
            colourOffered = initial;
            return colourChosen;
        };
        services.chooseSaveFile = [this](QWidget*, const QString& proposed) {
            nameProposed = proposed;
            return savePath;
        };
    }

    std::string ini() const { return readFileBytes(settingsPath(dir.path())).value_or(""); }
    AppSettings reread() const { return loadSettings(dir.path()); }
    void writeIni(std::string_view bytes) {
        ASSERT_TRUE(writeFileBytes(settingsPath(dir.path()), bytes));
    }

    TempDir dir;
    ConverterCore core{CoreEnvironment{dir.path()}};
    RecordingMessages messages;
    FakeHost host;
    DialogServices services;
    std::optional<QColor> colourChosen;
    QColor colourOffered;
    QString savePath;
    QString nameProposed;
};

// --- integer fields ---------------------------------------------------------

struct IntDialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(const AppSettings&, Reporter&)> make;
    std::function<IntField*(QDialog&)> field;
    int minimum, maximum;
};

std::vector<IntDialog> intDialogs() {
    return {
        {"other settings",
         [](const AppSettings& s, Reporter& m) {
             return std::make_unique<OtherSettingsDialog>(s, m);
         },
         [](QDialog& d) { return static_cast<OtherSettingsDialog&>(d).tipTimeField(); }, 1, 100000},
        {"line wrap",
         [](const AppSettings& s, Reporter& m) { return std::make_unique<LineWrapDialog>(s, m); },
         [](QDialog& d) { return static_cast<LineWrapDialog&>(d).columnsField(); }, 1, 1000},
        {"font size",
         [](const AppSettings& s, Reporter& m) { return std::make_unique<FontSizeDialog>(s, m); },
         [](QDialog& d) { return static_cast<FontSizeDialog&>(d).sizeField(); }, 8, 100},
    };
}

TEST_F(SmallDialogsTest, IntegerFieldsKeepTheDialogOpenUntilTheValueIsValid) {
    const QString notANumber = QStringLiteral("请键入一个整数。");
    for (const IntDialog& d : intDialogs()) {
        const QString outOfRange =
            QStringLiteral("“请填入一个在%1和%2之间的整数。”").arg(d.minimum).arg(d.maximum);
        const QString min = QString::number(d.minimum), max = QString::number(d.maximum);
        struct Case {
            QString text;
            QString message;  // empty: accepted
        } cases[] = {
            {QString(), notANumber},
            {QStringLiteral("  "), notANumber},
            {QStringLiteral("abc"), notANumber},
            {QStringLiteral("12a"), notANumber},
            {QStringLiteral("1.5"), notANumber},
            {QStringLiteral("-"), notANumber},
            {QStringLiteral("1 2"), notANumber},
            {QString::number(d.minimum - 1), outOfRange},
            {QString::number(d.maximum + 1), outOfRange},
            {QStringLiteral("-7"), outOfRange},
            {QStringLiteral("99999999999999999999999"), outOfRange},
            {min, QString()},
            {max, QString()},
            {QStringLiteral(" +") + max + QStringLiteral(" "), QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.name) + " '" + c.text.toStdString() + "'");
            messages.texts.clear();
            std::unique_ptr<QDialog> dialog = d.make(core.settings(), messages);
            IntField* field = d.field(*dialog);
            field->setText(c.text);
            dialog->accept();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(messages.texts.empty());
                EXPECT_EQ(dialog->result(), QDialog::Accepted);
            } else {
                EXPECT_EQ(messages.texts, std::vector<QString>{c.message});
                EXPECT_NE(dialog->result(), QDialog::Accepted);
                EXPECT_EQ(field->selectedText(), field->text());
            }
        }
    }
}

TEST_F(SmallDialogsTest, IntegerFieldsStartAtTheCurrentSetting) {
    core.settings().douyinTimer = 1234;
    core.settings().splitLine = 77;
    core.settings().fontSize = 33;
    const char* expected[] = {"1234", "77", "33"};
    int i = 0;
    for (const IntDialog& d : intDialogs()) {
        std::unique_ptr<QDialog> dialog = d.make(core.settings(), messages);
        EXPECT_EQ(d.field(*dialog)->text().toStdString(), expected[i++]) << d.name;
    }
}

// --- other settings ---------------------------------------------------------

TEST_F(SmallDialogsTest, OtherSettingsWritesEveryKeyAndLoadsTheSandhiList) {
    const std::string sandhiWords = "\xC3\xC0\xBA\xC3\r\n";  // 美好
    ASSERT_TRUE(writeFileBytes(dir.path() / "dat" / "shangshengbiandiao.txt", sandhiWords));
    ASSERT_TRUE(core.dictionary()->thirdToneSandhi.empty());

    whenOpened<OtherSettingsDialog>([](OtherSettingsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("其他设置"));
        d.tipTimeField()->setText(QStringLiteral("100001"));
        clickOk(d);  // refused: stays open
        EXPECT_TRUE(d.isVisible());
        d.tipTimeField()->setText(QStringLiteral("2500"));
        d.thirdToneBox()->setChecked(true);
        d.yiQiBaBuBox()->setChecked(false);
        d.showSampleBox()->setChecked(false);
        d.markLeftField()->setText(QStringLiteral("【"));
        d.markRightField()->setText(QStringLiteral("】"));
        d.markFrontField()->setText(QStringLiteral("<<"));
        d.markEndField()->setText(QString());
        clickOk(d);
    });
    runOtherSettings(host, core, services);

    EXPECT_EQ(messages.texts,
              std::vector<QString>{QStringLiteral("“请填入一个在1和100000之间的整数。”")});
    EXPECT_EQ(host.converts, 1);
    const AppSettings stored = reread();
    EXPECT_EQ(stored.douyinTimer, 2500);
    EXPECT_EQ(stored.shangShengBianDiao, 1);
    EXPECT_EQ(stored.yiQiBaBu, 0);
    EXPECT_EQ(stored.showSample, 0);
    EXPECT_EQ(stored.markLeft, "\xA1\xBE");  // 【 as GBK
    EXPECT_EQ(stored.markRight, "\xA1\xBF");
    EXPECT_EQ(stored.markFront, "<<");
    EXPECT_EQ(stored.markEnd, "");
    // The fields the converters read follow at once.
    const AppSettings& now = core.settings();
    EXPECT_EQ(now.douyinTimer, 2500);
    EXPECT_EQ(now.markLeft, "\xA1\xBE");
    EXPECT_EQ(core.engineSwitches().thirdToneSandhi, true);
    EXPECT_EQ(core.dictionary()->thirdToneSandhi, sandhiWords);
}

TEST_F(SmallDialogsTest, OtherSettingsCancelledAfterARefusedValueChangesNothing) {
    whenOpened<OtherSettingsDialog>([](OtherSettingsDialog& d) {
        d.thirdToneBox()->setChecked(true);
        d.showSampleBox()->setChecked(false);
        d.markLeftField()->setText(QStringLiteral("["));
        d.tipTimeField()->setText(QStringLiteral("0"));
        clickOk(d);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runOtherSettings(host, core, services);

    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(host.converts, 0);
    EXPECT_EQ(core.settings().shangShengBianDiao, 0);
    EXPECT_EQ(core.settings().showSample, 1);
    EXPECT_EQ(core.settings().markLeft, "(");
    EXPECT_EQ(ini(), "");
}

TEST(GbkTextValidator, RefusesWhatTheSettingsFieldCannotHold) {
    GbkTextValidator mark(15);
    struct Case {
        QString text;
        QValidator::State state;
    } cases[] = {
        {QString(), QValidator::Acceptable},
        {QStringLiteral("【"), QValidator::Acceptable},
        {QStringLiteral("123456789012345"), QValidator::Acceptable},
        {QStringLiteral("1234567890123456"), QValidator::Invalid},
        {QStringLiteral("一二三四五六七"), QValidator::Acceptable},  // 14 bytes
        {QStringLiteral("一二三四五六七八"), QValidator::Invalid},   // 16 bytes
        {QStringLiteral("a😀"), QValidator::Invalid},
        {QStringLiteral("𠮷"), QValidator::Invalid},
    };
    for (Case& c : cases) {
        int position = 0;
        EXPECT_EQ(mark.validate(c.text, position), c.state) << c.text.toStdString();
    }
}

// --- line wrap, font size ---------------------------------------------------

TEST_F(SmallDialogsTest, LineWrapOnWithOkOffWithCancelConvertingEitherWay) {
    struct Case {
        const char* name;
        int wrapBefore;
        std::function<void(LineWrapDialog&)> act;
        int wrapAfter;
        int splitLineAfter;
        bool written;
    } cases[] = {
        {"Return takes the value", 0,
         [](LineWrapDialog& d) {
             d.columnsField()->setText(QStringLiteral("12"));
             QTest::keyClick(d.columnsField(), Qt::Key_Return);
         },
         1, 12, true},
        {"Escape switches wrapping off", 1,
         [](LineWrapDialog& d) {
             d.columnsField()->setText(QStringLiteral("12"));
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         0, 30, false},
        {"退出 switches wrapping off", 1,
         [](LineWrapDialog& d) {
             for (QPushButton* b : d.findChildren<QPushButton*>())
                 if (b->text() == QStringLiteral("退出")) b->click();
         },
         0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(settingsPath(dir.path()));
        core.readSettings();
        core.settings().lineWrapOn = c.wrapBefore;
        host.converts = 0;
        whenOpened<LineWrapDialog>(c.act);
        runLineWrap(host, core, services);
        EXPECT_EQ(core.settings().lineWrapOn, c.wrapAfter);
        EXPECT_EQ(core.settings().splitLine, c.splitLineAfter);
        EXPECT_EQ(reread().splitLine, c.splitLineAfter);
        EXPECT_EQ(ini().find("SplitLine") != std::string::npos, c.written);
        EXPECT_EQ(core.engineSwitches().lineWrapOn, c.wrapAfter != 0);
        EXPECT_EQ(host.converts, 1);
    }
}

TEST_F(SmallDialogsTest, FontSizeIsStoredAndAppliedOnlyOnOk) {
    whenOpened<FontSizeDialog>([](FontSizeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("输入字体大小"));
        d.sizeField()->setText(QStringLiteral("7"));
        QTest::keyClick(d.sizeField(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.sizeField()->setText(QStringLiteral("36"));
        QTest::keyClick(d.sizeField(), Qt::Key_Return);
    });
    runFontSize(host, core, services);
    EXPECT_EQ(messages.texts,
              std::vector<QString>{QStringLiteral("“请填入一个在8和100之间的整数。”")});
    EXPECT_EQ(reread().fontSize, 36);
    EXPECT_EQ(core.settings().fontSize, 36);
    EXPECT_EQ(host.fontApplications, 1);

    whenOpened<FontSizeDialog>([](FontSizeDialog& d) {
        d.sizeField()->setText(QStringLiteral("50"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runFontSize(host, core, services);
    EXPECT_EQ(reread().fontSize, 36);
    EXPECT_EQ(host.fontApplications, 1);
    EXPECT_EQ(host.converts, 0);
}

// --- colours ----------------------------------------------------------------

TEST_F(SmallDialogsTest, ColourCommandsStoreTheChosenColourRedFirst) {
    struct Case {
        ColourSetting which;
        const char* key;
        QColor initial;  // the setting's default
        int colourApplications, converts;
    } cases[] = {
        {ColourSetting::dialogText, "TextColor", QColor(0xFF, 0x77, 0xFF), 1, 0},
        {ColourSetting::dialogBackground, "BKColor", QColor(0x00, 0x77, 0x77), 1, 0},
        {ColourSetting::polyphone, "DuoYinZiColor", QColor(0x80, 0x00, 0xFF), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fs::remove(settingsPath(dir.path()));
        core.readSettings();
        host.colourApplications = host.converts = 0;

        colourChosen.reset();  // cancelled
        runColourCommand(c.which, host, core, services);
        EXPECT_EQ(colourOffered, c.initial);
        EXPECT_EQ(ini(), "");

        colourChosen = QColor(0x56, 0x34, 0x12);
        runColourCommand(c.which, host, core, services);
        EXPECT_NE(ini().find(std::string(c.key) + "=563412\n"), std::string::npos) << ini();
        EXPECT_EQ(host.colourApplications, c.colourApplications);
        EXPECT_EQ(host.converts, c.converts);

        const AppSettings stored = reread();
        const std::uint32_t storedColour = c.which == ColourSetting::dialogText ? stored.textColor
                                           : c.which == ColourSetting::dialogBackground
                                               ? stored.bkColor
                                               : stored.duoYinZiColor;
        EXPECT_EQ(storedColour, 0x123456u);

        // The next opening starts at the chosen colour.
        colourChosen.reset();
        runColourCommand(c.which, host, core, services);
        EXPECT_EQ(colourOffered, QColor(0x56, 0x34, 0x12));
    }
}

// The commands on a real main dialog: every one is reachable by its id,
// messages go to the dialog's prompts, colours reach later dialogs through
// the application's palette, the export reads the result box.
TEST_F(SmallDialogsTest, CommandsWorkOnTheMainDialog) {
    const QPalette before = QApplication::palette();
    MainDialog dialog(core);
    RecordingMessages prompts;
    dialog.setPrompts(&prompts);
    installSmallDialogs(dialog, core, services);
    for (int id : {command::lineWrap, command::saveText, command::textColour,
                   command::backgroundColour, command::polyphoneColour, command::fontSize,
                   command::otherSettings, command::replacementRules, command::about})
        EXPECT_TRUE(dialog.hasCommandHandler(id)) << id;

    colourChosen = QColor(0x10, 0x20, 0x30);
    ASSERT_TRUE(dialog.runCommand(command::backgroundColour));
    colourChosen = QColor(0xA0, 0xB0, 0xC0);
    ASSERT_TRUE(dialog.runCommand(command::textColour));
    const AppSettings stored = reread();
    EXPECT_EQ(stored.bkColor, 0x302010u);
    EXPECT_EQ(stored.textColor, 0xC0B0A0u);
    whenOpened<LineWrapDialog>([](LineWrapDialog& d) {
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(d.palette().color(QPalette::WindowText), QColor(0xA0, 0xB0, 0xC0));
        d.columnsField()->setText(QStringLiteral("x"));
        clickOk(d);
        d.reject();
    });
    ASSERT_TRUE(dialog.runCommand(command::lineWrap));
    EXPECT_EQ(prompts.texts, std::vector<QString>{QStringLiteral("请键入一个整数。")});
    EXPECT_EQ(prompts.captions,
              std::vector<std::string>{QGuiApplication::applicationDisplayName().toStdString()});
    EXPECT_TRUE(messages.texts.empty());

    dialog.setResultText(QStringLiteral("zhōng wén\n中文 𠮷"));
    savePath = QString::fromStdString((dir.path() / "result.txt").string());
    ASSERT_TRUE(dialog.runCommand(command::saveText));
    EXPECT_EQ(readFileBytes(dir.path() / "result.txt").value_or("<missing>"),
              "zhōng wén\r\n中文 𠮷");
    QApplication::setPalette(before);
}

// --- export options --------------------------------------------------------

TEST(ExportFontList, FamiliesOfSeveralFoundriesAreListedOnceByTheirName) {
    const struct {
        QStringList families, expected;
    } cases[] = {
        {{u"C059 [UKWN]"_s, u"C059 [urw]"_s}, {u"C059"_s}},
        {{u"Nimbus Sans [urw]"_s, u"Nimbus Sans Narrow"_s, u"Nimbus Sans [UKWN]"_s},
         {u"Nimbus Sans"_s, u"Nimbus Sans Narrow"_s}},
        {{u"DejaVu Sans"_s, u"Droid Sans [Ascender]"_s}, {u"DejaVu Sans"_s, u"Droid Sans"_s}},
        // Brackets that are part of a name stay.
        {{u"Font [Test"_s, u"[Bracket]"_s}, {u"Font [Test"_s, u"[Bracket]"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportOptionsDialog::fontListEntries(c.families), c.expected)
            << c.families.join(u',').toStdString();
    // Whatever is installed: no entry names a foundry, none comes twice.
    const QStringList installed = ExportOptionsDialog::fontListEntries(QFontDatabase::families());
    for (const QString& entry : installed) {
        EXPECT_FALSE(entry.endsWith(u']') && entry.contains(u" ["_s)) << entry.toStdString();
        EXPECT_EQ(installed.count(entry), 1) << entry.toStdString();
    }
}

// --- replacement rules ------------------------------------------------------

class RulesDialogTest : public SmallDialogsTest {
  protected:
    std::unique_ptr<ReplacementRulesDialog> open() {
        return std::make_unique<ReplacementRulesDialog>(core.settingsFile(), messages);
    }
    static QStringList listed(const ReplacementRulesDialog& d) {
        QStringList lines;
        for (int i = 0; i < d.list()->count(); ++i)
            lines << d.list()->item(i)->text();
        return lines;
    }
};

TEST_F(RulesDialogTest, OpensWithTheStoredRulesLeavingOutPrefixDuplicates) {
    writeIni(
        "[ReplaceVavaza]\nNeedReplace=1\nCount=4\n"
        "S1=a\nD1=bc\nS2=A\nD2=b\nS3=\nD3=skipped\nS4=lv\nD4=\n");
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("替换选项"));
    EXPECT_TRUE(d->enableBox()->isChecked());
    EXPECT_EQ(listed(*d), (QStringList{QStringLiteral("a-->bc"), QStringLiteral("lv-->")}));
}

TEST_F(RulesDialogTest, AddFollowsTheSwitchAndThePrefixRule) {
    const QString notEnabled = QStringLiteral("请先选择启用替换功能! \n\t墨河生");
    const QString noFind = QStringLiteral("请先输入要替换的内容! \n\t墨河生");
    const QString already = QStringLiteral("已经添加过了, 呵呵! \n\t墨河生");
    struct Case {
        bool enabled;
        const char* find;
        const char* replacement;
        QString message;  // empty: the line is added
    } cases[] = {
        {false, "a", "b", notEnabled},
        {true, "", "b", noFind},
        {true, "a", "b", already},   // "a-->bc" begins with "a-->b"
        {true, "A", "BC", already},  // letter case ignored
        {true, "a", "bcd", QString()},
        {true, "a", "", already},    // "a-->" is the beginning of "a-->bc"
        {true, "x", "", QString()},  // empty replacement: deletes
        {true, "\xE4\xB8\xAD", "zhong", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + "-->" + c.replacement);
        writeIni("[ReplaceVavaza]\nNeedReplace=1\nCount=1\nS1=a\nD1=bc\n");
        auto d = open();
        messages.texts.clear();
        d->enableBox()->setChecked(c.enabled);
        d->findField()->setText(QString::fromUtf8(c.find));
        d->replacementField()->setText(QString::fromUtf8(c.replacement));
        d->addButton()->click();
        const QString line =
            QString::fromUtf8(c.find) + QStringLiteral("-->") + QString::fromUtf8(c.replacement);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(listed(*d), (QStringList{QStringLiteral("a-->bc"), line}));
        } else {
            EXPECT_EQ(messages.texts, std::vector<QString>{c.message});
            EXPECT_EQ(listed(*d), QStringList{QStringLiteral("a-->bc")});
        }
    }
}

TEST_F(RulesDialogTest, DeleteSelectsTheLineThatTakesThePlace) {
    writeIni("[ReplaceVavaza]\nNeedReplace=1\nCount=3\nS1=a\nD1=1\nS2=b\nD2=2\nS3=c\nD3=3\n");
    auto d = open();
    d->deleteButton()->click();
    EXPECT_EQ(messages.texts,
              std::vector<QString>{QStringLiteral("没有选择可以删除的项, 呵呵! \n\t墨河生")});
    EXPECT_EQ(d->list()->count(), 3);

    d->list()->setCurrentRow(1);
    d->deleteButton()->click();
    EXPECT_EQ(listed(*d), (QStringList{QStringLiteral("a-->1"), QStringLiteral("c-->3")}));
    ASSERT_EQ(d->list()->selectedItems().size(), 1);
    EXPECT_EQ(d->list()->selectedItems().front()->text(), QStringLiteral("c-->3"));

    d->deleteButton()->click();  // the last line: nothing selected afterwards
    EXPECT_EQ(listed(*d), QStringList{QStringLiteral("a-->1")});
    EXPECT_TRUE(d->list()->selectedItems().isEmpty());
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(RulesDialogTest, OkSavesTheListAndTheConvertersTakeIt) {
    writeIni(
        "[ReplaceVavaza]\nNeedReplace=1\nCount=5\n"
        "S1=a\nD1=1\nS2=b\nD2=2\nS3=c\nD3=3\nS4=d\nD4=4\nS5=e\nD5=5\n");
    whenOpened<ReplacementRulesDialog>([](ReplacementRulesDialog& d) {
        d.list()->setCurrentRow(0);
        d.deleteButton()->click();
        d.deleteButton()->click();  // b-->2
        d.findField()->setText(QStringLiteral("p-->q"));
        d.replacementField()->setText(QStringLiteral("r"));
        d.addButton()->click();
        clickOk(d);
    });
    runReplacementRules(host, core, services);

    EXPECT_EQ(host.converts, 1);
    // A find text holding "-->" is split at its first arrow.
    EXPECT_EQ(core.replacement().rules,
              (ReplacementRules{"c", "3", "d", "4", "e", "5", "p", "q-->r"}));
    EXPECT_TRUE(core.replacement().replacementOn);
    const std::string text = ini();
    EXPECT_NE(text.find("Count=4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("S5=e\n"), std::string::npos) << text;  // stays, ignored

    // Switched off: the rules stay in the file for later.
    whenOpened<ReplacementRulesDialog>([](ReplacementRulesDialog& d) {
        d.enableBox()->setChecked(false);
        clickOk(d);
    });
    runReplacementRules(host, core, services);
    EXPECT_FALSE(core.replacement().replacementOn);
    EXPECT_EQ(core.replacement().rules.size(), 8u);
    auto reopened = open();
    EXPECT_FALSE(reopened->enableBox()->isChecked());
    EXPECT_EQ(reopened->list()->count(), 4);
}

TEST_F(RulesDialogTest, EveryControlIsReachedFromTheKeyboard) {
    auto d = open();
    d->show();
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QTest::keyClick(d.get(), Qt::Key_E, Qt::AltModifier);  // 启用替换功能
    EXPECT_TRUE(d->enableBox()->isChecked());
    QTest::keyClick(d.get(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lv"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lu"));
    QTest::keyClick(d.get(), Qt::Key_A, Qt::AltModifier);  // 添加(&A), clicked after a moment
    EXPECT_TRUE(waitFor([&] { return d->list()->count() == 1; }));
    EXPECT_EQ(listed(*d), QStringList{QStringLiteral("lv-->lu")});

    QTest::keyClick(d.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), d->list());
    d->list()->setCurrentRow(0);
    QTest::keyClick(d.get(), Qt::Key_D, Qt::AltModifier);  // 删除(&D)
    EXPECT_TRUE(waitFor([&] { return d->list()->count() == 0; }));

    QTest::keyClick(d.get(), Qt::Key_Tab);  // past the list to OK
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_NE(ini().find("NeedReplace=1"), std::string::npos);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(RulesDialogTest, ReturnInEitherFieldAddsTheRuleAndKeepsTheDialogOpen) {
    auto d = open();
    d->show();
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->enableBox()->setChecked(true);
    struct Case {
        QLineEdit* field;
        Qt::Key key;
        const char* find;
        const char* line;
    } cases[] = {
        {d->findField(), Qt::Key_Return, "lv", "lv-->lu"},
        {d->replacementField(), Qt::Key_Return, "nv", "nv-->lu"},
        {d->findField(), Qt::Key_Enter, "jv", "jv-->lu"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        d->findField()->setText(QString::fromUtf8(c.find));
        d->replacementField()->setText(QStringLiteral("lu"));
        c.field->setFocus();
        QTest::keyClick(c.field, c.key);
        expected << QString::fromUtf8(c.line);
        EXPECT_TRUE(d->isVisible()) << c.line;
        EXPECT_EQ(listed(*d), expected);
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(ini(), "");  // nothing saved until OK
    clickOk(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_NE(ini().find("S3=jv"), std::string::npos) << ini();
}

TEST_F(RulesDialogTest, ExitWritesNothing) {
    whenOpened<ReplacementRulesDialog>([](ReplacementRulesDialog& d) {
        d.enableBox()->setChecked(true);
        d.findField()->setText(QStringLiteral("a"));
        d.addButton()->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runReplacementRules(host, core, services);
    EXPECT_EQ(ini(), "");
    EXPECT_EQ(host.converts, 0);
}

// --- text export ------------------------------------------------------------

TEST(TextExportName, FollowsTheExtensionOfTheDroppedFile) {
    struct Case {
        const char* dropped;
        const char* proposed;
    } cases[] = {
        {"", "Orvalis.txt"},
        {"/home/u/text/poem.txt", "Orvalis.txt"},
        {"/home/u/notes.htm", "Orvalis.htm"},
        {"/home/u/readme", "Orvalis.txt"},
        {"/home/u/my.docs/readme", "Orvalis.txt"},  // a folder's full stop does not count
        {"/home/u/book.tar.gz", "Orvalis.gz"},
        {"/home/u/trailing.", "Orvalis.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedExportName(QString::fromUtf8(c.dropped)).toStdString(), c.proposed)
            << c.dropped;
}

TEST_F(SmallDialogsTest, TextExportWritesUtf8WithCrLfAndKeepsCharactersOutsideGbk) {
    host.result = QStringLiteral("中文 😀\n𠮷 zhōng\r\n\nend");
    host.dropped = QStringLiteral("/somewhere/poem.htm");
    savePath = QString::fromStdString((dir.path() / "out.htm").string());
    runTextExport(host, services);

    EXPECT_EQ(nameProposed, QStringLiteral("Orvalis.htm"));
    EXPECT_TRUE(messages.texts.empty());
    const std::string expected = "中文 😀\r\n𠮷 zhōng\r\n\r\nend";  // no BOM, no line end added
    EXPECT_EQ(readFileBytes(dir.path() / "out.htm").value_or("<missing>"), expected);

    // Saving again over the file the chooser confirmed replaces it.
    host.result = QStringLiteral("second");
    runTextExport(host, services);
    EXPECT_EQ(readFileBytes(dir.path() / "out.htm").value_or("<missing>"), "second");
}

TEST_F(SmallDialogsTest, TextExportStopsOnAnEmptyResultOrACancelledChooser) {
    savePath = QString::fromStdString((dir.path() / "out.txt").string());
    runTextExport(host, services);
    EXPECT_EQ(messages.texts, std::vector<QString>{QStringLiteral("没有转换结果!\n墨河生")});
    EXPECT_TRUE(nameProposed.isEmpty());  // the chooser never opened

    host.result = QStringLiteral("x");
    savePath.clear();
    runTextExport(host, services);
    EXPECT_EQ(nameProposed, QStringLiteral("Orvalis.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));

    // A file that cannot be written is reported.
    savePath = QString::fromStdString((dir.path() / "no-such-folder" / "out.txt").string());
    runTextExport(host, services);
    EXPECT_EQ(messages.texts.size(), 2u);
}

// --- about box --------------------------------------------------------------

TEST(AboutScroller, MovesUpOnItsTimerAndPausesOnALeftClick) {
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于澜星注式"));
    AboutScroller& s = *dialog.scroller();
    EXPECT_FALSE(s.timer().isActive());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(s.timer().isActive());
    EXPECT_EQ(s.timer().interval(), 30);
    EXPECT_EQ(s.timer().thread(), dialog.thread());

    const int start = s.offset();
    EXPECT_LE(start, s.height() - 100);
    EXPECT_TRUE(waitFor([&] { return s.offset() <= start - 3; })) << s.offset();

    QTest::mouseClick(&s, Qt::LeftButton);
    EXPECT_TRUE(s.paused());
    const int held = s.offset();
    QTest::qWait(150);
    EXPECT_EQ(s.offset(), held);

    QTest::mouseClick(&s, Qt::LeftButton);
    EXPECT_FALSE(s.paused());
    EXPECT_TRUE(waitFor([&] { return s.offset() < held; }));

    dialog.reject();
    EXPECT_FALSE(s.timer().isActive());
}

TEST(AboutScroller, StartsAgainFromBelowOnceTheTextHasLeft) {
    AboutScroller s;
    s.resize(300, 200);
    const int lines = static_cast<int>(s.lines().size());
    ASSERT_GT(lines, 1);
    ASSERT_LE(lines, AboutScroller::maxLines);
    const int start = s.offset();
    for (int i = start; i > -30 * lines; --i)
        s.advance();
    EXPECT_EQ(s.offset(), -30 * lines);  // the last line has just left
    s.advance();
    EXPECT_EQ(s.offset(), 150);  // height - 50
    s.advance();
    EXPECT_EQ(s.offset(), 149);
}

TEST(AboutScroller, TextKeepsClearOfTheLeftEdge) {
    AboutScroller s;
    s.resize(360, 240);
    s.showSingleLine(QStringLiteral("澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜澜"));
    const QImage image = s.grab().toImage();
    auto columnIsBlack = [&](int x) {
        for (int y = 0; y < AboutScroller::lineHeight; ++y)
            if (image.pixelColor(x, y) != QColor(Qt::black)) return false;
        return true;
    };
    bool drawn = false;
    for (int x = 0; x < image.width(); ++x)
        drawn = drawn || !columnIsBlack(x);
    ASSERT_TRUE(drawn);
    for (int x = 0; x < 6; ++x)
        EXPECT_TRUE(columnIsBlack(x)) << x;
    for (int x = image.width() - 6; x < image.width(); ++x)
        EXPECT_TRUE(columnIsBlack(x)) << x;
}

TEST(AboutScroller, RightClicksSwapTheText) {
    AboutDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    AboutScroller& s = *dialog.scroller();
    const QStringList full = s.lines();

    QTest::mouseDClick(&s, Qt::RightButton);
    EXPECT_EQ(s.lines().size(), 1);
    EXPECT_FALSE(s.paused());
    EXPECT_TRUE(s.timer().isActive());

    QTest::mouseClick(&s, Qt::RightButton);
    EXPECT_EQ(s.lines(), full);
}

}  // namespace
}  // namespace orv
