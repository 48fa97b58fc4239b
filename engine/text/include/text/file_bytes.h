// Whole-file reads and writes: each file is opened, read or written in one
// go and closed again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace orv {

// The file's bytes, or std::nullopt when it cannot be opened or read. The
// text has room for `room` more bytes, so that something can be appended
// without copying the whole. On failure `error` (when given) holds the
// system's reason, taken at the call that failed.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t room = 0,
                                         std::error_code* error = nullptr);

// What a write of a whole file came to: true when every byte reached the
// file, else false with the system's reason in `error`, taken right at the
// call that failed (errno is not to be read afterwards: the cleanup that
// follows a failure may change it).
struct WriteResult {
    std::error_code error;

    explicit operator bool() const noexcept { return !error; }
};

// The system's reason for the call that has just failed; EIO when it gave
// none (a short write without an errno).
std::error_code lastSystemError() noexcept;

// Creates or truncates `path` and writes `bytes`.
WriteResult writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Reads a plain GBK file; on success replaces `target` with its content up to
// the first NUL byte (with room for `room` more bytes) and returns true.
// Otherwise `target` is untouched.
bool readPlainFile(const std::filesystem::path& path, std::string& target, std::size_t room = 0);

}  // namespace orv
