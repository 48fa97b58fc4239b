// A file writer put to the test where writing goes wrong half-way: in a
// child process of its own, the disk fills up in the middle of the new
// bytes, the process is killed there, the folder may not be written, the
// folder is a file, or the process ends right before the new file is renamed
// over the old one. The old file must stay whole and the writer must say it
// failed (or not come back at all, where the process ends).
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/atomic_file.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv::test {

enum class Injection {
    none,               // the control: the writer succeeds
    fullDisk,           // writes fail with EFBIG after a few bytes
    killedMidWrite,     // the process is killed by the same limit
    readOnlyFolder,     // the folder's permissions forbid writing
    folderIsAFile,      // the target's folder is a plain file
    crashBeforeRename,  // all written and synced, the process ends before the rename
};

struct InjectionCase {
    const char* name;
    Injection injection;
};

inline constexpr InjectionCase kInjections[] = {
    {"no failure", Injection::none},
    {"disk full half-way", Injection::fullDisk},
    {"killed half-way", Injection::killedMidWrite},
    {"read-only folder", Injection::readOnlyFolder},
    {"folder is a file", Injection::folderIsAFile},
    {"crash before the rename", Injection::crashBeforeRename},
};

// How the child ended: the writer's answer, or a crash.
enum class ChildEnd { wrote, refused, crashed, cannotInject };

// Writes `write(target)` in a child process under `injection`; the file
// limit of a full disk is `limit` bytes (less than the new file's size).
inline ChildEnd writeInChild(Injection injection, const std::filesystem::path& target, rlim_t limit,
                             const std::function<bool(const std::filesystem::path&)>& write) {
    constexpr int kWrote = 10, kRefused = 11, kHookRan = 12, kCannotInject = 13;
    const pid_t child = ::fork();
    if (child == 0) {
        if (injection == Injection::fullDisk || injection == Injection::killedMidWrite) {
            // With SIGXFSZ ignored a write past the limit fails with EFBIG,
            // as on a full disk; otherwise the signal ends the process.
            std::signal(SIGXFSZ, injection == Injection::fullDisk ? SIG_IGN : SIG_DFL);
            const rlimit fsize{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) ::_exit(kCannotInject);
        }
        // Root writes into any folder: the child gives up root first.
        if (injection == Injection::readOnlyFolder && ::geteuid() == 0 &&
            (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kCannotInject);
        if (injection == Injection::crashBeforeRename)
            setBeforeRenameHookForTests([](const char*) { ::_exit(kHookRan); });
        ::_exit(write(target) ? kWrote : kRefused);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return ChildEnd::crashed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWrote) return ChildEnd::wrote;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) return ChildEnd::refused;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotInject) return ChildEnd::cannotInject;
    if (injection == Injection::crashBeforeRename) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kHookRan)
            << "the writer did not reach the rename through the shared helper";
    }
    if (injection == Injection::killedMidWrite) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    }
    return ChildEnd::crashed;
}

inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Puts one writer through every injection: `old` is in place first, and the
// writer is to replace it by a file of more than a few bytes, which the
// control row hands to `checkNew`; every other row must find `old`, whole.
// `fileName` names the target in its folder.
inline void expectOldFileSurvivesEveryFailure(
    const std::string& fileName, const std::string& old,
    const std::function<bool(const std::filesystem::path&)>& write,
    const std::function<void(const std::filesystem::path&)>& checkNew) {
    for (const InjectionCase& c : kInjections) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        // Wide enough to enter for the child that gives up root.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        std::filesystem::path folder = dir.path() / "folder";
        std::filesystem::path target = folder / fileName;
        std::filesystem::path kept = target;  // the file holding `old`
        std::filesystem::create_directory(folder);
        if (c.injection == Injection::folderIsAFile) {
            kept = folder / "a-file";
            target = kept / fileName;
        }
        ASSERT_TRUE(writeFileBytes(kept, old));
        ASSERT_EQ(::chmod(kept.c_str(), 0644), 0);
        if (c.injection == Injection::readOnlyFolder) {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }

        const ChildEnd end = writeInChild(c.injection, target, 32, write);
        ::chmod(folder.c_str(), 0755);

        if (end == ChildEnd::cannotInject) {
            // A root without the right to give it up (a container without
            // CAP_SETUID): nothing else makes a folder read-only to it.
            std::printf("[  SKIPPED ] %s: this process cannot give up root\n", c.name);
            continue;
        }
        if (c.injection == Injection::none) {
            EXPECT_EQ(end, ChildEnd::wrote);
            ASSERT_GT(std::filesystem::file_size(target), 64u);
            checkNew(target);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{fileName});
            continue;
        }
        const bool crash =
            c.injection == Injection::killedMidWrite || c.injection == Injection::crashBeforeRename;
        EXPECT_EQ(end, crash ? ChildEnd::crashed : ChildEnd::refused);
        EXPECT_EQ(readFileBytes(kept), old);
        // A writer that failed cleans up behind it; after a crash a
        // temporary file may stay, but beside the old file, not over it.
        const std::vector<std::string> names = namesIn(folder);
        if (!crash) {
            EXPECT_EQ(names, std::vector<std::string>{kept.filename().string()});
        }
        EXPECT_LE(names.size(), 2u);
    }
}

}  // namespace orv::test
