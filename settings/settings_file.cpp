#include "settings/settings_file.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "codec/text_codec.h"
#include "platform/system/atomic_file.h"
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
    return decodeToUtf8(*bytes);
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

SettingsSnapshot::SettingsSnapshot(std::string text)
    : text_(std::make_unique<const std::string>(std::move(text))), values_(*text_) {}

std::string SettingsSnapshot::readString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue,
                                         std::size_t fieldSize) const {
    const std::optional<std::string_view> value = values_.find(section, key);
    if (!value) return fitField(defaultValue, fieldSize);
    return fitField(utf8ToLastingGbk(*value), fieldSize);
}

int SettingsSnapshot::readInt(std::string_view section, std::string_view key,
                              int defaultValue) const {
    const std::optional<std::string_view> value = values_.find(section, key);
    if (!value || value->empty()) return defaultValue;
    return parseLeadingInt(*value);
}

const std::vector<std::string_view>& SettingsSnapshot::keys(std::string_view section) const {
    return values_.keys(section);
}

SettingsSnapshot SettingsFile::snapshot() const {
    return SettingsSnapshot(loadText(path_).value_or(std::string()));
}

std::string SettingsFile::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue, std::size_t fieldSize) const {
    return snapshot().readString(section, key, defaultValue, fieldSize);
}

int SettingsFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    return snapshot().readInt(section, key, defaultValue);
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
