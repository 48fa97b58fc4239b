#include "platform/system/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <thread>

#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    return readFileBytes(path).value_or("<missing>");
}

class OutputFile : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(elsewhere);
        ASSERT_TRUE(writeFileBytes(real, "old"));
    }

    TempDir dir;
    fs::path elsewhere = dir.path() / "elsewhere";
    fs::path real = elsewhere / "real.html";
};

// A link stays a link: the file it leads to is replaced, in its own folder,
// through any number of links, relative or absolute; a dangling link gets
// its file made where it points.
TEST_F(OutputFile, ALinkIsFollowedToTheFileItLeadsTo) {
    const fs::path link = dir.path() / "link.html", chain = dir.path() / "chain.html";
    fs::create_symlink("elsewhere/real.html", link);
    fs::create_symlink(link, chain);
    for (const fs::path& through : {link, chain}) {
        SCOPED_TRACE(through.filename().string());
        ASSERT_TRUE(replaceFileAtomically(through, "new " + through.filename().string()));
        EXPECT_TRUE(fs::is_symlink(through));
        EXPECT_EQ(slurp(real), "new " + through.filename().string());
    }
    // No temporary file was left beside the link or the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);

    const fs::path dangling = dir.path() / "dangling.html";
    fs::create_symlink("elsewhere/made.html", dangling);
    ASSERT_TRUE(replaceFileAtomically(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(slurp(elsewhere / "made.html"), "made");

    // A data file of the user's own: the link gives way to a file, and the
    // file it led to keeps its bytes.
    ASSERT_TRUE(replaceOwnFileAtomically(link, "own"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(slurp(link), "own");
    EXPECT_EQ(slurp(real), "new chain.html");

    const fs::path loop = dir.path() / "loop.html";
    fs::create_symlink("loop.html", loop);
    EXPECT_EQ(replaceFileAtomically(loop, "x").error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(outputRefusal(loop), ELOOP);
}

// A device or a named pipe is written to, never replaced by a file.
TEST_F(OutputFile, DevicesAndPipesAreWrittenDirectly) {
    ASSERT_TRUE(replaceFileAtomically("/dev/null", "page"));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const fs::path nullLink = dir.path() / "null.html";
    fs::create_symlink("/dev/null", nullLink);
    ASSERT_TRUE(replaceFileAtomically(nullLink, "page"));
    EXPECT_TRUE(fs::is_symlink(nullLink));

    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string heard;
    std::thread reader([&] { heard = readFileBytes(fifo).value_or("<unread>"); });
    const bool written = static_cast<bool>(replaceFileAtomically(fifo, "through the pipe"));
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(heard, "through the pipe");
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A writer handed the file writes as it produces: into a new file it may
// seek in (the package writer goes back to each part's header), renamed
// over the old one once it succeeded; when it fails, the old file stays and
// the writer's reason is the one returned.
TEST_F(OutputFile, AWriterFillsANewFileOrLeavesTheOldOne) {
    ASSERT_TRUE(replaceFileAtomicallyWith(real, [](int fd) -> WriteResult {
        const bool ok = writeWhole(fd, "xbc") && ::lseek(fd, 0, SEEK_SET) == 0 &&
                        writeWhole(fd, "a") && ::lseek(fd, 0, SEEK_END) == 3 && writeWhole(fd, "d");
        return ok ? WriteResult{} : WriteResult{lastSystemError()};
    }));
    EXPECT_EQ(readFileBytes(real), "abcd");

    const WriteResult failed = replaceFileAtomicallyWith(real, [](int fd) -> WriteResult {
        (void)writeWhole(fd, "half");
        return {std::make_error_code(std::errc::no_space_on_device)};
    });
    EXPECT_EQ(failed.error, std::errc::no_space_on_device);
    EXPECT_EQ(readFileBytes(real), "abcd");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

// What must not be written is refused with the reason and left alone: a
// folder, and a read-only file. A file without any write permission bit is
// read-only to root as well; one only this user may not write is checked as
// the user (root may write it, so that case needs another user).
TEST_F(OutputFile, FoldersAndReadOnlyFilesAreRefused) {
    EXPECT_EQ(replaceFileAtomically(elsewhere, "x").error, std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(elsewhere));

    ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
    EXPECT_EQ(outputRefusal(real), EACCES);
    EXPECT_EQ(replaceFileAtomically(real, "new").error, std::errc::permission_denied);
    EXPECT_EQ(slurp(real), "old");
    const fs::path link = dir.path() / "link.html";
    fs::create_symlink(real, link);
    EXPECT_EQ(outputRefusal(link), EACCES);
    EXPECT_FALSE(replaceFileAtomically(link, "new"));
    EXPECT_EQ(slurp(real), "old");

    ASSERT_EQ(::chmod(real.c_str(), 0644), 0);
    EXPECT_EQ(outputRefusal(real), 0);
    EXPECT_EQ(outputRefusal(dir.path() / "missing.html"), 0);
    ASSERT_EQ(::chmod(real.c_str(), 0464), 0);  // writable by the group only
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a file its owner may not";
    EXPECT_EQ(outputRefusal(real), EACCES);
}

// Every failing write returns the system's reason for the call that failed,
// whatever the cleanup after it did; nothing is left behind and an old file
// stays as it was.
TEST_F(OutputFile, FailedWritesCarryTheirReason) {
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const WriteSome diskFull = [](int, const char*, std::size_t) {
        errno = ENOSPC;
        return ssize_t{-1};
    };
    const WriteSome noProgress = [](int, const char*, std::size_t) { return ssize_t{0}; };
    const WriteSome halfThenFull = [](int fd, const char* data, std::size_t size) {
        if (size < 4) {
            errno = ENOSPC;
            return ssize_t{-1};
        }
        return ::write(fd, data, size / 2);
    };
    struct Case {
        const char* what;
        fs::path target;
        WriteSome writeSome;
        std::errc reason;
    } cases[] = {
        {"missing folder", dir.path() / "no" / "p.html", {}, std::errc::no_such_file_or_directory},
        {"file as folder", real / "p.html", {}, std::errc::not_a_directory},
        {"read-only folder", dir.path() / "locked" / "p.html", {}, std::errc::permission_denied},
        {"full disk", real, diskFull, std::errc::no_space_on_device},
        {"short write, then full", real, halfThenFull, std::errc::no_space_on_device},
        {"no progress", real, noProgress, std::errc::io_error},
        {"full device", "/dev/full", {}, std::errc::no_space_on_device},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.target.parent_path().filename() == "locked" && ::geteuid() == 0) continue;
        const WriteResult written = replaceFileAtomically(c.target, "new bytes", c.writeSome);
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error, c.reason) << written.error.message();
        EXPECT_EQ(slurp(real), "old");
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
    EXPECT_EQ(writeFileBytes(dir.path() / "no" / "p.txt", "x").error,
              std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace orv
