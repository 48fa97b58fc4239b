// The real program on a session bus of the test's own (dbus-daemon, stopped
// by its process id): a second start hands over to the first and ends, and
// a command with no program running starts one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
#include "temp_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The exit status once the process ends within `limit`; -1 while it runs.
int exitStatusWithin(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    if (!waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bus_ = startSessionBus(fs::path(ORVALIS_ARTEFACTS) / "instance-bus.log");
        if (bus_.address.empty()) GTEST_SKIP() << "needs dbus-daemon";
        fs::create_directories(folder_.path() / "dat");
        for (const fs::directory_entry& entry : fs::directory_iterator(ORVALIS_SHIPPED_DAT))
            fs::create_symlink(entry.path(), folder_.path() / "dat" / entry.path().filename());
    }
    void TearDown() override { stop(bus_.pid); }

    pid_t start(std::vector<std::string> args, const std::string& name) {
        args.insert(args.begin(), ORVALIS_PROGRAM);
        return spawn(args, fs::path(ORVALIS_ARTEFACTS) / (name + ".log"), folder_.path(),
                     {"DBUS_SESSION_BUS_ADDRESS=" + bus_.address, "QT_QPA_PLATFORM=offscreen"});
    }

    // The process that owns the program's name on the bus; 0 for none.
    long nameOwner() {
        const std::string reply = run("dbus-send --bus='" + bus_.address +
                                      "' --print-reply --dest=org.freedesktop.DBus / "
                                      "org.freedesktop.DBus.GetConnectionUnixProcessID "
                                      "string:org.orvalis.Orvalis 2>/dev/null");
        const std::size_t at = reply.find("uint32 ");
        return at == std::string::npos ? 0 : std::stol(reply.substr(at + 7));
    }

    SessionBus bus_;
    TempDir folder_;
};

TEST_F(SingleInstanceTest, ACommandStartsTheProgramAndLaterStartsHandOverToIt) {
    const fs::path result = folder_.path() / "first.txt";
    // No program runs: the command starts one.
    const pid_t first = start({"--show-reading", "--first-result", result.string()}, "instance-1");
    ASSERT_TRUE(waitFor([&] { return fs::exists(result) && fs::file_size(result) > 0; }, 60s))
        << "see instance-1.log";
    EXPECT_EQ(nameOwner(), first);

    // A plain start and both commands reach the running program and end.
    struct Case {
        std::vector<std::string> args;
        const char* name;
    };
    const Case cases[] = {{{}, "instance-2"},
                          {{"--replace-selection"}, "instance-3"},
                          {{"--show-reading"}, "instance-4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t later = start(c.args, c.name);
        const int status = exitStatusWithin(later, 20s);
        if (status < 0) stop(later);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first program ended";
    EXPECT_EQ(nameOwner(), first);
    stop(first);
    EXPECT_TRUE(waitFor([&] { return nameOwner() == 0; }, 5s));
}

}  // namespace
}  // namespace orv::test
