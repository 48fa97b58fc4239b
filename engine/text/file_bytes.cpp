#include "text/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace orv {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t room,
                                         std::error_code* error) {
    auto failed = [error] {
        if (error) *error = lastSystemError();
        return std::nullopt;
    };
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return failed();
    std::string bytes;
    // Read into a text of the file's size: one grown by doubling would copy
    // itself again and again and hold up to twice the file at the end. The
    // loop still reads to the end of a file that grows meanwhile.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size < bytes.max_size() - room) bytes.reserve(static_cast<std::size_t>(size) + room);
    char buf[1 << 16];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        bytes.append(buf, got);
    if (std::ferror(f.get())) return failed();
    return bytes;
}

std::error_code lastSystemError() noexcept {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

WriteResult writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    errno = 0;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return {lastSystemError()};
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return {lastSystemError()};
    if (std::fclose(f.release()) != 0) return {lastSystemError()};
    return {};
}

bool readPlainFile(const std::filesystem::path& path, std::string& target, std::size_t room) {
    std::optional<std::string> bytes = readFileBytes(path, room);
    if (!bytes) return false;
    std::size_t nul = bytes->find('\0');
    if (nul != std::string::npos) bytes->resize(nul);
    target = std::move(*bytes);
    return true;
}

}  // namespace orv
