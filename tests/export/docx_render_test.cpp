// The exported documents as a word processor reads them: LibreOffice
// (headless, with a profile of its own) turns each into a PDF, pdftotext
// reads the PDF back. Every reading must show once, in order, and every
// character once: a field whose result were kept would show its reading a
// second time. Skipped when soffice or pdftotext is not installed.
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

}  // namespace
}  // namespace orv
