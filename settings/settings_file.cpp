#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "codec/text_codec.h"
#include "platform/system/atomic_file.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {

namespace {

// One line of the file, its line end included: as read, and as UTF-8.
struct FileLine {
    std::string bytes;
    std::string utf8;
};

std::vector<FileLine> linesOf(std::string_view utf8) {
    std::vector<FileLine> lines;
    for (std::size_t start = 0; start < utf8.size();) {
        const std::size_t lf = utf8.find('\n', start);
        const std::size_t next = lf == std::string_view::npos ? utf8.size() : lf + 1;
        const std::string line(utf8.substr(start, next - start));
        lines.push_back({line, line});
        start = next;
    }
    return lines;
}

// A line of a file that is valid in no one encoding, in the encoding its own
// bytes read best in: a file another program saved in GBK may have had
// lines added in UTF-8 (by this program), or the other way round.
std::string lineAsUtf8(std::string_view line) {
    std::size_t end = line.size();
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    const std::string_view content = line.substr(0, end);
    const bool gbk =
        chooseEncoding(content, InputEncoding::detect, true).encoding == SourceEncoding::gbk;
    return decodeToUtf8(content, gbk ? InputEncoding::gbk : InputEncoding::utf8) +
           std::string(line.substr(end));
}

// The file's lines: none when missing, std::nullopt when it exists but
// cannot be read (so that a write does not replace what it never saw).
std::optional<std::vector<FileLine>> loadLines(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ec ? std::nullopt : std::optional<std::vector<FileLine>>(std::in_place);
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    if (isValidUtf8(*bytes)) return linesOf(*bytes);
    const SourceEncoding whole = chooseEncoding(*bytes, InputEncoding::detect, true).encoding;
    // UTF-16 has no lines of its own to keep: the whole becomes UTF-8.
    if (whole == SourceEncoding::utf16le || whole == SourceEncoding::utf16be)
        return linesOf(decodeToUtf8(*bytes));
    std::vector<FileLine> lines = linesOf(*bytes);
    for (FileLine& line : lines)
        line.utf8 = lineAsUtf8(line.bytes);
    return lines;
}

std::string joined(const std::vector<FileLine>& lines, std::string FileLine::*part) {
    std::string text;
    for (const FileLine& line : lines)
        text += line.*part;
    return text;
}

// Applies `edit`, made on the lines' UTF-8, to the lines: a changed line is
// written in UTF-8 as a whole, new lines are put in as they are, and every
// other line keeps the bytes it was read with.
void applyEdit(std::vector<FileLine>& lines, const IniEdit& edit) {
    std::size_t start = 0, k = 0;
    while (k < lines.size() && start + lines[k].utf8.size() <= edit.at)
        start += lines[k++].utf8.size();
    const bool newLines =
        edit.length == 0 && edit.with.ends_with('\n') && (k == lines.size() || edit.at == start);
    if (newLines) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k), {edit.with, edit.with});
        return;
    }
    // A value put at the very end of a last line without a line end.
    if (k == lines.size()) start -= lines[--k].utf8.size();
    FileLine& line = lines[k];
    line.utf8.replace(edit.at - start, edit.length, edit.with);
    line.bytes = line.utf8;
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
            return static_cast<bool>(replaceFileAtomically(p, bytes));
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
    const std::optional<std::vector<FileLine>> lines = loadLines(path_);
    return SettingsSnapshot(lines ? joined(*lines, &FileLine::utf8) : std::string());
}

int SettingsFile::readProblem() const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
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
    std::optional<std::vector<FileLine>> lines = loadLines(path_);
    if (!lines) return false;
    for (const auto& [key, value] : entries)
        applyEdit(*lines, iniEdit(joined(*lines, &FileLine::utf8), section, key, value));
    return writer_(path_, joined(*lines, &FileLine::bytes));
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
