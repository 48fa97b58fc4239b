#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codec/text_codec.h"
#include "failing_writes.h"
#include "platform/system/atomic_file.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    return readFileBytes(path).value_or("<missing>");
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class SettingsFileTest : public ::testing::Test {
  protected:
    void write(std::string_view bytes) { ASSERT_TRUE(writeFileBytes(path, bytes)); }

    TempDir dir;
    fs::path path = dir.path() / "Orvalis.ini";
    SettingsFile file{path};
};

TEST_F(SettingsFileTest, IntegerReaderTakesLeadingDigits) {
    write(
        "[Dialog]\n"
        "A=42\nB=-7\nC=+8\nD= 12abc\nE=abc\nF=\nG=0x10\nH=4294967297\nI=\"5\"\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"A", 42}, {"B", -7}, {"C", 8}, {"D", 12}, {"E", 0},
                 {"F", 99}, {"G", 0},  {"H", 1}, {"I", 5},  {"Z", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(file.readInt("Dialog", c.key, 99), c.expected) << c.key;
}

TEST_F(SettingsFileTest, StringReaderCutsToFieldSize) {
    write("[Dialog]\nS=abcdefghij\nW=\xE4\xB8\xAD\xE6\x96\x87\n");  // 中文
    EXPECT_EQ(file.readString("Dialog", "S", "", 8), "abcdefg");
    EXPECT_EQ(file.readString("Dialog", "S", "", 64), "abcdefghij");
    EXPECT_EQ(file.readString("Dialog", "W", "", 64), "\xD6\xD0\xCE\xC4");  // 中文 as GBK
    EXPECT_EQ(file.readString("Dialog", "W", "", 4), "\xD6\xD0");  // never half a character
    EXPECT_EQ(file.readString("Dialog", "Missing", "default text", 8), "default");
    EXPECT_EQ(file.readString("Dialog", "S", "x", 1), "");
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    EXPECT_EQ(file.readInt("Dialog", "FontSize", 20), 20);
    EXPECT_EQ(file.readString("Dialog", "MARKLEFT", "(", 16), "(");
    ASSERT_TRUE(file.writeString("Dialog", "MARKLEFT", "\xA1\xBE"));  // 【
    ASSERT_TRUE(file.writeInt("Dialog", "FontSize", 24));
    EXPECT_EQ(slurp(path), "[Dialog]\nMARKLEFT=\xE3\x80\x90\nFontSize=24\n");
    EXPECT_EQ(file.readString("Dialog", "MARKLEFT", "(", 16), "\xA1\xBE");
}

TEST_F(SettingsFileTest, MissingFolderStoresNothing) {
    SettingsFile nowhere(dir.path() / "dat" / "Orvalis.ini");
    EXPECT_FALSE(nowhere.writeInt("Dialog", "FontSize", 24));
    EXPECT_FALSE(fs::exists(dir.path() / "dat"));
    EXPECT_EQ(nowhere.readInt("Dialog", "FontSize", 20), 20);
}

TEST_F(SettingsFileTest, LineBreakInValueIsRefused) {
    write("[Dialog]\nMARKEND=x\n");
    EXPECT_FALSE(file.writeString("Dialog", "MARKEND", "a\r\n[Evil]"));
    EXPECT_EQ(slurp(path), "[Dialog]\nMARKEND=x\n");
}

// A GBK file is read, and a write changes only the lines of the keys it
// sets, in UTF-8; the file then holds both, and reads back as it was.
TEST_F(SettingsFileTest, GbkFileIsReadAndKeepsTheLinesNotWritten) {
    const std::string gbkLines =
        "; \xD7\xA2\xCA\xCD\r\n"  // 注释
        "[MSWORD]\r\n"
        "FontName_HZ=\xCB\xCE\xCC\xE5\r\n";  // 宋体
    write(gbkLines + "FontName_PY=Arial\r\n");
    EXPECT_EQ(file.readString("MSWORD", "FontName_HZ", "", 128), "\xCB\xCE\xCC\xE5");
    ASSERT_TRUE(file.writeInt("MSWORD", "AlignMode", 2));
    ASSERT_TRUE(file.writeString("MSWORD", "FontName_PY", "\xBF\xAC\xCC\xE5"));  // 楷体
    EXPECT_EQ(slurp(path), gbkLines +
                               "FontName_PY=\xE6\xA5\xB7\xE4\xBD\x93\r\n"
                               "AlignMode=2\r\n");
    EXPECT_EQ(file.readString("MSWORD", "FontName_HZ", "", 128), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(file.readString("MSWORD", "FontName_PY", "", 128), "\xBF\xAC\xCC\xE5");
}

// A file in two encodings, one line each way, is read line by line: each
// value as it was written, and a write leaves every other line's bytes
// alone, so a save never turns a name into mojibake (楷体 read as GBK is
// 妤蜂綋, and was written back so).
TEST_F(SettingsFileTest, AFileInTwoEncodingsIsReadLineByLine) {
    struct Case {
        const char* id;
        std::string lines;
    } cases[] = {
        {"UTF-8 with one GBK line",
         "[Dialog]\nType=1\nMARKLEFT=\xE3\x80\x90\n"  // 【 in UTF-8
         "[MSWORD]\nFontName_HZ=\xBF\xAC\xCC\xE5\n"   // 楷体 in GBK
         "FontName_PY=\xE6\xA5\xB7\xE4\xBD\x93\n"},   // 楷体 in UTF-8
        {"GBK with one UTF-8 line",
         "[Dialog]\nType=1\nMARKLEFT=\xA1\xBE\n"             // 【 in GBK
         "[MSWORD]\nFontName_HZ=\xE6\xA5\xB7\xE4\xBD\x93\n"  // 楷体 in UTF-8
         "FontName_PY=\xBF\xAC\xCC\xE5\n"},                  // 楷体 in GBK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        write(c.lines);
        EXPECT_EQ(file.readString("Dialog", "MARKLEFT", "", 16), "\xA1\xBE");
        EXPECT_EQ(file.readString("MSWORD", "FontName_HZ", "", 128), "\xBF\xAC\xCC\xE5");
        EXPECT_EQ(file.readString("MSWORD", "FontName_PY", "", 128), "\xBF\xAC\xCC\xE5");
        std::string expected = c.lines;
        ASSERT_TRUE(file.writeInt("Dialog", "Type", 8227));
        expected.replace(expected.find("Type=1"), 6, "Type=8227");
        EXPECT_EQ(slurp(path), expected);
        ASSERT_TRUE(file.writeString("Dialog", "MARKRIGHT", "\xA1\xBF"));  // 】
        expected.insert(expected.find("[MSWORD]"), "MARKRIGHT=\xE3\x80\x91\n");
        EXPECT_EQ(slurp(path), expected);
    }
}

// A value outside GBK reaches the engine as a placeholder that any
// conversion back restores, and a write keeps it.
TEST_F(SettingsFileTest, ValuesOutsideGbkSurviveTheRoundTrip) {
    write("[Dialog]\nMARKLEFT=\xF0\x9F\x98\x80\nMARKRIGHT=)\n");  // 😀
    const std::string left = file.readString("Dialog", "MARKLEFT", "(", 16);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(gbkToUtf8(left), "\xF0\x9F\x98\x80");
    ASSERT_TRUE(file.writeString("Dialog", "MARKRIGHT", left + "]"));
    EXPECT_EQ(slurp(path), "[Dialog]\nMARKLEFT=\xF0\x9F\x98\x80\nMARKRIGHT=\xF0\x9F\x98\x80]\n");
}

// A snapshot gives what the readers give, from one read of the file.
TEST_F(SettingsFileTest, SnapshotAnswersLikeTheReaders) {
    write("[Dialog]\nFontSize=18\nMARKLEFT=[\n[dialog]\nWubiVer=2\n[Other]\nFontSize=1\n");
    const SettingsSnapshot snapshot = file.snapshot();
    ASSERT_TRUE(file.writeInt("Dialog", "FontSize", 30));  // later changes are not seen
    EXPECT_EQ(snapshot.readInt("Dialog", "FontSize", 20), 18);
    EXPECT_EQ(snapshot.readInt("Dialog", "WubiVer", 1), 1);  // only the first [Dialog] counts
    EXPECT_EQ(snapshot.readString("DIALOG", "markleft", "(", 16), "[");
    EXPECT_EQ(snapshot.keys("Dialog"), (std::vector<std::string_view>{"FontSize", "MARKLEFT"}));
    EXPECT_TRUE(snapshot.keys("Missing").empty());
    EXPECT_EQ(file.readInt("Dialog", "FontSize", 20), 30);
}

TEST_F(SettingsFileTest, WriteKeepsEveryOtherLineOfAnOddFile) {
    const std::string odd =
        "; comment\r\n"
        "\r\n"
        "stray line before any section\r\n"
        "[Dialog]\r\n"
        "no equals sign here\r\n"
        "  FontSize = 18\r\n"
        "[Dialog]\r\n"
        "FontSize=77\r\n"
        "\r\n"
        "[MSWORD]\r\n"
        "AlignMode=1";
    write(odd);
    ASSERT_TRUE(file.writeInt("dialog", "fontsize", 24));
    ASSERT_TRUE(file.writeInt("MSWORD", "AddSpace", 1));
    EXPECT_EQ(slurp(path),
              "; comment\r\n"
              "\r\n"
              "stray line before any section\r\n"
              "[Dialog]\r\n"
              "no equals sign here\r\n"
              "  FontSize = 24\r\n"
              "[Dialog]\r\n"
              "FontSize=77\r\n"
              "\r\n"
              "[MSWORD]\r\n"
              "AlignMode=1\r\n"
              "AddSpace=1\r\n");
}

TEST_F(SettingsFileTest, FailureInTheMiddleOfAWriteLeavesTheOldFileWhole) {
    const std::string old = "[Dialog]\nFontSize=18\nSplitLine=40\n";
    write(old);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::size_t writtenBeforeFailure = 0;
    SettingsFile failing(path, [&](const fs::path& p, std::string_view bytes) {
        return static_cast<bool>(
            replaceFileAtomically(p, bytes, [&](int fd, const char* data, std::size_t size) {
                if (writtenBeforeFailure > 0) {
                    errno = ENOSPC;
                    return ssize_t{-1};
                }
                writtenBeforeFailure = size / 2;  // a short write, then the disk is full
                return ::write(fd, data, writtenBeforeFailure);
            }));
    });
    EXPECT_FALSE(failing.writeInt("Dialog", "FontSize", 24));
    EXPECT_GT(writtenBeforeFailure, 0u);
    EXPECT_EQ(slurp(path), old);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Orvalis.ini"});

    ASSERT_TRUE(file.writeInt("Dialog", "FontSize", 24));
    EXPECT_EQ(slurp(path), "[Dialog]\nFontSize=24\nSplitLine=40\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Orvalis.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Every setting the user made stays when a write fails half-way: the file
// holds all the old lines or all the new ones, and the writer says so.
TEST(SettingsFileWrites, TheOldFileSurvivesEveryFailureHalfWay) {
    const std::string rest =
        "SplitLine=40\nMARKLEFT=\xF0\x9F\x98\x80\n\n[MSWORD]\nFontName_HZ=Noto Serif CJK SC\n";
    const std::string old = "[Dialog]\nFontSize=18\n" + rest;
    test::expectOldFileSurvivesEveryFailure(
        "Orvalis.ini", old,
        [](const fs::path& p) { return SettingsFile(p).writeInt("Dialog", "FontSize", 24); },
        [&](const fs::path& p) { EXPECT_EQ(slurp(p), "[Dialog]\nFontSize=24\n" + rest); });
}

TEST_F(SettingsFileTest, UnreadableFileIsNotReplaced) {
    EXPECT_EQ(file.readProblem(), 0);  // missing: the defaults, and no problem
    fs::create_directory(path);        // exists, but cannot be read as a file
    EXPECT_EQ(file.readProblem(), EISDIR);
    EXPECT_EQ(file.readInt("Dialog", "FontSize", 20), 20);
    EXPECT_FALSE(file.writeInt("Dialog", "FontSize", 24));
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove(path);

    write("[Dialog]\nFontSize=18\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    EXPECT_EQ(file.readProblem(), EACCES);
    EXPECT_EQ(file.readInt("Dialog", "FontSize", 20), 20);
    EXPECT_FALSE(file.writeInt("Dialog", "FontSize", 24));
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(slurp(path), "[Dialog]\nFontSize=18\n");
}

// A settings file that is a link to one elsewhere stays a link: the file it
// leads to gets the new lines.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenThroughItsLink) {
    const fs::path real = dir.path() / "kept" / "Orvalis.ini";
    fs::create_directory(real.parent_path());
    ASSERT_TRUE(writeFileBytes(real, "[Dialog]\nFontSize=18\n"));
    fs::create_symlink("kept/Orvalis.ini", path);
    ASSERT_TRUE(file.writeInt("Dialog", "FontSize", 24));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(slurp(real), "[Dialog]\nFontSize=24\n");
}

}  // namespace
}  // namespace orv
