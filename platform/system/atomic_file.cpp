#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <string>

namespace orv {

namespace {

std::atomic<BeforeRenameHook> beforeRename{nullptr};

bool writeAll(int fd, std::string_view bytes, const WriteSome& writeSome) {
    while (!bytes.empty()) {
        ssize_t n = writeSome ? writeSome(fd, bytes.data(), bytes.size())
                              : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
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

}  // namespace

bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const WriteSome& writeSome) {
    const std::filesystem::path folder = target.parent_path();
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok =
        ::fchmod(fd, modeFor(target)) == 0 && writeAll(fd, bytes, writeSome) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        if (BeforeRenameHook hook = beforeRename.load()) hook(temp.c_str());
    }
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

void setBeforeRenameHookForTests(BeforeRenameHook hook) {
    beforeRename.store(hook);
}

}  // namespace orv
