#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "settings/colour_string.h"
#include "settings/point_size.h"
#include "settings/settings_writers.h"
#include "settings/stored_hotkey.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const char* const polyphoneTipDefault =
    "\xB1\xA3\xB3\xD6\xD4\xAD\xD7\xA2\xD2\xF4\xB2\xBB\xB1\xE4\n";  // 保持原注音不变

void expectSame(const AppSettings& a, const AppSettings& b) {
    EXPECT_EQ(a.bkColor, b.bkColor);
    EXPECT_EQ(a.textColor, b.textColor);
    EXPECT_EQ(a.duoYinZiColor, b.duoYinZiColor);
    EXPECT_EQ(a.imeInputName, b.imeInputName);
    EXPECT_EQ(a.duoYinFirstLineTip, b.duoYinFirstLineTip);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.splitLine, b.splitLine);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.wubiVer, b.wubiVer);
    EXPECT_EQ(a.douyinTimer, b.douyinTimer);
    EXPECT_EQ(a.shangShengBianDiao, b.shangShengBianDiao);
    EXPECT_EQ(a.yiQiBaBu, b.yiQiBaBu);
    EXPECT_EQ(a.showSample, b.showSample);
    EXPECT_EQ(a.hotkey, b.hotkey);
    EXPECT_EQ(a.markLeft, b.markLeft);
    EXPECT_EQ(a.markRight, b.markRight);
    EXPECT_EQ(a.markFront, b.markFront);
    EXPECT_EQ(a.markEnd, b.markEnd);
    const ExportOptions &x = a.exportOptions, &y = b.exportOptions;
    EXPECT_EQ(x.fontNameHz, y.fontNameHz);
    EXPECT_EQ(x.fontNamePy, y.fontNamePy);
    EXPECT_EQ(x.fontSizeHz, y.fontSizeHz);
    EXPECT_EQ(x.fontSizePy, y.fontSizePy);
    EXPECT_EQ(x.alignMode, y.alignMode);
    EXPECT_EQ(x.colorHz, y.colorHz);
    EXPECT_EQ(x.colorPy, y.colorPy);
    EXPECT_EQ(x.addSpace, y.addSpace);
    EXPECT_EQ(x.fastExport, y.fastExport);
}

class AppSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directory(dir.path() / "dat"); }
    void writeIni(std::string_view bytes) {
        ASSERT_TRUE(writeFileBytes(settingsPath(dir.path()), bytes));
    }
    std::string ini() const { return readFileBytes(settingsPath(dir.path())).value_or(""); }

    TempDir dir;
};

TEST(ColourString, ReadsThreePairsRedFirst) {
    struct Case {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"FF0000", 0x0000FF}, {"ff0000", 0x0000FF}, {"F", 0x0000F0},
        {"007777", 0x777700}, {"FF77FF", 0xFF77FF}, {"8000FF", 0xFF0080},
        {"563412", 0x123456}, {"zz12G4", 0x041200}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourFromString(c.text), c.colour) << c.text;
}

TEST(ColourString, WritesRedGreenBlueUpperCase) {
    EXPECT_EQ(colourToString(0x123456), "563412");  // red 0x56, green 0x34, blue 0x12
    EXPECT_EQ(colourToString(0x00ABCDEF), "EFCDAB");
    EXPECT_EQ(colourToString(0), "000000");
    for (std::uint32_t colour : {0x000001u, 0x010000u, 0xFF77FFu, 0x777700u})
        EXPECT_EQ(colourFromString(colourToString(colour)), colour);
}

TEST(PointSize, PrintsOneDecimalAndReadsDecimals) {
    EXPECT_EQ(pointSizeToString(10.5f), "10.5");
    EXPECT_EQ(pointSizeToString(12.0f), "12.0");
    EXPECT_EQ(readPointSize("10.5"), 10.5f);
    EXPECT_EQ(readPointSize(" 36"), 36.0f);
    EXPECT_EQ(readPointSize("7.5pt"), 7.5f);
    EXPECT_EQ(readPointSize("1638"), 1638.0f);
    EXPECT_EQ(readPointSize("1"), 1.0f);
    // No size a document can hold: invisible, negative, past a float, not a number.
    for (const char* text : {"big", "", "0", "0.5", "-12", "1639", "1e39", "NaN", "inf", "-inf"})
        EXPECT_EQ(readPointSize(text), std::nullopt) << text;
    EXPECT_EQ(usablePointSize(std::numeric_limits<float>::quiet_NaN(), 36), 36.0f);
    EXPECT_EQ(usablePointSize(0, 24), 24.0f);
    EXPECT_EQ(usablePointSize(10.5f, 24), 10.5f);
}

