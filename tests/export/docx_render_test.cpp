// The exported documents as a word processor reads them: LibreOffice
// (headless, with a profile of its own) turns each into a PDF, pdftotext
// reads the PDF back. Every reading must show once, in order, and every
// character once: a field whose result were kept would show its reading a
// second time; the boxes of the words place each reading over its own
// character. Skipped when soffice or pdftotext is not installed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "export/word_export.h"
#include "temp_dir.h"

extern char** environ;

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::string> program(const char* name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return std::nullopt;
}

// Runs `args` in a process group of its own, output into `log`; the group
// is killed when it outlives `timeout`. True when it ended with status 0.
bool run(std::vector<std::string> args, const std::filesystem::path& log,
         std::chrono::seconds timeout) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return false;
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    bool ended = false;
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Whatever the program left running in its group goes with it.
    ::kill(-pid, SIGKILL);
    if (!ended) {
        ::waitpid(pid, &status, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Documents the word processor shows are written next to the others.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST(DocxInLibreOffice, EveryReadingOnceInOrderWithItsCharacters) {
    const auto soffice = program("soffice");
    const auto pdftotext = program("pdftotext");
    if (!soffice || !pdftotext) GTEST_SKIP() << "needs soffice and pdftotext";
    TempDir dir;
    const std::filesystem::path& d = dir.path();

    const GbkText above = utf8ToGbk(
        "ni3 hao3 ， zhong1 guo2 ！ \r\n你  好   ， 中     国   ！ \r\n"
        "xue2 xi2 \r\n学   习  \r\n");
    const GbkText below = utf8ToGbk(
        "你  好   ， 中     国   ！ \r\nni3 hao3 ， zhong1 guo2 ！ \r\n"
        "学   习  \r\nxue2 xi2 \r\n");
    ExportOptions o;
    o.fontNameHz = o.fontNamePy = "Noto Sans CJK SC";
    o.fontSizeHz = 20;
    o.fontSizePy = 10;
    o.addSpace = 1;

    const struct {
        const char* name;
        WordDocumentKind kind;
        const GbkText& result;
        StackedLayout layout;
    } documents[] = {
        {"fast", WordDocumentKind::ruby, above, StackedLayout::readingAbove},
        {"fast-below", WordDocumentKind::ruby, below, StackedLayout::hanziAbove},
        {"fields", WordDocumentKind::wordFields, above, StackedLayout::readingAbove},
        {"fields-below", WordDocumentKind::wordFields, below, StackedLayout::hanziAbove},
        {"wps", WordDocumentKind::wpsFields, above, StackedLayout::readingAbove},
    };
    for (const auto& doc : documents)
        ASSERT_TRUE(writeWordDocument(doc.kind, doc.result, doc.layout, o,
                                      d / (std::string(doc.name) + ".docx")));

    const std::vector<std::string> names = {"fast", "fast-below", "fields", "fields-below", "wps"};
    std::vector<std::string> args = {
        *soffice,       "-env:UserInstallation=file://" + (d / "profile").string(),
        "--headless",   "--norestore",
        "--convert-to", "pdf",
        "--outdir",     d.string()};
    for (const std::string& name : names)
        args.push_back((d / (name + ".docx")).string());
    ASSERT_TRUE(run(args, d / "soffice.log", std::chrono::seconds(240)))
        << readFile(d / "soffice.log");

    const std::regex reading("[a-z]+[1-5]");
    const std::regex hanzi("你|好|中|国|学|习");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path pdf = d / (name + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf)) << readFile(d / "soffice.log");
        ASSERT_TRUE(run({*pdftotext, "-enc", "UTF-8", pdf.string(), (d / (name + ".txt")).string()},
                        d / "pdftotext.log", std::chrono::seconds(60)));
        const std::string text = readFile(d / (name + ".txt"));
        EXPECT_EQ(matches(text, reading),
                  (std::vector<std::string>{"ni3", "hao3", "zhong1", "guo2", "xue2", "xi2"}))
            << text;
        EXPECT_EQ(matches(text, hanzi),
                  (std::vector<std::string>{"你", "好", "中", "国", "学", "习"}))
            << text;
        // Punctuation standing in both lines is typed once.
        EXPECT_EQ(matches(text, std::regex("，|！")), (std::vector<std::string>{"，", "！"}))
            << text;
    }
}

// A word of the PDF's text with its box (points, y growing downwards).
struct Box {
    std::string text;
    double xMin, yMin, xMax, yMax;
    double centre() const { return (xMin + xMax) / 2; }
};

// The words pdftotext -bbox finds, each word of CJK characters cut into its
// characters (they are equally wide).
std::vector<Box> boxes(const std::string& html) {
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
        "</word>");
    std::vector<Box> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        Box b{m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
              std::stod(m[4].str())};
        if (static_cast<unsigned char>(b.text[0]) < 0xE0) {
            out.push_back(b);
            continue;
        }
        const std::size_t n = b.text.size() / 3;  // three UTF-8 bytes each
        const double w = (b.xMax - b.xMin) / static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({b.text.substr(3 * i, 3), b.xMin + w * static_cast<double>(i), b.yMin,
                           b.xMin + w * static_cast<double>(i + 1), b.yMax});
    }
    return out;
}

