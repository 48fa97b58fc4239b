// Programs a test starts and stops by their process ids.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

// Starts `argv` (looked up on PATH) in `folder` (the current one if empty)
// with `environment` ("NAME=value") added; its output goes to `log`.
inline pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log,
                   const std::filesystem::path& folder = {},
                   const std::vector<std::string>& environment = {}) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    for (const std::string& assignment : environment)
        ::putenv(const_cast<char*>(assignment.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Asks the process to end, gives it five seconds, then kills it; either way
// it is collected.
inline void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// An X server of a test's own.
struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"; empty when no server could be started
};

// Starts Xvfb on a display it picks itself and names on a pipe, so that test
// programs started side by side never share one: a display chosen by
// looking for a free lock file can be taken by the server another test
// starts at the same moment, which then goes away under this test.
// `screen` is Xvfb's "WIDTHxHEIGHTxDEPTH".
inline XServer startXvfb(const std::filesystem::path& log,
                         const std::string& screen = "1280x1024x24") {
    XServer server;
    int names[2];
    if (::pipe(names) != 0) return server;
    server.pid = spawn({"Xvfb", "-displayfd", std::to_string(names[1]), "-screen", "0", screen,
                        "-nolisten", "tcp"},
                       log);
    ::close(names[1]);
    std::string number;
    pollfd ready{names[0], POLLIN, 0};
    char c;
    while (::poll(&ready, 1, 15000) > 0 && ::read(names[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    ::close(names[0]);
    if (number.empty()) {
        stop(server.pid);
        server.pid = -1;
        return server;
    }
    server.display = ":" + number;
    return server;
}

// Starts openbox on `display` (":N") and waits, up to 30 seconds, until it
// manages the screen: a window shown before that would stay unframed. On a
// busy machine the first start can fail to reach a server that has only
// just come up, so a window manager that ends early is started again.
// Gives its process id, or -1.
inline pid_t startWindowManager(const std::string& display, const std::filesystem::path& log) {
    const std::string managed = "DISPLAY=" + display +
                                " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null" +
                                " | grep -q 'window id'";
    pid_t pid = -1;
    for (int i = 0; i < 300; ++i) {
        if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) == pid)
            pid = spawn({"openbox", "--sm-disable"}, log, {}, {"DISPLAY=" + display});
        if (std::system(managed.c_str()) == 0) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    stop(pid);
    return -1;
}

// A D-Bus session bus of a test's own.
struct SessionBus {
    pid_t pid = -1;
    std::string address;  // empty when no bus could be started
};

// Starts dbus-daemon, which names its address on a pipe.
inline SessionBus startSessionBus(const std::filesystem::path& log) {
    SessionBus bus;
    int names[2];
    if (::pipe(names) != 0) return bus;
    bus.pid = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--print-address=" + std::to_string(names[1])},
                    log);
    ::close(names[1]);
    pollfd ready{names[0], POLLIN, 0};
    char c;
    while (::poll(&ready, 1, 15000) > 0 && ::read(names[0], &c, 1) == 1 && c != '\n')
        bus.address.push_back(c);
    ::close(names[0]);
    if (bus.address.empty()) {
        stop(bus.pid);
        bus.pid = -1;
    }
    return bus;
}

// A headless Wayland compositor (sway) of a test's own, in a runtime folder
// of its own. Sway refuses to run as root: then it runs as "nobody", and
// the folder is that user's; the test's own clients, root, still reach it.
struct WaylandCompositor {
    pid_t pid = -1;
    std::filesystem::path runtimeFolder;
    std::string socket;  // the full path; empty when none could be started
};

// Starts sway with `config` (the text of its configuration file) in
// `folder`, which must not exist yet.
inline WaylandCompositor startSway(const std::filesystem::path& folder, const std::string& config,
                                   const std::filesystem::path& log) {
    namespace fs = std::filesystem;
    WaylandCompositor compositor;
    std::error_code ec;
    if (!fs::create_directory(folder, ec)) return compositor;
    fs::permissions(folder, fs::perms::owner_all, ec);
    const fs::path configFile = folder / "sway.config";
    {
        const int out = ::open(configFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) return compositor;
        const bool written =
            ::write(out, config.data(), config.size()) == static_cast<ssize_t>(config.size());
        ::close(out);
        if (!written) return compositor;
    }
    std::vector<std::string> argv = {"sway", "-c", configFile.string()};
    if (::getuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            ::chown(configFile.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            return compositor;
        argv.insert(argv.begin(), {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                   "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
    }
    compositor.runtimeFolder = folder;
    compositor.pid =
        spawn(argv, log, folder,
              {"XDG_RUNTIME_DIR=" + folder.string(), "WLR_BACKENDS=headless",
               "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "WAYLAND_DISPLAY=", "DISPLAY="});
    // Sway names its socket "wayland-N" in the folder once it listens.
    for (int i = 0; i < 200 && compositor.socket.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("wayland-", 0) == 0 && entry.is_socket(ec))
                compositor.socket = entry.path().string();
        }
        if (::waitpid(compositor.pid, nullptr, WNOHANG) == compositor.pid) {
            compositor.pid = -1;
            break;
        }
    }
    if (compositor.socket.empty()) {
        stop(compositor.pid);
        compositor.pid = -1;
    }
    return compositor;
}

}  // namespace orv::test