TEST(ColourValue, ReadsTheStoredValueHexadecimalAndHtmlOrder) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> colour;
    } cases[] = {
        {"255", 0x0000FF},
        {" 65280 ", 0x00FF00},
        {"16777215", 0xFFFFFF},
        {"0", 0},
        {"#FF0000", 0x0000FF},
        {"#00ff00", 0x00FF00},
        {"#123456", 0x563412},
        {"0x00FF00", 0x00FF00},
        {"0XFF", 0x0000FF},
        {"16777216", std::nullopt},
        {"99999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+255", std::nullopt},
        {"#FF00", std::nullopt},
        {"#FF00000", std::nullopt},
        {"#GG0000", std::nullopt},
        {"0x", std::nullopt},
        {"0x1000000", std::nullopt},
        {"red", std::nullopt},
        {"255abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readColourValue(c.text), c.colour) << c.text;
    EXPECT_EQ(usableColour(0x1000000, 255), 255u);
    EXPECT_EQ(usableColour(0xFFFFFF, 255), 0xFFFFFFu);
}

TEST_F(AppSettingsTest, AbsentFileAndKeysGiveTheDefaults) {
    AppSettings defaults;
    AppSettings loaded = loadSettings(dir.path());
    expectSame(loaded, defaults);
    EXPECT_EQ(loaded.bkColor, colourFromString("007777"));
    EXPECT_EQ(loaded.duoYinFirstLineTip, polyphoneTipDefault);
    EXPECT_EQ(loaded.startFolder, dir.path());

    writeIni("[Dialog]\nFontSize=30\n[MSWORD]\n[Replace]\n");
    loaded = loadSettings(dir.path());
    defaults.fontSize = 30;
    expectSame(loaded, defaults);
}

TEST_F(AppSettingsTest, ReadsEveryKey) {
    writeIni(
        "[Dialog]\n"
        "BKColor=ff0000\nTextColor=F\nDuoYinZiColor=563412\n"
        "IMEInputName=Mozc\nDuoYinFirstLineTip=keep\n"
        "FontSize=16\nSplitLine=40\nType=8227\nWubiVer=2\nDouyinTimer=3000\n"
        "ShangShengBianDiao=1\nYiQiBaBu=0\nShowSample=0\nAcceKey=81\nCtrlKey=3\n"
        "MARKLEFT=\xE3\x80\x90\nMARKRIGHT=\xE3\x80\x91\nMARKFRONT=<p>\nMARKEND=</p>\n"  // 【 】
        "[MSWORD]\n"
        "FontName_HZ=KaiTi\nFontName_PY=Arial\nFontSize_HZ=10.5\nFontSize_PY=12\n"
        "AlignMode=2\nColorHZ=65280\nColorPY=16711680\nAddSpace=1\nFastExport=0\n"
        "[Replace]\nReplaceKey=1\nReplaceType=2\nCtrlKey=3\n");
    AppSettings expected;
    expected.bkColor = 0x0000FF;
    expected.textColor = 0x0000F0;
    expected.duoYinZiColor = 0x123456;
    expected.imeInputName = "Mozc";
    expected.duoYinFirstLineTip = "keep\n";
    expected.fontSize = 16;
    expected.splitLine = 40;
    expected.type = 8227;
    expected.wubiVer = 2;
    expected.douyinTimer = 3000;
    expected.shangShengBianDiao = 1;
    expected.yiQiBaBu = 0;
    expected.showSample = 0;
    expected.hotkey = {'q', hotkey_modifier::alt | hotkey_modifier::shift};
    expected.markLeft = "\xA1\xBE";   // 【
    expected.markRight = "\xA1\xBF";  // 】
    expected.markFront = "<p>";
    expected.markEnd = "</p>";
    expected.exportOptions = {"KaiTi", "Arial", 10.5f, 12.0f, 2, 65280, 16711680, 1, 0};
    expectSame(loadSettings(dir.path()), expected);
}

// Sizes and colours of the exports that no document can hold fall back to
// the defaults, never to an invisible size or another colour.
TEST_F(AppSettingsTest, UnusableExportSizesAndColoursGiveTheDefaults) {
    struct Case {
        const char* value;
        float size;            // as FontSize_HZ
        std::uint32_t colour;  // as ColorHZ
    } cases[] = {
        {"0", 36, 0},
        {"abc", 36, 255},
        {"1e39", 36, 255},
        {"NaN", 36, 255},
        {"-3", 36, 255},
        {"", 36, 255},
        {"#FF0000", 36, 0x0000FF},
        {"0x00FF00", 36, 0x00FF00},
        {"99999999999", 36, 255},
        {"12", 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeIni(std::string("[MSWORD]\nFontSize_HZ=") + c.value + "\nFontSize_PY=" + c.value +
                 "\nColorHZ=" + c.value + "\nColorPY=" + c.value + "\n");
        const ExportOptions loaded = loadSettings(dir.path()).exportOptions;
        EXPECT_EQ(loaded.fontSizeHz, c.size);
        EXPECT_EQ(loaded.fontSizePy, c.size == 36 ? 24.0f : c.size);
        EXPECT_EQ(loaded.colorHz, c.colour);
        EXPECT_EQ(loaded.colorPy, c.colour);
    }
}

TEST_F(AppSettingsTest, LongTextsAreCutToTheirFields) {
    writeIni("[Dialog]\nBKColor=ABCDEF99\nMARKLEFT=" + std::string(40, '<') +
             "\nDuoYinFirstLineTip=" + std::string(300, 'x') + "\n");
    AppSettings s = loadSettings(dir.path());
    EXPECT_EQ(s.bkColor, colourFromString("ABCDEF"));
    EXPECT_EQ(s.markLeft, std::string(15, '<'));
    EXPECT_EQ(s.duoYinFirstLineTip, std::string(127, 'x') + "\n");
}

TEST_F(AppSettingsTest, StartFolderIsNotTheWorkingDirectory) {
    TempDir other;
    fs::create_directory(other.path() / "dat");
    ASSERT_TRUE(writeFileBytes(settingsPath(other.path()), "[Dialog]\nFontSize=33\n"));
    writeIni("[Dialog]\nFontSize=44\n");
    EXPECT_EQ(settingsPath(other.path()), other.path() / "dat" / "Orvalis.ini");
    EXPECT_EQ(loadSettings(other.path()).fontSize, 33);
    EXPECT_EQ(loadSettings(dir.path()).fontSize, 44);
}

TEST_F(AppSettingsTest, ColourWritersStoreRedGreenBlue) {
    SettingsFile file(settingsPath(dir.path()));
    AppSettings s;
    ASSERT_TRUE(writeBackgroundColour(file, s, 0x123456));  // red 0x56, green 0x34, blue 0x12
    ASSERT_TRUE(writeTextColour(file, s, 0x0000FF));
    ASSERT_TRUE(writePolyphoneColour(file, s, 0xFF0080));
    EXPECT_EQ(ini(), "[Dialog]\nBKColor=563412\nTextColor=FF0000\nDuoYinZiColor=8000FF\n");
    EXPECT_EQ(s.bkColor, 0x123456u);
    expectSame(loadSettings(dir.path()), s);
}

TEST_F(AppSettingsTest, ExportOptionsRoundTripWithOneDecimal) {
    writeIni("[MSWORD]\nFontSize_HZ=10.5\n");
    SettingsFile file(settingsPath(dir.path()));
    AppSettings s = loadSettings(dir.path());
    EXPECT_EQ(s.exportOptions.fontSizeHz, 10.5f);
    ExportOptions changed = s.exportOptions;
    changed.fontSizePy = 12;
    changed.colorPy = 0xFF0000;
    ASSERT_TRUE(writeExportOptions(file, s, changed));
    EXPECT_EQ(
        ini(),
        "[MSWORD]\nFontSize_HZ=10.5\n"
        "FontName_HZ=\xE5\xAE\x8B\xE4\xBD\x93\nFontName_PY=\xE5\xAE\x8B\xE4\xBD\x93\n"  // 宋体
        "FontSize_PY=12.0\nAlignMode=0\nColorHZ=255\nColorPY=16711680\n"
        "AddSpace=0\nFastExport=1\n");
    expectSame(loadSettings(dir.path()), s);
}

TEST_F(AppSettingsTest, EachWriterWritesItsOwnKeys) {
    SettingsFile file(settingsPath(dir.path()));
    AppSettings s;
    writeFontSize(file, s, 21);
    writeSplitLine(file, s, 22);
    writeType(file, s, 23);
    writeWubiVersion(file, s, 2);
    writeTipTime(file, s, 25);
    writeThirdToneSandhi(file, s, 1);
    writeYiQiBaBu(file, s, 0);
    writeShowSample(file, s, 0);
    writeHotkey(file, s, {'a', hotkey_modifier::ctrl | hotkey_modifier::alt});
    writeSideBySideMarks(file, s, "[", "]");
    writeSentenceMarks(file, s, "<<", ">>");
    EXPECT_EQ(ini(),
              "[Dialog]\nFontSize=21\nSplitLine=22\nType=23\nWubiVer=2\nDouyinTimer=25\n"
              "ShangShengBianDiao=1\nYiQiBaBu=0\nShowSample=0\nAcceKey=65\nCtrlKey=2\n"
              "MARKLEFT=[\nMARKRIGHT=]\nMARKFRONT=<<\nMARKEND=>>\n");
    expectSame(loadSettings(dir.path()), s);
}

TEST_F(AppSettingsTest, FieldsChangeEvenWhenNothingIsStored) {
    fs::remove(dir.path() / "dat");
    SettingsFile file(settingsPath(dir.path()));
    AppSettings s;
    EXPECT_FALSE(writeSplitLine(file, s, 50));
    EXPECT_EQ(s.splitLine, 50);
    EXPECT_EQ(loadSettings(dir.path()).splitLine, 30);
}

struct StoredKeyCase {
    int code;
    std::uint32_t key;
};

// The stored virtual-key codes and the keysyms the program holds, both
// ways: a key read from the file is written back as the same number. Codes
// without a keysym (Shift without its side, damaged values) read as none.
TEST(StoredHotkey, VirtualKeysAndKeysymsCorrespond) {
    // X11's key symbols by number (X11/keysymdef.h).
    const StoredKeyCase cases[] = {
        {0x30, 0x30},   {0x39, 0x39},   {0x41, 0x61},   {0x5A, 0x7A},   {0x1B, 0xFF1B},
        {0x20, 0x20},   {0x21, 0xFF55}, {0x22, 0xFF56}, {0x23, 0xFF57}, {0x24, 0xFF50},
        {0x25, 0xFF51}, {0x28, 0xFF54}, {0x2D, 0xFF63}, {0x2E, 0xFFFF}, {0x60, 0xFFB0},
        {0x69, 0xFFB9}, {0x6A, 0xFFAA}, {0x6C, 0xFFAC}, {0x6F, 0xFFAF}, {0x70, 0xFFBE},
        {0x87, 0xFFD5}, {0x90, 0xFF7F}, {0xA0, 0xFFE1}, {0xA1, 0xFFE2}, {0xA2, 0xFFE3},
        {0xA3, 0xFFE4}, {0xBA, 0x3B},   {0xC0, 0x60},   {0xDE, 0x27},   {0xDC, 0x5C},
        {0x09, 0xFF09}, {0x2C, 0xFF61}, {0x11, 0},      {0x10, 0},      {0x07, 0},
        {0xFF, 0},      {-1, 0},        {1000, 0},
    };
    for (const StoredKeyCase& c : cases) {
        EXPECT_EQ(keysymOfVirtualKey(c.code), c.key) << std::hex << c.code;
        if (c.key != keysym::none) {
            EXPECT_EQ(virtualKeyOfKeysym(c.key), c.code) << c.key;
        }
    }
    for (int code = 0; code < 0x100; ++code) {
        if (const std::uint32_t key = keysymOfVirtualKey(code); key != keysym::none) {
            EXPECT_EQ(virtualKeyOfKeysym(key), code) << std::hex << code;
        }
    }
}

// "AcceKey" and "CtrlKey" read into the program's hotkey and written back
// keep their numbers; a modifier index out of range reads as Ctrl.
TEST_F(AppSettingsTest, TheHotkeyKeepsItsStoredNumbers) {
    struct Case {
        int acceKey, ctrlKey;
        Hotkey read;
        int ctrlKeyWritten;
    } cases[] = {
        {48, 0, {'0', hotkey_modifier::ctrl}, 0},
        {0x78, 1, {keysym::f1 + 8, hotkey_modifier::ctrl | hotkey_modifier::shift}, 1},
        {0x63, 2, {keysym::kp0 + 3, hotkey_modifier::ctrl | hotkey_modifier::alt}, 2},
        {0xA1, 3, {keysym::shiftR, hotkey_modifier::alt | hotkey_modifier::shift}, 3},
        {0xDE, 7, {'\'', hotkey_modifier::ctrl}, 0},
        {0xBD, -1, {'-', hotkey_modifier::ctrl}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceKey);
        writeIni("[Dialog]\nAcceKey=" + std::to_string(c.acceKey) +
                 "\nCtrlKey=" + std::to_string(c.ctrlKey) + "\n");
        AppSettings s = loadSettings(dir.path());
        EXPECT_EQ(s.hotkey, c.read);
        SettingsFile file(settingsPath(dir.path()));
        ASSERT_TRUE(writeHotkey(file, s, s.hotkey));
        EXPECT_EQ(ini(), "[Dialog]\nAcceKey=" + std::to_string(c.acceKey) +
                             "\nCtrlKey=" + std::to_string(c.ctrlKeyWritten) + "\n");
    }
}

}  // namespace
}  // namespace orv