// Both kinds of document in LibreOffice, the fields in every alignment
// that spreads or centres a reading: each reading stands above its own
// character (its glyphs centred over that character), smaller, and clear
// of its neighbours' readings. 阿 after the comma has a one-column reading.
TEST(DocxInLibreOffice, EachReadingAboveItsCharacterSmallerAndApart) {
    const auto soffice = program("soffice");
    const auto pdftotext = program("pdftotext");
    if (!soffice || !pdftotext) GTEST_SKIP() << "needs soffice and pdftotext";
    TempDir dir;
    const std::filesystem::path& d = dir.path();
    const GbkText result = utf8ToGbk(
        "ni3 hao3 zhong1 guo2 ren2 ， a1  yi2 hao3 a5  ！ \r\n"
        "你  好   中     国   人   ， 阿 姨  好   啊 ！ \r\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"你", "ni3"}, {"好", "hao3"}, {"中", "zhong1"}, {"国", "guo2"}, {"人", "ren2"},
        {"阿", "a1"},  {"姨", "yi2"},  {"好", "hao3"},   {"啊", "a5"}};
    ExportOptions o;
    o.fontNameHz = o.fontNamePy = "Noto Sans CJK SC";
    o.fontSizeHz = 28;
    o.fontSizePy = 14;
    o.colorHz = 0x800000;
    o.colorPy = 0x000080;
    const struct {
        const char* name;
        WordDocumentKind kind;
        int alignMode;
    } documents[] = {{"ruby", WordDocumentKind::ruby, 0},
                     {"fields0", WordDocumentKind::wordFields, 0},
                     {"fields1", WordDocumentKind::wordFields, 1},
                     {"fields2", WordDocumentKind::wordFields, 2}};
    std::vector<std::string> args = {
        *soffice,       "-env:UserInstallation=file://" + (d / "profile").string(),
        "--headless",   "--norestore",
        "--convert-to", "pdf",
        "--outdir",     d.string()};
    for (const auto& doc : documents) {
        o.alignMode = doc.alignMode;
        const std::filesystem::path file = d / (std::string(doc.name) + ".docx");
        ASSERT_TRUE(writeWordDocument(doc.kind, result, StackedLayout::readingAbove, o, file));
        args.push_back(file.string());
    }
    ASSERT_TRUE(run(args, d / "soffice.log", std::chrono::seconds(240)))
        << readFile(d / "soffice.log");

    for (const auto& doc : documents) {
        SCOPED_TRACE(doc.name);
        const std::filesystem::path pdf = d / (std::string(doc.name) + ".pdf");
        const std::filesystem::path html = d / (std::string(doc.name) + ".html");
        ASSERT_TRUE(run({*pdftotext, "-bbox", "-enc", "UTF-8", pdf.string(), html.string()},
                        d / "pdftotext.log", std::chrono::seconds(60)));
        const std::string page = readFile(html);
        std::vector<Box> hanzi, glyphs;
        for (const Box& b : boxes(page)) {
            if (static_cast<unsigned char>(b.text[0]) >= 0xE0) {
                if (b.text != "，" && b.text != "！") hanzi.push_back(b);
            } else {
                glyphs.push_back(b);
            }
        }
        ASSERT_EQ(hanzi.size(), expected.size()) << page;
        // Each reading's glyphs go to the character under their centre.
        std::vector<std::string> readings(hanzi.size());
        std::vector<std::pair<double, double>> spans(hanzi.size(), {1e9, -1e9});
        for (const Box& g : glyphs) {
            std::size_t under = hanzi.size();
            for (std::size_t i = 0; i < hanzi.size(); ++i)
                if (g.centre() >= hanzi[i].xMin && g.centre() <= hanzi[i].xMax) under = i;
            ASSERT_LT(under, hanzi.size()) << g.text << " over no character\n" << page;
            const Box& h = hanzi[under];
            EXPECT_LE(g.yMax, h.yMin + 0.5) << g.text << " not above " << h.text;
            EXPECT_LT(g.yMax - g.yMin, (h.yMax - h.yMin) * 0.75) << g.text << " not smaller";
            readings[under] += g.text;
            spans[under].first = std::min(spans[under].first, g.xMin);
            spans[under].second = std::max(spans[under].second, g.xMax);
        }
        for (std::size_t i = 0; i < hanzi.size(); ++i) {
            EXPECT_EQ(hanzi[i].text, expected[i].first) << i;
            EXPECT_EQ(readings[i], expected[i].second) << hanzi[i].text;
            if (i > 0) {
                EXPECT_LE(spans[i - 1].second, spans[i].first + 0.5)
                    << readings[i - 1] << " runs into " << readings[i];
            }
        }
    }
}

}  // namespace
}  // namespace orv
