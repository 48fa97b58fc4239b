// Runs the real orvalis-cli on a small hand-made dat/ folder: every case is an
// input, the arguments and the exact output expected on standard output.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "export/docx_entries.h"
#include "gbk_chars.h"
#include "outside_gbk_text.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

extern char** environ;

namespace orv {
namespace {

const char* const kCli = ORVALIS_CLI_PATH;

// One word per record: the word, then CR LF.
std::string wordList(std::initializer_list<const char*> words) {
    std::string bytes;
    for (const char* w : words)
        bytes += std::string(w) + "\r\n";
    return bytes;
}

std::filesystem::path listPath(const std::filesystem::path& dat, int chars) {
    return dat / (u8"分词" + std::u8string(1, char8_t(u8'0' + chars)) + u8".txt");
}

// The dictionaries every case runs with. 绿 is listed only in the user's
// plain file, so its reading shows that file is read too.
void writeDat(const std::filesystem::path& folder, bool withWordLists) {
    const std::filesystem::path dat = folder / "dat";
    std::filesystem::create_directories(dat);
    const std::string readings = ZHONG
        "zhong1\r\n" GUO "guo2\r\n" REN "ren2\r\n" MIN "min2\r\n" WO "wo3\r\n" SHI "shi4\r\n" HAO
        "hao3\r\n" YI "yi1\r\n" QI "qi1\r\n" BA "ba1\r\n" BU "bu4\r\n" GE "ge4\r\n" TIAN
        "tian1\r\n" KAN "kan4\r\n" DUI "dui4\r\n" MEI "mei3\r\n" JIU "jiu3\r\n" NI "ni3\r\n" MEN
        "men5\r\n" SHI4 "shi4\r\n" JIE "jie4\r\n" JIA "jia1\r\n" AI "ai4\r\n" DE "de5\r\n";
    ASSERT_TRUE(writeScrambledFile(readings, dat / "e3.dat"));
    ASSERT_TRUE(writeFileBytes(dat / "shengpizi.txt", LV " lv4\r\n"));
    ASSERT_TRUE(writeScrambledFile("zhong\t" BPMF_ZH BPMF_U BPMF_ENG "\nhao\t" BPMF_H BPMF_AO
                                   "\nmen\t" BPMF_M BPMF_EN "\n",
                                   dat / "e4.dat"));
    ASSERT_TRUE(writeScrambledFile("", dat / "e2.dat"));
    ASSERT_TRUE(writeScrambledFile(ZHONG "zung1\r\n" GUO "gwok3\r\n", dat / "e8.dat"));
    ASSERT_TRUE(writeScrambledFile("", dat / "e7.dat"));
    ASSERT_TRUE(writeScrambledFile(ZHONG " khk,kh\r\n" JIA " peu,pgeu\r\n", dat / "e9.dat"));
    if (!withWordLists) return;
    ASSERT_TRUE(writeFileBytes(listPath(dat, 2),
                               wordList({ZHONG GUO, REN MIN, WO MEN, NI MEN, NI HAO, SHI4 JIE})));
    ASSERT_TRUE(writeFileBytes(listPath(dat, 3), wordList({SHI ZHONG GUO})));
    // Listed whole, yet split into 中国 人民 since both halves are listed.
    ASSERT_TRUE(writeFileBytes(listPath(dat, 4), wordList({ZHONG GUO REN MIN})));
    ASSERT_TRUE(writeFileBytes(listPath(dat, 5), ""));
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs orvalis-cli in `folder` with `input` on standard input; standard output
// and standard error are collected separately (standard output goes to
// `outputTo` instead when given).
CliRun runCli(const std::filesystem::path& folder, const std::string& input,
              const std::vector<std::string>& args, const char* outputTo = nullptr) {
    CliRun run;
    const std::filesystem::path in = folder / "stdin", err = folder / "stderr";
    const std::filesystem::path out = outputTo ? outputTo : folder / "stdout";
    if (!writeFileBytes(in, input)) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argStore{kCli};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kCli, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) return run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = outputTo ? "" : readFileBytes(out).value_or("<no stdout>");
    run.err = readFileBytes(err).value_or("<no stderr>");
    return run;
}

struct Case {
    const char* id;
    std::string input;
    std::vector<std::string> args;
    std::string expected;
};

class Cli : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempDir>();
        writeDat(folder->path(), true);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const CliRun run = runCli(folder->path(), c.input, c.args);
            EXPECT_EQ(run.status, 0) << c.id;
            EXPECT_EQ(run.out, c.expected) << c.id;
            EXPECT_EQ(run.err, "") << c.id;
        }
    }

    static std::unique_ptr<TempDir> folder;
};

std::unique_ptr<TempDir> Cli::folder;

TEST_F(Cli, Notations) {
    runCases({
        {"plain", "中国", {"--flags", "0"}, "zhongguo"},
        {"empty input", "", {"--flags", "0"}, ""},
        {"empty input, two-line layout", "", {"--layout", "above"}, ""},
        {"digits", "中国", {"--tone-digits"}, "zhong1guo2"},
        {"marks", "中国", {"--tone-marks"}, "zhōngguó"},
        {"marks and digits", "中国", {"--tone-marks", "--tone-digits"}, "zhōng1guó2"},
        {"neutral tone with digits", "们", {"--tone-digits"}, "men5"},
        {"neutral tone with marks", "们", {"--tone-marks"}, "men"},
        {"bopomofo", "中好们", {"--bopomofo"}, "ㄓㄨㄥㄏㄠㄇㄣ"},
        {"bopomofo signs", "中好们", {"--bopomofo", "--tone-marks"}, "ㄓㄨㄥㄏㄠˇ·ㄇㄣ"},
        {"bopomofo signs and digits",
         "中好们",
         {"--bopomofo", "--tone-marks", "--tone-digits"},
         "ㄓㄨㄥ1ㄏㄠˇ3·ㄇㄣ5"},
        {"capitalize", "中国", {"--capitalize"}, "ZhongGuo"},
        {"upper keeps marked vowels", "中好", {"--upper", "--tone-marks"}, "ZHōNGHǎO"},
        {"capitalised marked vowels", "中爱", {"--capitalize", "--tone-marks"}, "ZhōngÀi"},
        {"capitalised marked vowels above their characters",
         "中爱",
         {"--capitalize", "--tone-marks", "--layout", "above"},
         "ZhōngÀi\n中   爱"},
        {"initials", "中国", {"--initials"}, "zg"},
        {"initial marked vowel", "中爱", {"--initials", "--tone-marks"}, "zà"},
        {"letter forms, user file", "绿国家", {"--letter-forms"}, "lüɡuojiɑ"},
        {"spaces, comma takes the last one", "中国,abc", {"--spaces"}, "zhong guo,abc"},
        {"spaces after ascii", "a中", {"--spaces"}, "a zhong "},
        {"hanzi only keeps LF", "中a1,\n国", {"--hanzi-only"}, "zhong\nguo"},
        {"traditional", "中國", {"--traditional"}, "zhongguo"},
        {"no entry passes through", "中，x", {"--flags", "0"}, "zhong，x"},
    });
}

