#include "settings/settings_file.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/text_codec.h"
#include "settings/atomic_file.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {

namespace {

// The file's text as UTF-8: empty when missing, std::nullopt when it exists
// but cannot be read (so that a write does not replace what it never saw).
std::optional<std::string> loadText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ec ? std::nullopt : std::optional<std::string>("");
    std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes || isValidUtf8(*bytes)) return bytes;
    return gbkToUtf8(*bytes);
}

std::optional<std::string> readValue(const std::filesystem::path& path, std::string_view section,
                                     std::string_view key) {
    std::optional<std::string> text = loadText(path);
    if (!text) return std::nullopt;
    std::optional<std::string_view> value = findIniValue(*text, section, key);
    if (!value) return std::nullopt;
    return utf8ToGbk(*value).bytes;
}

// Leading blanks, an optional sign and decimal digits; wraps like a 32-bit
// register on overflow, as the platform reader does.
int parseLeadingInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    std::uint32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<int>(negative ? 0u - n : n);
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path, FileWriter writer)
    : path_(std::move(path)), writer_(std::move(writer)) {
    if (!writer_) {
        writer_ = [](const std::filesystem::path& p, std::string_view bytes) {
            return replaceFileAtomically(p, bytes);
        };
    }
}

std::string SettingsFile::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue, std::size_t fieldSize) const {
    std::optional<std::string> value = readValue(path_, section, key);
    return fitField(value ? std::string_view(*value) : defaultValue, fieldSize);
}

int SettingsFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = readValue(path_, section, key);
    if (!value || value->empty()) return defaultValue;
    return parseLeadingInt(*value);
}

bool SettingsFile::writeString(std::string_view section, std::string_view key,
                               std::string_view value) {
    return writeEntries(section, {{std::string(key), std::string(value)}});
}

bool SettingsFile::writeInt(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool SettingsFile::writeEntries(std::string_view section, const std::vector<IniEntry>& gbkEntries) {
    std::vector<IniEntry> entries;
    for (const auto& [key, value] : gbkEntries) {
        if (value.find_first_of("\r\n") != std::string::npos) return false;
        entries.emplace_back(key, gbkToUtf8(value));
    }
    std::optional<std::string> text = loadText(path_);
    if (!text) return false;
    return writer_(path_, setIniValues(*text, section, entries));
}

std::string fitField(std::string_view text, std::size_t fieldSize) {
    const std::size_t limit = fieldSize == 0 ? 0 : fieldSize - 1;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t len = gbk::charLength(text, end);
        if (end + len > limit) break;
        end += len;
    }
    return std::string(text.substr(0, end));
}

}  // namespace orv
