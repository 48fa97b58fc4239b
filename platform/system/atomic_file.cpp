#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace orv {

namespace {

std::atomic<BeforeRenameHook> beforeRename{nullptr};

std::error_code errorOf(int value) {
    return std::error_code(value, std::generic_category());
}

WriteResult writeAll(int fd, std::string_view bytes, const WriteSome& writeSome) {
    while (!bytes.empty()) {
        errno = 0;
        ssize_t n = writeSome ? writeSome(fd, bytes.data(), bytes.size())
                              : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {lastSystemError()};  // EIO: no progress and no reason given
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

mode_t modeFor(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return 0644;
}

// Makes the rename itself survive a crash; a failure here changes nothing
// for the caller, the new file is already in place.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where the chain of links from `path` ends: `path` itself when it is no
// link, the missing name a dangling link points at. Empty when the chain
// does not end.
std::filesystem::path followLinks(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(n));
        path = path.parent_path() / link;  // an absolute link replaces the whole
    }
    return {};
}

// What the write goes to once the links are followed: the regular file to
// replace (or create), or the file written in place (a device, a FIFO);
// else why nothing may be written.
struct Destination {
    std::filesystem::path path;
    bool inPlace = false;
    std::error_code refusal;
};

Destination destinationOf(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return {{}, false, lastSystemError()};
        // Missing, or a dangling link: the file is made where the link points.
        std::filesystem::path end = followLinks(target);
        if (end.empty()) return {{}, false, errorOf(ELOOP)};
        return {std::move(end), false, {}};
    }
    if (S_ISDIR(st.st_mode)) return {{}, false, errorOf(EISDIR)};
    // Opened by its own name, a link to a device reaches it as the kernel
    // resolves it (/dev/stdout through /proc), which a path built from the
    // link's text could not.
    if (!S_ISREG(st.st_mode)) return {target, true, {}};
    if (const int refusal = outputRefusal(target)) return {{}, false, errorOf(refusal)};
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(target, ec);
    return {ec ? target : std::move(real), false, {}};
}

WriteResult writeInPlace(const std::filesystem::path& path, const FillFile& fill) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {lastSystemError()};
    WriteResult written = fill(fd);
    if (::close(fd) != 0 && written) written.error = lastSystemError();
    return written;
}

// The first failure of the steps in `replaceRegularFile`, each taken as
// it happens.
std::error_code firstFailure(std::error_code sofar, bool stepOk) {
    if (sofar || stepOk) return sofar;
    return lastSystemError();
}

WriteResult replaceRegularFile(const std::filesystem::path& target, const FillFile& fill) {
    const std::filesystem::path folder = target.parent_path();
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    errno = 0;
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return {lastSystemError()};
    std::error_code error = firstFailure({}, ::fchmod(fd, modeFor(target)) == 0);
    if (!error) error = fill(fd).error;
    if (!error) error = firstFailure({}, ::fsync(fd) == 0);
    error = firstFailure(error, ::close(fd) == 0);
    if (!error) {
        if (BeforeRenameHook hook = beforeRename.load()) hook(temp.c_str());
        error = firstFailure({}, ::rename(temp.c_str(), target.c_str()) == 0);
    }
    if (error) {
        ::unlink(temp.c_str());
        return {error};
    }
    syncFolder(folder);
    return {};
}

}  // namespace

WriteResult replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                  const WriteSome& writeSome) {
    return replaceFileAtomicallyWith(target,
                                     [&](int fd) { return writeAll(fd, bytes, writeSome); });
}

WriteResult writeWhole(int fd, std::string_view bytes) {
    return writeAll(fd, bytes, {});
}

WriteResult replaceFileAtomicallyWith(const std::filesystem::path& target, const FillFile& fill) {
    const Destination to = destinationOf(target);
    if (to.refusal) return {to.refusal};
    return to.inPlace ? writeInPlace(to.path, fill) : replaceRegularFile(to.path, fill);
}

WriteResult replaceOwnFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                     const WriteSome& writeSome) {
    return replaceRegularFile(target, [&](int fd) { return writeAll(fd, bytes, writeSome); });
}

int outputRefusal(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        return followLinks(target).empty() ? ELOOP : 0;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return 0;
    // access() lets root write anything; a file nobody may write is
    // read-only to root as well, as editors treat it.
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

void setBeforeRenameHookForTests(BeforeRenameHook hook) {
    beforeRename.store(hook);
}

}  // namespace orv
