// The HTML export's windows on Qt's offscreen platform: the export options
// dialog, its colour lists, and the command from the result box to the file
// with every dialog replaced by a stand-in.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/converter_core.h"
#include "dialogs/export_options_dialog.h"
#include "exports/html_export.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "recording_prompts.h"
#include "ruby/ruby_page.h"
#include "settings/settings_file.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "widgets/color_picker_combo.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string gbk(const char* utf8) {
    return utf8ToGbk(utf8).bytes;
}

// A settings file of the test's own and the settings read from it.
struct SettingsFixture {
    SettingsFixture() : file(dir.path() / "Orvalis.ini") {}
    std::string value(const char* key) const {
        return gbkToUtf8(file.readString("MSWORD", key, "<absent>", 128));
    }
    TempDir dir;
    SettingsFile file;
    AppSettings settings;
};

TEST(ExportOptionsDialog, FontListTakesEachNameOnceByPrefix) {
    const struct {
        QStringList families, expected;
    } cases[] = {
        {{u"Arial Black"_s, u"Arial"_s}, {u"Arial Black"_s}},
        {{u"Arial"_s, u"Arial Black"_s}, {u"Arial"_s, u"Arial Black"_s}},
        {{u"Noto Sans CJK SC"_s, u"noto sans"_s, u"宋体"_s}, {u"Noto Sans CJK SC"_s, u"宋体"_s}},
        {{u"DejaVu Sans"_s, u"DejaVu Sans"_s}, {u"DejaVu Sans"_s}},
        // The settings file holds GBK: a name it cannot hold is not offered.
        {{u"나눔고딕"_s, u"Liberation Serif"_s}, {u"Liberation Serif"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportOptionsDialog::fontListEntries(c.families), c.expected)
            << c.families.join(u',').toStdString();
}

TEST(ExportOptionsDialog, OpensOnTheStoredValues) {
    SettingsFixture f;
    ExportOptions& o = f.settings.exportOptions;
    o.fontNameHz = gbk("没有的字体");
    o.fontNamePy = "Arial";
    o.fontSizeHz = 10.5f;
    o.fontSizePy = 12;
    o.alignMode = 3;
    o.colorHz = 0x0000FF;  // red, a fixed colour
    o.colorPy = 0x123456;  // no fixed colour: the custom one
    o.addSpace = 1;
    o.fastExport = 0;
    ExportOptionsDialog dialog(f.settings, f.file);
    EXPECT_EQ(dialog.hanziFont()->currentText(), u"没有的字体"_s);
    EXPECT_EQ(dialog.readingFont()->currentText(), u"Arial"_s);
    EXPECT_EQ(dialog.hanziSize()->currentText(), u"10.5"_s);
    EXPECT_EQ(dialog.readingSize()->currentText(), u"12"_s);
    EXPECT_EQ(dialog.alignment()->currentText(), u"左对齐"_s);
    EXPECT_EQ(dialog.hanziColour()->currentIndex(), 9);
    EXPECT_EQ(dialog.readingColour()->currentIndex(), ColorPickerCombo::customItem);
    EXPECT_EQ(dialog.readingColour()->currentColour(), 0x123456u);
    EXPECT_TRUE(dialog.addSpace()->isChecked());
    EXPECT_FALSE(dialog.fastExport()->isChecked());
    EXPECT_EQ(dialog.alignment()->count(), 5);
    EXPECT_EQ(dialog.hanziSize()->count(), 21);
    EXPECT_EQ(dialog.hanziSize()->itemText(7), u"10.5"_s);
}

TEST(ExportOptionsDialog, SwitchesOfEachExport) {
    SettingsFixture f;
    ExportOptionsDialog dialog(f.settings, f.file);
    auto shown = [&] {
        return std::vector<bool>{!dialog.hanziColour()->isHidden(),
                                 !dialog.readingColour()->isHidden(),
                                 !dialog.addSpace()->isHidden(), !dialog.fastExport()->isHidden()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    dialog.showFor(ExportOptionsDialog::Purpose::html);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
    dialog.showFor(ExportOptionsDialog::Purpose::word);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    dialog.showFor(ExportOptionsDialog::Purpose::wps);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
}

TEST(ExportOptionsDialog, ConfirmingStoresAndWritesTheSection) {
    SettingsFixture f;
    ExportOptionsDialog dialog(f.settings, f.file);
    dialog.showFor(ExportOptionsDialog::Purpose::html);
    dialog.hanziFont()->setEditText(u"楷体"_s);
    dialog.readingFont()->setEditText(u"Times New Roman"_s);
    dialog.hanziSize()->setEditText(u"10.5"_s);
    dialog.readingSize()->setEditText(u"abc"_s);  // no number: the default, 24
    dialog.alignment()->setCurrentIndex(4);
    dialog.readingColour()->setCurrentIndex(12);  // blue
    dialog.addSpace()->setChecked(true);          // hidden, still stored
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ExportOptions& o = f.settings.exportOptions;
    EXPECT_EQ(o.fontNameHz, gbk("楷体"));
    EXPECT_EQ(o.fontNamePy, "Times New Roman");
    EXPECT_EQ(o.fontSizeHz, 10.5f);
    EXPECT_EQ(o.fontSizePy, 24.0f);
    EXPECT_EQ(o.alignMode, 4);
    EXPECT_EQ(o.colorHz, 0x0000FFu);  // the stored red, untouched
    EXPECT_EQ(o.colorPy, 0xFF0000u);
    EXPECT_EQ(o.addSpace, 1);
    EXPECT_EQ(f.value("FontName_HZ"), "楷体");
    EXPECT_EQ(f.value("FontName_PY"), "Times New Roman");
    EXPECT_EQ(f.value("FontSize_HZ"), "10.5");
    EXPECT_EQ(f.value("FontSize_PY"), "24.0");
    EXPECT_EQ(f.value("AlignMode"), "4");
    EXPECT_EQ(f.value("ColorHZ"), "255");
    EXPECT_EQ(f.value("ColorPY"), "16711680");
    EXPECT_EQ(f.value("AddSpace"), "1");
    EXPECT_EQ(f.value("FastExport"), "1");
}

TEST(ExportOptionsDialog, TypedAlignmentBecomesTheFirstEntry) {
    SettingsFixture f;
    f.settings.exportOptions.alignMode = 2;
    ExportOptionsDialog dialog(f.settings, f.file);
    dialog.alignment()->setEditText(u"两端"_s);
    EXPECT_EQ(dialog.chosenOptions().alignMode, 0);
    dialog.alignment()->setCurrentIndex(2);
    EXPECT_EQ(dialog.chosenOptions().alignMode, 2);
}

// Lists that are not shown cannot have been chosen from: their colours stay.
TEST(ExportOptionsDialog, HiddenColourListsKeepTheStoredColours) {
    SettingsFixture f;
    f.settings.exportOptions.colorHz = 0x00FF00;
    f.settings.exportOptions.colorPy = 0x123456;
    ExportOptionsDialog dialog(f.settings, f.file);
    dialog.showFor(ExportOptionsDialog::Purpose::wps);
    dialog.accept();
    EXPECT_EQ(f.settings.exportOptions.colorHz, 0x00FF00u);
    EXPECT_EQ(f.settings.exportOptions.colorPy, 0x123456u);
    EXPECT_EQ(f.value("ColorPY"), std::to_string(0x123456));
}

TEST(ExportOptionsDialog, LeavingChangesNothing) {
    SettingsFixture f;
    ExportOptionsDialog dialog(f.settings, f.file);
    dialog.hanziSize()->setEditText(u"72"_s);
    dialog.reject();
    EXPECT_EQ(f.settings.exportOptions.fontSizeHz, 36.0f);
    EXPECT_FALSE(fs::exists(f.file.path()));
}

TEST(ColorPickerCombo, FixedColoursAndTheCustomOne) {
    ColorPickerCombo combo;
    ASSERT_EQ(combo.count(), 17);
    EXPECT_EQ(combo.currentIndex(), 0);
    const std::pair<int, std::uint32_t> cases[] = {{0, 0x000000},  {1, 0x000080},  {4, 0x800000},
                                                   {7, 0xC0C0C0},  {9, 0x0000FF},  {10, 0x00FF00},
                                                   {12, 0xFF0000}, {14, 0xFFFF00}, {15, 0xFFFFFF}};
    for (const auto& [index, colour] : cases) {
        combo.setCurrentIndex(index);
        EXPECT_EQ(combo.currentColour(), colour) << index;
    }
    combo.setCustomColour(0x010203);
    combo.setCurrentIndex(ColorPickerCombo::customItem);
    EXPECT_EQ(combo.currentColour(), 0x010203u);
    combo.selectColour(0x808000);  // teal is a fixed colour
    EXPECT_EQ(combo.currentIndex(), 6);
}

// Picking "其他颜色" asks for a colour starting from the custom one; a
// cancelled chooser keeps it.
TEST(ColorPickerCombo, OtherColourAsksTheChooser) {
    ColorPickerCombo combo;
    std::vector<QColor> asked;
    std::optional<QColor> answer = QColor(10, 20, 30);
    combo.setChooser([&](QWidget*, const QColor& initial) {
        asked.push_back(initial);
        return answer;
    });
    combo.setCustomColour(0x0000FF);
    combo.setCurrentIndex(3);
    Q_EMIT combo.activated(3);
    EXPECT_TRUE(asked.empty());
    combo.setCurrentIndex(ColorPickerCombo::customItem);
    Q_EMIT combo.activated(ColorPickerCombo::customItem);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QColor(255, 0, 0));
    EXPECT_EQ(combo.currentColour(), 0x1E140Au);
    answer.reset();
    Q_EMIT combo.activated(ColorPickerCombo::customItem);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(combo.currentColour(), 0x1E140Au);
}

TEST(ColorPickerCombo, ItemsAreSwatches) {
    auto draw = [](std::uint32_t colour, bool custom, bool selected) {
        QImage image(60, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ColorPickerCombo::paintItem(painter, image.rect(), colour, custom, selected);
        return image;
    };
    const QImage red = draw(0x0000FF, false, false);
    EXPECT_EQ(red.pixelColor(0, 0), QColor(Qt::black));  // the frame on the edge
    EXPECT_EQ(red.pixelColor(59, 17), QColor(Qt::black));
    EXPECT_EQ(red.pixelColor(1, 9), QColor(Qt::white));  // the gap
    EXPECT_EQ(red.pixelColor(2, 2), QColor(255, 0, 0));  // the colour, two pixels in
    EXPECT_EQ(red.pixelColor(57, 15), QColor(255, 0, 0));
    EXPECT_EQ(red.pixelColor(30, 9), QColor(255, 0, 0));
    auto countOf = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    // The focus frame: dots in the gap round the colour.
    const QImage selected = draw(0x0000FF, false, true);
    EXPECT_GT(countOf(selected, Qt::black), countOf(red, Qt::black));
    // "其他颜色" in the inverse of the custom colour.
    const QImage custom = draw(0x1E140A, true, false);  // (10, 20, 30)
    EXPECT_EQ(custom.pixelColor(2, 2), QColor(10, 20, 30));
    EXPECT_GT(countOf(custom, QColor(245, 235, 225)), 10);
}

using test::RecordingPrompts;

// The command with stand-ins for the options dialog, the file chooser and
// the desktop.
class HtmlExportCommand : public ::testing::Test {
  protected:
    HtmlExportCommand() : core(CoreEnvironment{dir.path(), false, nullptr, nullptr}) {
        fs::create_directories(dir.path() / "dat");
        core.readSettings();
        services.chooseOptions = [this](QWidget*, ConverterCore& c) {
            ++optionsAsked;
            if (!optionsAnswer) return false;
            c.settings().exportOptions.fontSizeHz = 10.5f;  // as the dialog would store it
            return true;
        };
        services.chooseFile = [this](QWidget*) {
            ++filesAsked;
            return fileAnswer;
        };
        services.open = [this](const QString& path) { opened.push_back(path); };
        fileAnswer = QString::fromStdString((dir.path() / "Orvalis.html").string());
    }

    HtmlExportOutcome run(const QString& result, std::uint32_t flags) {
        return runHtmlExport(nullptr, result, flags, core, prompts, services);
    }

    TempDir dir;
    ConverterCore core;
    RecordingPrompts prompts;
    HtmlExportServices services;
    int optionsAsked = 0;
    bool optionsAnswer = true;
    int filesAsked = 0;
    QString fileAnswer;
    std::vector<QString> opened;
};

constexpr std::uint32_t kStacked = flag::readingAbove | flag::spaces;

TEST_F(HtmlExportCommand, OnlyStackedLayoutsWithSpaces) {
    const std::pair<std::uint32_t, QString> cases[] = {
        {flag::spaces, u"请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"_s},
        {flag::hanziLeft | flag::spaces,
         u"请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"_s},
        {flag::hanziAbove, u"请选择\"加上空格\"!\n\t墨河生"_s},
    };
    for (const auto& [flags, message] : cases) {
        prompts.messages.clear();
        EXPECT_EQ(run(u"ni3\n你\n"_s, flags), HtmlExportOutcome::refused);
        EXPECT_EQ(prompts.messages, std::vector<QString>{message});
    }
    EXPECT_EQ(optionsAsked, 0);
    EXPECT_EQ(filesAsked, 0);
}

TEST_F(HtmlExportCommand, CancelledOptionsOrFileWriteNothing) {
    optionsAnswer = false;
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), HtmlExportOutcome::cancelled);
    EXPECT_EQ(filesAsked, 0);
    optionsAnswer = true;
    fileAnswer.clear();
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), HtmlExportOutcome::cancelled);
    EXPECT_EQ(filesAsked, 1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "Orvalis.html"));
}

