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

// Creates or truncates `path` and writes `bytes`; false on any failure.
bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Reads a plain GBK file; on success replaces `target` with its content up to
// the first NUL byte (with room for `room` more bytes) and returns true.
// Otherwise `target` is untouched.
bool readPlainFile(const std::filesystem::path& path, std::string& target, std::size_t room = 0);

}  // namespace orv