TEST_F(Cli, Layouts) {
    runCases({
        {"reading only", "中国a", {"--layout", "reading"}, "zhongguoa"},
        {"above, no final line break", "中国a", {"--layout", "above"}, "zhongguoa\n中   国 a"},
        {"below, no final line break", "中国a", {"--layout", "below"}, "中   国 a\nzhongguoa"},
        {"above, two lines", "中\n国\n", {"--layout", "above"}, "zhong\n中   \nguo\n国 \n"},
        {"below, two lines", "中\n国\n", {"--layout", "below"}, "中   \nzhong\n国 \nguo\n"},
        {"above, marks", "好", {"--layout", "above", "--tone-marks"}, "hǎo\n好 "},
        {"above, initials", "中", {"--layout", "above", "--initials"}, "z \n中"},
        {"above, bopomofo", "中好", {"--layout", "above", "--bopomofo"}, "ㄓㄨㄥㄏㄠ\n中    好  "},
        {"hanzi left", "中国a", {"--layout", "hanzi-left"}, "中(zhong)国(guo)a"},
        {"reading left", "中国a", {"--layout", "reading-left"}, "zhong(中)guo(国)a"},
        {"no entry has no brackets", "中，", {"--layout", "hanzi-left"}, "中(zhong)，"},
        {"last layout wins", "中", {"--layout", "above", "--layout", "reading-left"}, "zhong(中)"},
    });
}

TEST_F(Cli, Segmentation) {
    runCases({
        {"two listed halves", "中国人民", {"--segment"}, "zhongguo renmin"},
        {"3+1 rule", "我是中国人", {"--segment"}, "wo shizhongguo ren"},
        {"words side by side",
         "中国人民",
         {"--segment", "--layout", "hanzi-left"},
         "中国(zhongguo) 人民(renmin)"},
        {"words above",
         "中国人民",
         {"--segment", "--layout", "above"},
         "zhongguo renmin\n中国     人民  "},
        // A full-width mark is a word of its own, outside the brackets.
        {"punctuation is its own word",
         "我们，你们",
         {"--flags", "0x8800"},
         "我们(women) ，你们(nimen)"},
        // In word mode the "." takes back no space, so the hanzi line keeps its "，".
        {"comma rule in word mode, two lines",
         "酒酒，.",
         {"--flags", "0x8420"},
         "酒   酒   ，.\njiu  jiu  ，."},
        {"comma rule in word mode keeps the space",
         "你好 世界,",
         {"--flags", "0x8020"},
         "nihao  shijie,"},
    });
}

TEST_F(Cli, Sandhi) {
    runCases({
        {"yi before tone 4", "一个", {"--tone-digits"}, "yi2ge4"},
        {"yi before tone 1", "一天", {"--tone-digits"}, "yi4tian1"},
        {"yi before neutral", "一的", {"--tone-digits"}, "yi1de5"},
        {"A yi A", "看一看", {"--tone-digits"}, "kan4yi5kan4"},
        {"bu before tone 4", "不对", {"--tone-digits"}, "bu2dui4"},
        {"A bu A", "好不好", {"--tone-digits"}, "hao3bu5hao3"},
        {"bu before tone 3", "不好", {"--tone-digits"}, "bu4hao3"},
        {"qi and ba before tone 4", "七个八个", {"--tone-digits"}, "qi2ge4ba2ge4"},
        {"qi before tone 1", "七天", {"--tone-digits"}, "qi1tian1"},
        {"yi at the end", "天一", {"--tone-digits"}, "tian1yi1"},
        {"yi before no entry", "一，", {"--tone-digits"}, "yi1，"},
        {"yi yi", "一一", {"--tone-digits"}, "yi4yi1"},
        {"sandhi then marks", "一个", {"--tone-marks"}, "yígè"},
    });
}

TEST_F(Cli, ModesAndOptions) {
    runCases({
        {"wubi 86", "中家", {"--flags", "0", "--wubi", "86"}, "khkpeu"},
        {"wubi 98", "中家", {"--flags", "0", "--wubi", "98"}, "khpgeu"},
        {"wubi 86 capitalized", "中家", {"--wubi", "86", "--capitalize"}, "KhkPeu"},
        {"wubi beats alt", "中", {"--flags", "0", "--wubi", "86", "--alt"}, "khk"},
        {"alt notation", "中国", {"--flags", "0", "--alt"}, "zung1gwok3"},
        {"alt capitalized", "中国", {"--alt", "--capitalize"}, "Zung1Gwok3"},
        {"wrap", "中国人民", {"--flags", "0", "--wrap", "4"}, "zhongguo\nrenmin\n"},
        {"wrap counts ascii", "ab中国", {"--flags", "0", "--wrap", "3"}, "abzhong\nguo"},
        {"flags decimal", "中国", {"--flags", "129"}, "zhōng1guó2"},
        {"flags hex", "中国", {"--flags", "0x81"}, "zhōng1guó2"},
        {"flags hex layout", "中国", {"--flags", "0x1000"}, "zhong(中)guo(国)"},
        {"flags with named option",
         "中",
         {"--flags", "0x1", "--layout", "hanzi-left"},
         "中(zhong1)"},
        {"crlf", "中\n国\n", {"--flags", "0", "--crlf"}, "zhong\r\nguo\r\n"},
        {"crlf, two lines", "中\n", {"--crlf", "--layout", "above"}, "zhong\r\n中   \r\n"},
        {"crlf input comes out LF", "中\r\n国", {"--flags", "0"}, "zhong\nguo"},
    });
}

