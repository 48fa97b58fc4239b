// The scrambled format of the nine .dat files: the text XORed with one key
// byte, followed by a 4-byte trailer "qor\0" XORed with the base key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "text/file_bytes.h"

namespace orv {

// The key byte derived from the key string; both directions use it.
unsigned char scrambleKey();

// Scrambles `text` and appends the trailer: the bytes of a .dat file.
std::string scrambleText(std::string_view text);

// Unscrambles the bytes of a whole .dat file. std::nullopt when the trailer
// does not decode (a file shorter than the trailer included). The text stops
// at its first NUL byte.
std::optional<std::string> unscrambleText(std::string_view fileBytes);

enum class ScrambledRead {
    ok,
    missing,     // no such file
    unreadable,  // there, but it cannot be opened or read (a folder, no permission)
    truncated,   // shorter than the trailer: cut short
    badTrailer,  // the trailer does not decode: cut short elsewhere, or no table
};

// Reads and unscrambles `path`; on success replaces `target`. Otherwise the
// target is left as it was, and for `unreadable` `error` (when given) holds
// the system's reason.
ScrambledRead readScrambledFile(std::string& target, const std::filesystem::path& path,
                                std::error_code* error = nullptr);

// A damaged file: one that is there and read, but holds no table.
constexpr bool isDamaged(ScrambledRead read) {
    return read == ScrambledRead::truncated || read == ScrambledRead::badTrailer;
}

// Writes `text` to `path` in the scrambled format; false, with the system's
// reason, when the file cannot be created or written.
WriteResult writeScrambledFile(std::string_view text, const std::filesystem::path& path);

}  // namespace orv