TEST_F(HtmlExportCommand, WritesThePageAndOffersToOpenIt) {
    const QString result = u"ni3 hao3 <b> 😀\n你  好  <b> 😀\n"_s;
    EXPECT_EQ(run(result, kStacked), HtmlExportOutcome::opened);
    EXPECT_EQ(prompts.questions, std::vector<QString>{u"产生成功,要打开此文件吗?"_s});
    EXPECT_EQ(opened, std::vector<QString>{fileAnswer});
    const std::string page = readFileBytes(fileAnswer.toStdString()).value_or("");
    EXPECT_TRUE(page.starts_with("\xEF\xBB\xBF<style>\r\n.orvalis {font-size:10.5pt;")) << page;
    EXPECT_NE(page.find("<ruby><rb>好</rb><rp>(</rp><rt>hao3</rt><rp>)</rp></ruby>\r\n"
                        "&lt;b&gt;😀<br>\r\n"),
              std::string::npos)
        << page;

    prompts.answer = false;
    EXPECT_EQ(run(result, flag::hanziAbove | flag::spaces), HtmlExportOutcome::written);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HtmlExportCommand, AFileThatCannotBeWrittenIsReported) {
    fileAnswer = QString::fromStdString((dir.path() / "missing" / "Orvalis.html").string());
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), HtmlExportOutcome::failed);
    EXPECT_EQ(prompts.messages, std::vector<QString>{u"产生失败!\n\t墨河生"_s});
    EXPECT_TRUE(prompts.questions.empty());
}

