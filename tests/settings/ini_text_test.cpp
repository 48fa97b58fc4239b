#include "settings/ini_text.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A file as a person or another program may leave it.
const std::string oddFile =
    "; written by hand\r\n"
    "\r\n"
    "[dialog]\r\n"
    "  fontsize = 18  \r\n"
    "a line without equals\r\n"
    "# another comment = not a key\r\n"
    "SplitLine=\r\n"
    "MARKLEFT=\"  [\"\r\n"
    "FontSize=99\r\n"
    "\r\n"
    "[MSWORD]\r\n"
    "FontName_HZ=\xE5\xAE\x8B\xE4\xBD\x93\r\n"  // 宋体
    "\r\n"
    "[Dialog]\r\n"
    "WubiVer=2\r\n"
    "\r\n";

TEST(IniText, LooksUpLikeTheProfileReader) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
    } cases[] = {
        {"Dialog", "FontSize", "18"},  // names ignore case, value trimmed, first key wins
        {"DIALOG", "fontSIZE", "18"},
        {"Dialog", "SplitLine", ""},          // present but empty
        {"Dialog", "MARKLEFT", "  ["},        // quotes keep the blanks
        {"Dialog", "WubiVer", std::nullopt},  // only the first [Dialog] counts
        {"Dialog", "a line without equals", std::nullopt},
        {"Dialog", "# another comment", std::nullopt},
        {"MSWORD", "FontName_HZ", "\xE5\xAE\x8B\xE4\xBD\x93"},
        {"MSWORD", "FontSize", std::nullopt},  // keys belong to their section
        {"Missing", "FontSize", std::nullopt},
    };
    const IniValues values(oddFile);
    for (const Case& c : cases) {
        EXPECT_EQ(findIniValue(oddFile, c.section, c.key), c.value) << c.section << "/" << c.key;
        EXPECT_EQ(values.find(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(values.keys("DIALOG"),
              (std::vector<std::string_view>{"fontsize", "SplitLine", "MARKLEFT"}));
}

TEST(IniText, ByteOrderMarkDoesNotHideTheFirstSection) {
    const std::string text = "\xEF\xBB\xBF[Dialog]\nType=7\n";
    EXPECT_EQ(findIniValue(text, "Dialog", "Type"), "7");
    EXPECT_EQ(setIniValues(text, "Dialog", {{"Type", "8"}}), "\xEF\xBB\xBF[Dialog]\nType=8\n");
}

TEST(IniText, WriteChangesOnlyItsOwnLine) {
    std::string text = setIniValues(oddFile, "Dialog", {{"FontSize", "24"}});
    std::string expected = oddFile;
    expected.replace(expected.find("= 18  "), 6, "= 24");
    EXPECT_EQ(text, expected);
}

TEST(IniText, MissingKeyGoesAfterTheSectionsLastLine) {
    std::string text = setIniValues(oddFile, "msword", {{"ColorHZ", "255"}, {"AddSpace", "1"}});
    std::string expected = oddFile;
    std::string after = "FontName_HZ=\xE5\xAE\x8B\xE4\xBD\x93\r\n";
    expected.insert(expected.find(after) + after.size(), "ColorHZ=255\r\nAddSpace=1\r\n");
    EXPECT_EQ(text, expected);
}

TEST(IniText, MissingSectionIsAppended) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"empty", "", "[Replace]\nCount=0\n"},
        {"LF file", "[Dialog]\nType=1\n", "[Dialog]\nType=1\n[Replace]\nCount=0\n"},
        {"CR LF file", "[Dialog]\r\nType=1\r\n", "[Dialog]\r\nType=1\r\n[Replace]\r\nCount=0\r\n"},
        {"no final line end", "[Dialog]\nType=1", "[Dialog]\nType=1\n[Replace]\nCount=0\n"},
        {"final CR without its LF", "[Dialog]\r\nType=1\r",
         "[Dialog]\r\nType=1\r\n[Replace]\r\nCount=0\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setIniValues(c.before, "Replace", {{"Count", "0"}}), c.after) << c.name;
    }
}

TEST(IniText, KeyAddedToUnterminatedLastSection) {
    EXPECT_EQ(setIniValues("[Dialog]\r\nType=1", "Dialog", {{"WubiVer", "2"}}),
              "[Dialog]\r\nType=1\r\nWubiVer=2\r\n");
    EXPECT_EQ(setIniValues("[Dialog]", "Dialog", {{"WubiVer", "2"}}), "[Dialog]\nWubiVer=2\n");
    // A last line ending in a CR alone keeps its value: the CR is its line
    // end, completed by the LF rather than pushed into the value.
    for (const char* lf : {"\r\n", "\n"}) {
        const std::string text = std::string("[Dialog]") + lf + "Type=1\r";
        const std::string written = setIniValues(text, "Dialog", {{"WubiVer", "2"}});
        EXPECT_EQ(written, text + "\n" + "WubiVer=2" + (lf == std::string("\n") ? "\n" : "\r\n"));
        EXPECT_EQ(findIniValue(written, "Dialog", "Type"), "1");
    }
}

TEST(IniText, ValuesComeBackAsWritten) {
    const std::string values[] = {
        "", " (", ") ", "\"quoted\"", "'", "a=b", "; not a comment", "\xE4\xB8\xAD"};
    for (const std::string& value : values) {
        std::string text = setIniValues(oddFile, "Dialog", {{"MARKFRONT", value}});
        EXPECT_EQ(findIniValue(text, "Dialog", "MARKFRONT"), value) << value;
        EXPECT_EQ(findIniValue(text, "Dialog", "FontSize"), "18");
    }
}

}  // namespace
}  // namespace orv
