#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace orv {

namespace {

std::atomic<BeforeRenameHook> beforeRename{nullptr};

bool writeAll(int fd, std::string_view bytes, const WriteSome& writeSome) {
    while (!bytes.empty()) {
        ssize_t n = writeSome ? writeSome(fd, bytes.data(), bytes.size())
                              : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // no progress and no reason given
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
// link, the missing name a dangling link points at. Empty (errno ELOOP)
// when the chain does not end.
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
    errno = ELOOP;
    return {};
}

// What the write goes to once the links are followed: the regular file to
// replace (or create), or the file written in place (a device, a FIFO).
struct Destination {
    std::filesystem::path path;
    bool inPlace = false;
};

std::optional<Destination> destinationOf(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::nullopt;
        // Missing, or a dangling link: the file is made where the link points.
        std::filesystem::path end = followLinks(target);
        if (end.empty()) return std::nullopt;
        return Destination{std::move(end), false};
    }
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    // Opened by its own name, a link to a device reaches it as the kernel
    // resolves it (/dev/stdout through /proc), which a path built from the
    // link's text could not.
    if (!S_ISREG(st.st_mode)) return Destination{target, true};
    if (int refusal = outputRefusal(target)) {
        errno = refusal;
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(target, ec);
    return Destination{ec ? target : std::move(real), false};
}

bool writeInPlace(const std::filesystem::path& path, const FillFile& fill) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool ok = fill(fd);
    int why = errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    errno = why;
    return ok;
}

bool replaceRegularFile(const std::filesystem::path& target, const FillFile& fill) {
    const std::filesystem::path folder = target.parent_path();
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, modeFor(target)) == 0 && fill(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        if (BeforeRenameHook hook = beforeRename.load()) hook(temp.c_str());
    }
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int why = errno;
        ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const WriteSome& writeSome) {
    return replaceFileAtomicallyWith(target,
                                     [&](int fd) { return writeAll(fd, bytes, writeSome); });
}

bool writeWhole(int fd, std::string_view bytes) {
    return writeAll(fd, bytes, {});
}

bool replaceFileAtomicallyWith(const std::filesystem::path& target, const FillFile& fill) {
    const std::optional<Destination> to = destinationOf(target);
    if (!to) return false;
    return to->inPlace ? writeInPlace(to->path, fill) : replaceRegularFile(to->path, fill);
}

bool replaceOwnFileAtomically(const std::filesystem::path& target, std::string_view bytes,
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