// From the result box of the real dialog, after a real conversion.
TEST(HtmlExportFromDialog, TheResultBoxReadBack) {
    TempDir dir;
    fs::create_directories(dir.path() / "dat");
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVALIS_SHIPPED_DAT))
        fs::create_symlink(entry.path(), dir.path() / "dat" / entry.path().filename());
    ConverterCore core(CoreEnvironment{dir.path(), false, nullptr, nullptr});
    MainDialog dialog(core);
    RecordingPrompts prompts;
    dialog.setPrompts(&prompts);
    core.readSettings();
    installHtmlExport(dialog, core);
    EXPECT_TRUE(dialog.hasCommandHandler(command::exportHtml));
    dialog.initialise();
    dialog.setInputText(u"银行\n你好，中国！"_s);
    dialog.setControlsFromFlags(flag::hanziAbove | flag::spaces | flag::toneMarks);
    dialog.convertText();
    dialog.waitForConversion();

    const QString path = QString::fromStdString((dir.path() / "page.html").string());
    HtmlExportServices services;
    services.chooseOptions = [](QWidget*, ConverterCore&) { return true; };
    services.chooseFile = [&](QWidget*) { return path; };
    services.open = [](const QString&) {};
    prompts.answer = false;
    ASSERT_EQ(
        runHtmlExport(&dialog, dialog.resultText(), core.lastFlags(), core, prompts, services),
        HtmlExportOutcome::written)
        << prompts.messages.size();
    const std::string page = readFileBytes(path.toStdString()).value_or("");
    auto item = [](const char* reading, const char* hanzi) {
        return std::string("<ruby><rb>") + reading + "</rb><rp>(</rp><rt>" + hanzi +
               "</rt><rp>)</rp></ruby>\r\n";
    };
    EXPECT_NE(page.find(item("yín", "银") + item("háng", "行") + "<br>\r\n" + item("nǐ", "你") +
                        item("hǎo", "好") + "，" + item("zhōng", "中") + item("guó", "国") +
                        "！<br>\r\n"),
              std::string::npos)
        << page;
}

}  // namespace
}  // namespace orv