TEST_F(Cli, Encodings) {
    runCases({
        {"gbk input detected", ZHONG GUO, {"--flags", "0"}, "zhongguo"},
        {"gbk input forced",
         ZHONG GUO "a",
         {"--flags", "0", "--input-encoding", "gbk"},
         "zhongguoa"},
        {"utf8 input forced", "中国", {"--flags", "0", "--input-encoding", "utf8"}, "zhongguo"},
        {"gbk output",
         "中国",
         {"--layout", "hanzi-left", "--output-encoding", "gbk"},
         ZHONG "(zhong)" GUO "(guo)"},
        {"capital marked vowel in gbk output: its lower case",
         "爱",
         {"--capitalize", "--tone-marks", "--output-encoding", "gbk"},
         "\xA8\xA4i"},
        {"capital marked vowels of the text come back", "Ài中Ǖ", {"--flags", "0"}, "ÀizhongǕ"},
        {"outside gbk kept", "中😀𠮷ḿ国", {"--flags", "0"}, "zhong😀𠮷ḿguo"},
        {"outside gbk, side by side",
         "中😀𠮷ḿ国",
         {"--layout", "hanzi-left"},
         "中(zhong)😀𠮷ḿ国(guo)"},
        {"outside gbk, two lines", "中😀𠮷ḿ国", {"--layout", "above"}, "zhong😀𠮷ḿguo\n中   😀𠮷ḿ国 "},
        {"outside gbk, segmented", "中国😀人民", {"--segment"}, "zhongguo 😀renmin"},
    });
}

