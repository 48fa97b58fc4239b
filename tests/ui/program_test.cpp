// The real program under an X server of the test's own (Xvfb): it shows its
// window and converts the sample, from the build folder and as installed
// and started by its desktop entry. A screenshot of each run is left in the
// build folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::spawn;
using test::stop;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class ProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!onPath("Xvfb") || !onPath("xwininfo") || !onPath("import")) return;
        const test::XServer server = test::startXvfb(fs::path(ORVALIS_ARTEFACTS) / "xvfb.log");
        xvfb_ = server.pid;
        display_ = server.display;
    }

    static void TearDownTestSuite() {
        stop(xvfb_);
        xvfb_ = -1;
    }

    void SetUp() override {
        if (xvfb_ <= 0) GTEST_SKIP() << "needs Xvfb, xwininfo and import (imagemagick)";
    }

    std::vector<std::string> displayEnvironment() const {
        // No session bus: each run is a program of its own, never handed
        // to one another test started.
        return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                "XDG_RUNTIME_DIR=" + runtime_.path().string(),
                "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    }

    // Runs the program until its first result is written, checks the window
    // and takes a screenshot; the program is then stopped.
    std::string runProgram(const std::vector<std::string>& argv, const fs::path& folder,
                           std::vector<std::string> environment, const std::string& name) {
        const fs::path result = runtime_.path() / (name + ".txt");
        std::vector<std::string> args = argv;
        args.insert(args.end(), {"--first-result", result.string()});
        for (const std::string& e : displayEnvironment())
            environment.push_back(e);
        const pid_t program =
            spawn(args, fs::path(ORVALIS_ARTEFACTS) / (name + ".log"), folder, environment);
        const bool written =
            waitFor([&] { return fs::exists(result) && fs::file_size(result) > 0; }, 60s);
        std::string windows;
        const bool shown = waitFor(
            [&] {
                windows = run("xwininfo -root -tree -display " + display_ + " 2>/dev/null");
                return windows.find("\"\xE6\xBE\x9C\xE6\x98\x9F\xE6\xB3\xA8\xE5\xBC\x8F\"") !=
                       std::string::npos;  // "澜星注式"
            },
            30s);
        std::this_thread::sleep_for(500ms);  // let it paint
        const fs::path shot = fs::path(ORVALIS_ARTEFACTS) / (name + ".png");
        fs::remove(shot);
        run("import -display " + display_ + " -window root " + shot.string());
        const bool alive = ::waitpid(program, nullptr, WNOHANG) == 0;
        stop(program);
        EXPECT_TRUE(alive) << "the program ended by itself; see " << name << ".log";
        EXPECT_TRUE(written) << "no result written; see " << name << ".log";
        EXPECT_TRUE(shown) << windows;
        EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 0) << shot;
        return contents(result);
    }

    static void expectConvertedSample(const std::string& result) {
        // The sample's four lines in the first-start options: capitalised
        // syllables with tone marks and spaces.
        EXPECT_EQ(result.rfind("Zh\xC3\xA8 Sh\xC3\xAC ", 0), 0u) << result;  // "Zhè Shì "
        EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 3) << result;
    }

    static inline std::string display_;
    static inline pid_t xvfb_ = -1;
    TempDir runtime_;
};

TEST_F(ProgramTest, StartsInTheCurrentFolderAndConvertsTheSample) {
    TempDir start;
    fs::create_directories(start.path() / "dat");
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVALIS_SHIPPED_DAT))
        fs::create_symlink(entry.path(), start.path() / "dat" / entry.path().filename());
    expectConvertedSample(runProgram({ORVALIS_PROGRAM}, start.path(), {}, "program-window"));
}

TEST_F(ProgramTest, InstalledItStartsInTheUsersFolderSeededFromTheInstalledData) {
    TempDir prefix, home;
    const std::string install =
        run(std::string("\"") + ORVALIS_CMAKE + "\" --install \"" + ORVALIS_BUILD_DIR +
            "\" --prefix \"" + prefix.path().string() + "\" 2>&1");
    const fs::path program = prefix.path() / "bin" / "orvalis";
    ASSERT_TRUE(fs::exists(program)) << install;
    const fs::path desktop = prefix.path() / "share" / "applications" / "orvalis.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    EXPECT_TRUE(fs::exists(prefix.path() / "share" / "icons" / "hicolor" / "scalable" / "apps" /
                           "orvalis.svg"));
    EXPECT_TRUE(fs::exists(prefix.path() / "share" / "orvalis" / "dat" / "e3.dat"));
    if (onPath("desktop-file-validate")) {
        EXPECT_EQ(run("desktop-file-validate " + desktop.string()), "");
    }
    EXPECT_NE(contents(desktop).find("Exec=orvalis --user-folder"), std::string::npos);

    // The user's settings are kept; the missing dictionaries are copied.
    const fs::path dat = home.path() / ".local" / "share" / "orvalis" / "dat";
    fs::create_directories(dat);
    std::ofstream(dat / "Orvalis.ini") << "[Dialog]\nFontSize=24\n";
    const std::string result =
        runProgram({program.string(), "--user-folder"}, home.path(),
                   {"HOME=" + home.path().string(), "XDG_DATA_HOME="}, "installed-window");
    expectConvertedSample(result);
    EXPECT_TRUE(fs::exists(dat / "e3.dat"));
    EXPECT_NE(contents(dat / "Orvalis.ini").find("FontSize=24"), std::string::npos);
}

}  // namespace
}  // namespace orv