// Every way in and every output that can hold them brings the characters
// outside GBK back in place: UTF-8 and UTF-16 with its byte-order mark in,
// UTF-8 out, in every layout; GBK output turns them into '?' with a warning.
TEST_F(Cli, CharactersOutsideGbkComeBackInPlace) {
    using test::kOutsideGbkText;
    const std::string utf16le = test::utf16WithByteOrderMark(kOutsideGbkText, false);
    const std::string utf16be = test::utf16WithByteOrderMark(kOutsideGbkText, true);
    const struct {
        const char* id;
        std::string input;
        std::vector<std::string> args;
    } cases[] = {
        {"readings", kOutsideGbkText, {"--flags", "0"}},
        {"tone digits and spaces", kOutsideGbkText, {"--tone-digits", "--spaces"}},
        {"side by side", kOutsideGbkText, {"--layout", "hanzi-left", "--tone-digits"}},
        {"reading first", kOutsideGbkText, {"--layout", "reading-left"}},
        {"two lines", kOutsideGbkText, {"--layout", "above", "--spaces"}},
        {"two lines, hanzi above", kOutsideGbkText, {"--layout", "below", "--spaces"}},
        {"segmented", kOutsideGbkText, {"--segment", "--spaces"}},
        {"crlf", kOutsideGbkText + "\n" + kOutsideGbkText, {"--crlf", "--flags", "0"}},
        {"utf-16 le", utf16le, {"--flags", "0"}},
        {"utf-16 be", utf16be, {"--flags", "0"}},
        {"utf-8 forced", kOutsideGbkText, {"--input-encoding", "utf8", "--flags", "0"}},
        {"utf-8 output named", kOutsideGbkText, {"--output-encoding", "utf8", "--flags", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CliRun run = runCli(folder->path(), c.input, c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(test::keepsOutsideGbk(run.out));
        EXPECT_EQ(run.out.find('?'), std::string::npos) << run.out;
    }
    // Plain readings show where each one stands exactly: a hanzi with a
    // mark is one character with it, kept as written, unread.
    EXPECT_EQ(runCli(folder->path(), kOutsideGbkText, {"--flags", "0"}).out,
              "zhong\xF0\x9F\x98\x80guo\xF0\xA0\xAE\xB7\xEF\xBC\x8C"
              "cafe\xCC\x81 \xE5\x9B\xBD\xCC\x81ren");

    const CliRun gbk =
        runCli(folder->path(), kOutsideGbkText, {"--output-encoding", "gbk", "--flags", "0"});
    EXPECT_EQ(gbk.status, 0);
    EXPECT_EQ(gbk.out,
              "zhong?guo?\xA3\xAC"
              "cafe? " GUO "?ren");
    EXPECT_NE(gbk.err.find("4 characters that GBK cannot hold"), std::string::npos) << gbk.err;
}

TEST_F(Cli, InputFile) {
    ASSERT_TRUE(writeFileBytes(folder->path() / "in.txt", ZHONG GUO));
    const CliRun run = runCli(folder->path(), "ignored", {"--tone-digits", "in.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "zhong1guo2");
    EXPECT_EQ(run.err, "");

    // An empty file, and a file that is no regular file, read like streams.
    ASSERT_TRUE(writeFileBytes(folder->path() / "empty.txt", ""));
    for (const char* file : {"empty.txt", "/dev/null"}) {
        const CliRun empty = runCli(folder->path(), "ignored", {"--tone-digits", file});
        EXPECT_EQ(empty.status, 0) << file;
        EXPECT_EQ(empty.out, "") << file;
        EXPECT_EQ(empty.err, "") << file;
    }
}

// Every error: a non-zero status, nothing on standard output and exactly one
// line on standard error that names the culprit.
TEST_F(Cli, Errors) {
    struct ErrorCase {
        const char* id;
        std::vector<std::string> args;
        std::string culprit;
    };
    const std::vector<ErrorCase> cases = {
        {"unknown option", {"--bogus"}, "--bogus"},
        {"bad wubi", {"--wubi", "87"}, "87"},
        {"bad flags", {"--flags", "0xZZ"}, "0xZZ"},
        {"flags too big", {"--flags", "0x100000000"}, "0x100000000"},
        {"bad layout", {"--layout", "sideways"}, "sideways"},
        {"bad wrap", {"--wrap", "-3"}, "--wrap"},
        {"missing value", {"--wrap"}, "--wrap"},
        {"bad input encoding", {"--input-encoding", "latin1"}, "latin1"},
        {"bad output encoding", {"--output-encoding", "big5"}, "big5"},
        {"unreadable file", {"no-such-file.txt"}, "no-such-file.txt"},
        {"a folder as file", {"dat"}, "dat"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.id);
        const CliRun run = runCli(folder->path(), "中", c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.status, -1) << "did not run";
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << run.err;
        EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
    }
}

// Output that cannot be written is a failure, whether the text is short or
// long enough to be written while it converts.
TEST_F(Cli, AFullDiskIsAnError) {
    std::string longText;
    while (longText.size() < (1u << 20))
        longText += ZHONG GUO " abc\n";
    for (const std::string& input : {std::string(ZHONG), longText}) {
        const CliRun run = runCli(folder->path(), input, {"--spaces"}, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot write: No space left on device"), std::string::npos)
            << run.err;
    }
}

TEST(CliWithoutWordLists, SegmentationFallsBackToTheWholeText) {
    TempDir folder;
    writeDat(folder.path(), false);
    const CliRun run = runCli(folder.path(), "中国人民", {"--segment"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "zhongguorenmin");
    for (int n = 2; n <= 5; ++n)
        EXPECT_NE(run.err.find("warning: " + listPath(folder.path() / "dat", n).string() +
                               " is missing; the text is not segmented"),
                  std::string::npos)
            << run.err;
}

// Without its readings table nothing can be converted: the command line must
// not hand the input back as if it had worked. A table that only makes the
// result poorer is a warning.
TEST(CliWithoutData, NamesTheMissingTable) {
    struct Case {
        const char* id;
        std::vector<std::string> removed;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"no dat folder", {"*"}, {}, 1, "dat/e3.dat is missing"},
        {"no readings", {"e3.dat"}, {}, 1, "dat/e3.dat is missing"},
        {"no Wubi codes", {"e9.dat"}, {"--wubi", "86"}, 1, "dat/e9.dat is missing"},
        {"no Wubi codes, pinyin asked", {"e9.dat"}, {"--tone-digits"}, 0, ""},
        {"no phrases", {"e2.dat"}, {"--tone-digits"}, 0, "warning: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir folder;
        writeDat(folder.path(), false);
        for (const std::string& name : c.removed) {
            if (name == "*")
                std::filesystem::remove_all(folder.path() / "dat");
            else
                std::filesystem::remove(folder.path() / "dat" / name);
        }
        const CliRun run = runCli(folder.path(), "中国a", c.args);
        EXPECT_EQ(run.status, c.status);
        if (c.message.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// --data names the folder to read instead of ./dat.
TEST(CliWithoutData, DataOptionNamesTheFolder) {
    TempDir folder, elsewhere;
    writeDat(folder.path(), false);
    const std::string dat = (folder.path() / "dat").string();
    const CliRun run = runCli(elsewhere.path(), "中国", {"--tone-digits", "--data", dat});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "zhong1guo2");
    const CliRun wrong = runCli(elsewhere.path(), "中国", {"--data", folder.path().string()});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("not a folder named dat"), std::string::npos) << wrong.err;
}

// --mark-polyphones marks every occurrence of a polyphonic character met, as
// the dialog colours them; a file gets braces.
TEST(CliMarks, PolyphonesAreMarkedInTheResult) {
    TempDir folder;
    writeDat(folder.path(), false);
    ASSERT_TRUE(writeScrambledFile("." JIA "\r\njie5 " JIA JIA "\r\njia1 " GUO JIA "\r\n",
                                   folder.path() / "dat" / "e2.dat"));
    const CliRun run = runCli(folder.path(), "国家中家",
                              {"--layout", "hanzi-left", "--tone-digits", "--mark-polyphones"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "国(guo2){家}(jia1)中(zhong1){家}(jia1)");
    const CliRun plain = runCli(folder.path(), "国家中家", {"--layout", "hanzi-left"});
    EXPECT_EQ(plain.out, "国(guo)家(jia)中(zhong)家(jia)");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The settings file in dat/ supplies what the options do not: the options last
// used in the dialog, the brackets, the sandhi switches and the replacement
// rules.
TEST(CliSettings, SettingsFileSuppliesTheDefaults) {
    struct SettingsCase {
        const char* id;
        std::string ini;  // empty: no settings file
        std::string input;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"no settings file: first-run options", "", "中国", {}, "Zhōnɡ Guó "},
        {"saved options", "[Dialog]\nType=161\n", "中国", {}, "zhōng1 guó2 "},
        {"saved options yield to given ones",
         "[Dialog]\nType=161\n",
         "中国",
         {"--tone-digits"},
         "zhong1guo2"},
        {"brackets",
         "[Dialog]\r\nMARKLEFT=[\r\nMARKRIGHT=]\r\n",
         "中国",
         {"--layout", "hanzi-left"},
         "中[zhong]国[guo]"},
        {"brackets outside GBK",
         "[Dialog]\nMARKLEFT=😀\nMARKRIGHT=𠮷\n",
         "中国",
         {"--layout", "hanzi-left"},
         "中😀zhong𠮷国😀guo𠮷"},
        {"third-tone sandhi on",
         "[Dialog]\nShangShengBianDiao=1\n",
         "美好",
         {"--tone-digits"},
         "mei2hao3"},
        {"third-tone sandhi off", "", "美好", {"--tone-digits"}, "mei3hao3"},
        {"yiqibabu off", "[dialog]\nyiqibabu=0\n", "一个", {"--tone-digits"}, "yi1ge4"},
        {"yiqibabu on", "", "一个", {"--tone-digits"}, "yi2ge4"},
        {"replacement rules",
         "[ReplaceVavaza]\nNeedReplace=1\nCount=2\nS1=zh\nD1=Z\nS2=o\nD2=\n",
         "中国",
         {"--tone-digits"},
         "Zng1gu2"},
        {"rules switched off",
         "[ReplaceVavaza]\nNeedReplace=0\nCount=1\nS1=zh\nD1=Z\n",
         "中国",
         {"--tone-digits"},
         "zhong1guo2"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir folder;
        writeDat(folder.path(), false);
        ASSERT_TRUE(
            writeFileBytes(folder.path() / "dat" / "shangshengbiandiao.txt", MEI HAO "\r\n"));
        if (!c.ini.empty()) {
            ASSERT_TRUE(writeFileBytes(folder.path() / "dat" / "Orvalis.ini", c.ini));
        }
        const CliRun run = runCli(folder.path(), c.input, c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

// --html writes the ruby page of the result, styled from the settings' section
// "MSWORD", and nothing to standard output.
TEST(CliHtml, WritesTheRubyPage) {
    TempDir folder;
    writeDat(folder.path(), false);
    ASSERT_TRUE(writeFileBytes(folder.path() / "dat" / "Orvalis.ini",
                               "[MSWORD]\r\nFontName_PY=Arial\r\nFontSize_HZ=10.5\r\n"
                               "FontSize_PY=12\r\nColorPY=16711680\r\nAlignMode=4\r\n"));
    const CliRun run =
        runCli(folder.path(), "中国, <好>\n",
               {"--layout", "above", "--spaces", "--tone-digits", "--html", "p.html"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFileBytes(folder.path() / "p.html"),
              "\xEF\xBB\xBF<style>\r\n"
              ".orvalis {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans "
              "CJK SC\",serif;color:#FF0000;}\r\n"
              "ruby {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;ruby-align:right;}\r\n"
              "rt {font-size:12pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto Serif CJK "
              "SC\",sans-serif;color:#0000FF;padding:0 0.2em;}\r\n"
              "</style>\r\n"
              "<p class=\"orvalis\">\r\n"
              "<ruby><rb>中</rb><rp>(</rp><rt>zhong1</rt><rp>)</rp></ruby>\r\n"
              "<ruby><rb>国</rb><rp>(</rp><rt>guo2</rt><rp>)</rp></ruby>\r\n"
              ", &lt;<ruby><rb>好</rb><rp>(</rp><rt>hao3</rt><rp>)</rp></ruby>\r\n"
              "&gt;<br>\r\n");
}

// Without a stacked layout with spaces the readings cannot be paired with
// their characters again: the reason on standard error, no page.
TEST(CliHtml, NeedsAStackedLayoutWithSpaces) {
    TempDir folder;
    writeDat(folder.path(), false);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string culprit;
    } cases[] = {
        {{"--layout", "hanzi-left", "--spaces"}, 2, "--layout above or --layout below"},
        {{"--spaces"}, 2, "--layout above or --layout below"},
        {{}, 2, "--layout above"},  // the first-run options have no stacked layout
        {{"--layout", "below"}, 2, "--spaces"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--html", "p.html"});
        const CliRun run = runCli(folder.path(), "中国", args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "p.html"));
    }
    const CliRun unwritable =
        runCli(folder.path(), "中国", {"--layout", "above", "--spaces", "--html", "no/p.html"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write no/p.html"), std::string::npos) << unwritable.err;
}

// A write that fails once the conversion is done names the file and the
// system's reason for the failing call, for the page and both documents.
TEST(CliHtml, FailedWritesNameTheirReason) {
    namespace fs = std::filesystem;
    TempDir folder;
    writeDat(folder.path(), false);
    ASSERT_TRUE(writeFileBytes(folder.path() / "plain.txt", "x"));
    fs::create_directory(folder.path() / "locked");
    fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_symlink("loop", folder.path() / "loop");
    struct Case {
        std::string output;  // "*" stands for the document's extension
        std::string reason;
    } cases[] = {
        {"no/p.*", "No such file or directory"},       {"plain.txt/p.*", "Not a directory"},
        {"loop", "Too many levels of symbolic links"}, {"/dev/full", "No space left on device"},
        {"locked/p.*", "Permission denied"},
    };
    for (const Case& c : cases) {
        // Root may write into a read-only folder.
        if (c.output.starts_with("locked/") && ::geteuid() == 0) continue;
        const std::pair<std::vector<std::string>, std::string> forms[] = {
            {{"--html"}, "html"}, {{"--docx"}, "docx"}, {{"--fields", "--docx"}, "docx"}};
        for (const auto& [options, extension] : forms) {
            std::string output = c.output;
            if (output.ends_with('*')) output.replace(output.size() - 1, 1, extension);
            std::vector<std::string> args = {"--layout", "above", "--spaces"};
            args.insert(args.end(), options.begin(), options.end());
            args.push_back(output);
            SCOPED_TRACE(options.back() + " " + output);
            const CliRun run = runCli(folder.path(), "中国", args);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("cannot write " + output + ": " + c.reason), std::string::npos)
                << run.err;
        }
    }
}

// The output is refused with the reason before anything is read when it
// cannot be written as a file (a folder, a read-only file) or is the input
// itself; a device is written to, and a link leads to the file it names.
TEST(CliHtml, OutputsThatMustNotBeReplaced) {
    namespace fs = std::filesystem;
    auto slurp = [](const fs::path& p) { return readFileBytes(p).value_or("<missing>"); };
    TempDir folder;
    writeDat(folder.path(), false);
    const fs::path dir = folder.path();
    const std::vector<std::string> stacked = {"--layout", "above", "--spaces"};
    auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> args = stacked;
        args.insert(args.end(), more.begin(), more.end());
        return runCli(dir, "中国\n", args);
    };
    ASSERT_TRUE(writeFileBytes(dir / "in.txt", "中国\n"));
    ASSERT_TRUE(writeFileBytes(dir / "locked.html", "locked"));
    ASSERT_EQ(::chmod((dir / "locked.html").c_str(), 0444), 0);
    fs::create_directory(dir / "folder.html");
    struct Refusal {
        std::vector<std::string> args;
        std::string reason;
        fs::path untouched;
    } refusals[] = {
        {{"--html", "in.txt", "in.txt"}, "cannot write in.txt: it is the input", "in.txt"},
        {{"--docx", "in.txt", "in.txt"}, "cannot write in.txt: it is the input", "in.txt"},
        {{"--html", "stdin"}, "cannot write stdin: it is the input", "stdin"},  // < stdin
        {{"--html", "locked.html"}, "cannot write locked.html: Permission denied", "locked.html"},
        {{"--html", "folder.html"}, "cannot write folder.html: Is a directory", ""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.args[1]);
        const std::string before = r.untouched.empty() ? "" : slurp(dir / r.untouched);
        const CliRun refused = run(r.args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(r.reason), std::string::npos) << refused.err;
        if (!r.untouched.empty()) {
            EXPECT_EQ(slurp(dir / r.untouched), before);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.html"));

    fs::create_symlink("/dev/null", dir / "null.html");
    fs::create_directory(dir / "pages");
    fs::create_symlink("pages/page.html", dir / "link.html");
    for (const char* path : {"/dev/null", "null.html", "link.html"}) {
        const CliRun written = run({"--html", path});
        EXPECT_EQ(written.status, 0) << path << ": " << written.err;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "null.html"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.html"));
    EXPECT_NE(slurp(dir / "pages" / "page.html").find("<ruby>"), std::string::npos);
}

// A settings file that is there but cannot be read gives the defaults, is
// named once on standard error, and stays as it is.
TEST(CliSettings, AnUnreadableSettingsFileIsNamedOnceAndKept) {
    TempDir folder;
    writeDat(folder.path(), false);
    const std::filesystem::path ini = folder.path() / "dat" / "Orvalis.ini";
    std::filesystem::create_directory(ini);
    const CliRun run = runCli(folder.path(), "中国\n", {"--tone-digits"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("zhong1"), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("cannot read " + ini.string() + ": Is a directory"), std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(ini));
}

// --docx writes the word-processor document the dialog's Word export makes:
// the pasted page, or with --fields a phonetic-guide field per run.
TEST(CliDocx, WritesBothKindsOfDocument) {
    TempDir folder;
    writeDat(folder.path(), false);
    ASSERT_TRUE(writeFileBytes(folder.path() / "dat" / "Orvalis.ini",
                               "[MSWORD]\r\nFontName_PY=Arial\r\nFontSize_HZ=10.5\r\n"
                               "FontSize_PY=12\r\nAlignMode=4\r\nAddSpace=0\r\n"));
    const std::vector<std::string> stacked = {"--layout", "above", "--spaces", "--tone-digits"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = stacked;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const CliRun fields =
        runCli(folder.path(), "中国, 好\n", with({"--docx", "f.docx", "--fields"}));
    EXPECT_EQ(fields.status, 0) << fields.err;
    EXPECT_EQ(fields.out + fields.err, "");
    const auto fieldXml = zipEntry(folder.path() / "f.docx", "word/document.xml");
    ASSERT_TRUE(fieldXml);
    EXPECT_EQ(between(*fieldXml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>"),
              (std::vector<std::string>{
                  "EQ \\* jc4 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up 10.5(zhong1),中)",
                  "EQ \\* jc4 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up 10.5(guo2),国)",
                  "EQ \\* jc4 \\* \"Font:Arial\" \\* hps24\\o(\\s\\up 10.5(hao3),好)"}));

    const CliRun fast = runCli(folder.path(), "中国, 好\n", with({"--docx", "p.docx"}));
    EXPECT_EQ(fast.status, 0) << fast.err;
    const auto pageXml = zipEntry(folder.path() / "p.docx", "word/document.xml");
    ASSERT_TRUE(pageXml);
    const auto readings = between(*pageXml, "<w:rt>", "</w:rt>");
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_NE(readings[2].find(">hao3<"), std::string::npos) << readings[2];
    // A pipe cannot be sought in: the package reaches it whole all the same.
    const CliRun piped = runCli(folder.path(), "中国, 好\n", with({"--docx", "/dev/stdout"}));
    EXPECT_EQ(piped.status, 0) << piped.err;
    ASSERT_TRUE(writeFileBytes(folder.path() / "piped.docx", piped.out));
    EXPECT_EQ(zipEntry(folder.path() / "piped.docx", "word/document.xml"), pageXml);

    const CliRun flat = runCli(folder.path(), "中国", {"--spaces", "--docx", "x.docx"});
    EXPECT_EQ(flat.status, 2);
    EXPECT_NE(flat.err.find("--docx needs the reading line"), std::string::npos) << flat.err;
    const CliRun alone = runCli(folder.path(), "中国", with({"--fields"}));
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--fields needs --docx"), std::string::npos) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.docx"));
    const CliRun unwritable = runCli(folder.path(), "中国", with({"--docx", "no/x.docx"}));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write no/x.docx"), std::string::npos);
}

// --pdf typesets the result on pages of the paper asked for, with the same
// needs as the other file outputs; --paper and --beside go with it alone.
// A build without Qt Gui says so.
TEST(CliPdf, WritesThePagesOrSaysWhyNot) {
    TempDir folder;
    writeDat(folder.path(), false);
    const std::vector<std::string> stacked = {"--layout", "above", "--spaces", "--tone-marks"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = stacked;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const CliRun a4 = runCli(folder.path(), "中国, 好\n", with({"--pdf", "a.pdf"}));
    if (a4.status == 2 && a4.err.find("not available in this build") != std::string::npos)
        GTEST_SKIP() << "built without Qt Gui";
    EXPECT_EQ(a4.status, 0) << a4.err;
    EXPECT_EQ(a4.out + a4.err, "");
    const std::string pdf = readFileBytes(folder.path() / "a.pdf").value_or("");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page's size in points: A4, and letter when asked for.
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.000000 842.000000]"), std::string::npos);
    const CliRun letter =
        runCli(folder.path(), "中国\n", with({"--pdf", "l.pdf", "--paper", "letter"}));
    EXPECT_EQ(letter.status, 0) << letter.err;
    EXPECT_NE(readFileBytes(folder.path() / "l.pdf")
                  .value_or("")
                  .find("/MediaBox [0 0 612.000000 792.000000]"),
              std::string::npos);

    const struct {
        std::vector<std::string> args;
        int status;
        std::string culprit;
    } refused[] = {
        {{"--spaces", "--pdf", "x.pdf"}, 2, "--pdf needs the reading line"},
        {with({"--pdf", "x.pdf", "--paper", "a5"}), 2, "bad value for --paper"},
        {with({"--paper", "letter"}), 2, "--paper needs --pdf"},
        {with({"--beside"}), 2, "--beside needs --pdf"},
        {with({"--pdf", "x.pdf", "--html", "y.html"}), 2, "only one of --html, --docx and --pdf"},
        {with({"--pdf", "no/x.pdf"}), 1, "cannot write no/x.pdf"},
    };
    for (const auto& c : refused) {
        const CliRun run = runCli(folder.path(), "中国", c.args);
        EXPECT_EQ(run.status, c.status) << c.culprit;
        EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.pdf"));
    }
}

// Kana mode through MeCab and its IPA dictionary; a program built without
// them, or a machine without the dictionary, says so and the cases are
// skipped. The romaji table here knows き and ぷ only.
class CliKana : public ::testing::Test {
  protected:
    void SetUp() override {
        writeDat(folder.path(), false);
        ASSERT_TRUE(writeScrambledFile("\xA4\xADki\n\xA4\xD7pu\n", folder.path() / "dat/e1.dat"));
        const CliRun probe = runCli(folder.path(), "", {"--kana"});
        if (probe.status != 0) GTEST_SKIP() << probe.err;
    }

    TempDir folder;
};

TEST_F(CliKana, ReadsJapanese) {
    const std::vector<Case> cases = {
        // The first start's options apply, less all readings: spaces.
        {"default options", "漢字を送る", {"--kana"}, "かんじ を おく る\n"},
        {"beside",
         "漢字を送る。",
         {"--kana", "--layout", "hanzi-left"},
         "漢字(かんじ)を送(おく)る。\n"},
        {"blank lines left out", "漢字\n\n \n送る", {"--kana", "--flags", "0"}, "かんじ\nおくる\n"},
        {"all readings", "今日", {"--all-readings"}, "きょう|こんにち\n"},
        {"ascii and punctuation",
         "Hello, 日本語です！",
         {"--kana", "--layout", "hanzi-left"},
         "Hello, 日本語(にほんご)です！\n"},
        {"romaji", "切符", {"--romaji"}, "kippu\nきっぷ\n"},
        {"romaji beside, capital",
         "切符",
         {"--romaji", "--layout", "hanzi-left", "--capitalize"},
         "切符(KiPpu)\n"},
        {"unknown to MeCab", "们", {"--kana", "--layout", "hanzi-left"}, "们\n"},
        {"outside GBK", "ゔ漢字", {"--kana", "--flags", "0"}, "ゔかんじ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CliRun run = runCli(folder.path(), c.input, c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

// Romaji over kana over the text are three lines: the exports, which pair
// a reading line with a text line, refuse them instead of reading the
// lines two by two; kana alone pair as usual.
TEST_F(CliKana, RomajiLinesAreNotExported) {
    for (const char* option : {"--html", "--docx"}) {
        SCOPED_TRACE(option);
        const CliRun romaji = runCli(folder.path(), "切符",
                                     {"--romaji", "--layout", "above", "--spaces", option, "x"});
        EXPECT_EQ(romaji.status, 2);
        EXPECT_NE(romaji.err.find("cannot pair romaji"), std::string::npos) << romaji.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "x"));
        const CliRun kana =
            runCli(folder.path(), "切符", {"--kana", "--layout", "above", "--spaces", option, "y"});
        EXPECT_EQ(kana.status, 0) << kana.err;
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "y"));
        std::filesystem::remove(folder.path() / "y");
    }
}

TEST_F(CliKana, RomajiNeedTheKanaTable) {
    std::filesystem::remove(folder.path() / "dat/e1.dat");
    const CliRun kana = runCli(folder.path(), "切符", {"--kana", "--flags", "0"});
    EXPECT_EQ(kana.status, 0);
    EXPECT_EQ(kana.out, "きっぷ\n");
    const CliRun romaji = runCli(folder.path(), "切符", {"--romaji"});
    EXPECT_EQ(romaji.status, 1);
    EXPECT_NE(romaji.err.find("dat/e1.dat is missing"), std::string::npos) << romaji.err;
    EXPECT_EQ(romaji.out, "");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Runs `command` with /bin/sh in `folder`, "$CLI" naming orvalis-cli; the
// shell's standard output and standard error are collected.
CliRun runShell(const std::filesystem::path& folder, const std::string& command) {
    CliRun run;
    const std::filesystem::path out = folder / "shell-out", err = folder / "shell-err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string script = "CLI='" + std::string(kCli) + "'; " + command;
    std::vector<std::string> argStore{"/bin/sh", "-c", script};
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) return run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = readFileBytes(out).value_or("<no stdout>");
    run.err = readFileBytes(err).value_or("<no stderr>");
    return run;
}

std::string utf8Of(char32_t cp) {
    std::string out;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

class CliHostile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempDir>();
        writeDat(folder->path(), true);
    }
    static void TearDownTestSuite() { folder.reset(); }
    static std::unique_ptr<TempDir> folder;
};

std::unique_ptr<TempDir> CliHostile::folder;

// Bytes that are no text in the encoding read become U+FFFD, said once on
// standard error, and take nothing after them; the encoding is the one the
// whole text reads best in, so one bad byte does not turn UTF-8 into GBK.
TEST_F(CliHostile, BrokenAndAmbiguousInputLosesNothing) {
    using namespace std::string_literals;
    std::string utf8Lines;
    for (int i = 0; i < 200; ++i)
        utf8Lines += "中国\n";
    std::string utf8Result;
    for (int i = 0; i < 200; ++i)
        utf8Result += "zhongguo\n";
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* id;
        std::string input;
        std::vector<std::string> args;
        std::string expected;
        std::string warning;  // empty: nothing on standard error
    } cases[] = {
        {"a stray lead byte before a quote", "a\xCE\"b\n", {}, "a" + fffd + "\"b\n", "U+FFFD"},
        {"a stray lead byte before a line end",
         ZHONG "\xCE\n" GUO "\n",
         {},
         "zhong" + fffd + "\nguo\n",
         "1 byte sequence that is not GBK became U+FFFD"},
        {"one bad byte in a long UTF-8 text",
         utf8Lines + "\xFF" + utf8Lines,
         {},
         utf8Result + fffd + utf8Result,
         "1 byte sequence that is not UTF-8 became U+FFFD"},
        {"UTF-8 cut inside a character",
         utf8Lines + "\xE4\xB8",
         {},
         utf8Result + fffd,
         "not UTF-8"},
        {"short GBK that is valid UTF-8 too", YI YI, {}, "yiyi", ""},
        {"UTF-16 LE with its mark", "\xFF\xFE-N\xFDV\n\0"s, {}, "zhongguo\n", ""},
        {"UTF-16 BE with its mark", "\xFE\xFFN-V\xFD\0\n"s, {}, "zhongguo\n", ""},
        {"a UTF-8 mark stays", "\xEF\xBB\xBF中国", {}, "\xEF\xBB\xBFzhongguo", ""},
        {"GBK output of a character GBK lacks",
         "中😀国",
         {"--output-encoding", "gbk"},
         "zhong?guo",
         "1 character that GBK cannot hold became ?"},
        {"GBK output of a private-use character",
         "中\xEE\x80\x80国",
         {"--output-encoding", "gbk"},
         "zhong\xAA\xA1guo",
         ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--flags", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(folder->path(), c.input, args);
        EXPECT_EQ(run.status, 0) << c.id;
        EXPECT_EQ(run.out, c.expected) << c.id;
        if (c.warning.empty())
            EXPECT_EQ(run.err, "") << c.id;
        else
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.id << ": " << run.err;
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.id;
    }
}

// Streams that cannot be read or written end the program with the reason on
// standard error and status 1, also when the write fails on a thread of its
// own: the reason travels with the failure.
TEST_F(CliHostile, StreamsThatFailAreNamedWithTheirReason) {
    std::string longText;
    while (longText.size() < (1u << 20))
        longText += "中国 abc\n";
    ASSERT_TRUE(writeFileBytes(folder->path() / "long.txt", longText));
    const std::pair<const char*, std::string> cases[] = {
        {"$CLI --flags 0 < /tmp", "cannot read standard input: Is a directory"},
        {"$CLI --flags 0 <&-", "cannot read standard input: Bad file descriptor"},
        {"$CLI --flags 0 long.txt >&-", "cannot write: Bad file descriptor"},
        {"$CLI --help > /dev/full", "cannot write: No space left on device"},
        {"$CLI --threads 4 --spaces long.txt > /dev/full", "cannot write: No space left on device"},
        {"trap '' PIPE; $CLI --threads 4 --spaces long.txt | head -c 1 > /dev/null; exit 1",
         "cannot write: Broken pipe"},
    };
    for (const auto& [command, message] : cases) {
        const CliRun run = runShell(folder->path(), command);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find(message), std::string::npos) << command << ": " << run.err;
        EXPECT_EQ(run.err.find("terminate"), std::string::npos) << command;
    }
}

// An endless input without a line end is converted and written as it is
// read, in pieces of bounded size.
TEST_F(CliHostile, AnEndlessInputStreams) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder->path().c_str());
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    std::vector<std::string> argStore{kCli, "--flags", "0", "/dev/zero"};
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kCli, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::size_t got = 0;
    char buffer[1 << 16];
    bool allZero = true;
    const std::size_t wanted = std::size_t{40} << 20;
    while (got < wanted) {
        // A program that held the input back would write nothing at all.
        pollfd ready{ends[0], POLLIN, 0};
        if (::poll(&ready, 1, 60000) != 1) break;
        const ssize_t n = ::read(ends[0], buffer, std::min(sizeof buffer, wanted - got));
        if (n <= 0) break;
        allZero = allZero && std::all_of(buffer, buffer + n, [](char c) { return c == 0; });
        got += static_cast<std::size_t>(n);
    }
    ::kill(pid, SIGKILL);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ::close(ends[0]);
    EXPECT_EQ(got, wanted);
    EXPECT_TRUE(allZero);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL) << "it ended by itself";
}

// However many distinct characters outside GBK a text holds, on one line or
// on many, every one comes back.
TEST_F(CliHostile, AnyNumberOfCharactersOutsideGbkComeBack) {
    std::string oneLine = "中";
    for (char32_t cp = 0x20000; cp < 0x20000 + 3000; ++cp)
        oneLine += utf8Of(cp);
    oneLine += "国\n";
    std::string manyLines;
    for (char32_t cp = 0x1F300; cp < 0x1F300 + 2500; ++cp)
        manyLines += utf8Of(cp) + (cp % 7 == 0 ? "中\n" : "");
    for (const std::string& text : {oneLine, manyLines}) {
        const CliRun run = runCli(folder->path(), text, {"--flags", "0"});
        EXPECT_EQ(run.status, 0);
        std::string expected = text;
        for (std::size_t at; (at = expected.find("中")) != std::string::npos;)
            expected.replace(at, 3, "zhong");
        for (std::size_t at; (at = expected.find("国")) != std::string::npos;)
            expected.replace(at, 3, "guo");
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.out.find('?'), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

// The number of threads never changes the result, characters outside GBK
// included; every placeholder is a symbol to segmentation, however late in a
// text its character comes.
TEST_F(CliHostile, ThreadsAndPlaceholdersDoNotChangeTheResult) {
    std::string text;
    for (int line = 0; text.size() < 600000; ++line)
        text += std::string(line % 50 == 0 ? "😀" : "") + "中国人民，我是中国人 abc" +
                (line % 77 == 0 ? utf8Of(0x20000 + line) : "") + "\n";
    const std::vector<std::vector<std::string>> modes = {
        {"--segment", "--tone-digits"},
        {"--flags", "0xFFFF"},
        {"--crlf", "--output-encoding", "gbk", "--spaces"},
    };
    for (const std::vector<std::string>& mode : modes) {
        std::string first;
        for (const char* threads : {"1", "2", "3", "8"}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--threads", threads});
            const CliRun run = runCli(folder->path(), text, args);
            EXPECT_EQ(run.status, 0);
            if (first.empty())
                first = run.out;
            else
                EXPECT_TRUE(run.out == first) << mode[0] << " --threads " << threads;
        }
    }

    std::string late;
    for (char32_t cp = 0x20000; cp < 0x20000 + 700; ++cp)
        late += utf8Of(cp);
    const CliRun alone = runCli(folder->path(), "中国😀人民", {"--segment"});
    const CliRun after = runCli(folder->path(), late + "\n中国😀人民", {"--segment"});
    EXPECT_EQ(alone.out, "zhongguo 😀renmin");
    EXPECT_EQ(after.out.substr(after.out.rfind('\n') + 1), alone.out);
}

// A table the conversion cannot do without that is empty or cut short is an
// error naming it; a list that may be missing is a warning naming it, and
// the conversion goes on without it.
TEST(CliHostileData, DamagedTablesAndMissingListsAreNamed) {
    struct Case {
        const char* id;
        std::function<void(const std::filesystem::path& dat)> spoil;
        std::string ini;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"empty readings",
         [](const std::filesystem::path& dat) { ASSERT_TRUE(writeFileBytes(dat / "e3.dat", "")); },
         "",
         {},
         1,
         "e3.dat is damaged"},
        {"readings cut short",
         [](const std::filesystem::path& dat) {
             const std::string bytes = readFileBytes(dat / "e3.dat").value_or("");
             ASSERT_TRUE(writeFileBytes(dat / "e3.dat", bytes.substr(0, bytes.size() - 1)));
         },
         "",
         {},
         1,
         "e3.dat is damaged"},
        {"readings missing",
         [](const std::filesystem::path& dat) { std::filesystem::remove(dat / "e3.dat"); },
         "",
         {},
         1,
         "e3.dat is missing"},
        {"readings a folder",
         [](const std::filesystem::path& dat) {
             std::filesystem::remove(dat / "e3.dat");
             std::filesystem::create_directory(dat / "e3.dat");
         },
         "",
         {},
         1,
         "e3.dat cannot be read: Is a directory"},
        {"澜星注式 phrases damaged",
         [](const std::filesystem::path& dat) { ASSERT_TRUE(writeFileBytes(dat / "e7.dat", "x")); },
         "",
         {"--alt"},
         0,
         "e7.dat is damaged: it is shorter than"},
        {"one word list missing",
         [](const std::filesystem::path& dat) { std::filesystem::remove(listPath(dat, 2)); },
         "",
         {"--segment"},
         0,
         "分词2.txt is missing; the text is not segmented"},
        {"sandhi list missing",
         [](const std::filesystem::path&) {},
         "[Dialog]\nShangShengBianDiao=1\n",
         {"--tone-digits"},
         0,
         "shangshengbiandiao.txt is missing; third-tone sandhi is not applied"},
        {"user's file unreadable",
         [](const std::filesystem::path& dat) {
             std::filesystem::create_directory(dat / "shengpizi.txt");
         },
         "",
         {"--tone-digits"},
         0,
         "shengpizi.txt cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir folder;
        writeDat(folder.path(), true);
        const std::filesystem::path dat = folder.path() / "dat";
        std::filesystem::remove(dat / "shengpizi.txt");
        c.spoil(dat);
        if (!c.ini.empty()) {
            ASSERT_TRUE(writeFileBytes(dat / "Orvalis.ini", c.ini));
        }
        const CliRun run = runCli(folder.path(), "中国", c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Every message names its file: the load's bare "缺少文件!" is not one.
        EXPECT_EQ(run.err.find("缺少文件"), std::string::npos) << run.err;
        if (c.status == 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.out, "");
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

}  // namespace
}  // namespace orv
