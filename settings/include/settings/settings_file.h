// The settings file: private-profile reads and writes on one INI file.
//
// There is no cache: every call reads the file anew (a snapshot reads it
// once for many keys), every write rewrites it at once (atomically, see
// atomic_file.h). Values cross this class as GBK, the engine's text, their
// characters outside GBK as lasting placeholders (utf8ToLastingGbk), so they
// reach the result and come back to the file unchanged; the lines this
// program writes are UTF-8. A file saved as GBK by another program is read
// as well: a file that is no valid UTF-8 is read line by line, each line in
// the encoding its own bytes read best in (a GBK line among UTF-8 ones, or
// the other way round), and a write changes only the lines of the keys it
// sets; every other line keeps its bytes. A UTF-16 file becomes UTF-8 at
// the next write, with all its lines.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_text.h"

namespace orv {

// Puts `bytes` in place of the file at `path`; false when nothing changed.
using FileWriter = std::function<bool(const std::filesystem::path& path, std::string_view bytes)>;

// The file as it was when taken, read in one pass: the readers give what
// SettingsFile's readers gave at that moment, without reading it again.
class SettingsSnapshot {
  public:
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t fieldSize) const;
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The keys of `section` a reader can reach, as written, in file order.
    const std::vector<std::string_view>& keys(std::string_view section) const;

  private:
    friend class SettingsFile;
    explicit SettingsSnapshot(std::string text);

    std::unique_ptr<const std::string> text_;  // UTF-8; values_ looks into it
    IniValues values_;
};

class SettingsFile {
  public:
    // `writer` defaults to replaceFileAtomically.
    explicit SettingsFile(std::filesystem::path path = {}, FileWriter writer = {});

    void setPath(std::filesystem::path path) { path_ = std::move(path); }
    const std::filesystem::path& path() const { return path_; }

    // The value, or `defaultValue` when the file, section or key is missing;
    // either is cut to at most `fieldSize` - 1 bytes, never inside a
    // two-byte character.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t fieldSize) const;

    // The value's leading decimal digits, after blanks and an optional sign;
    // 0 when it does not start with a number; `defaultValue` when the file,
    // section or key is missing or the value is empty.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;

    // The file read once, for reading many keys (empty when it is missing
    // or cannot be read).
    SettingsSnapshot snapshot() const;

    // Why the file, which exists, cannot be read, as an errno value (EISDIR
    // for a folder); 0 when it can be read or is missing. The readers then
    // give the defaults and the writers never replace it.
    int readProblem() const;

    // Set one key, or several keys of one section in a single rewrite.
    // False when the file could not be read or written (the old file is then
    // untouched) or a value holds a line break.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool writeEntries(std::string_view section, const std::vector<IniEntry>& gbkEntries);

  private:
    std::filesystem::path path_;
    FileWriter writer_;
};

// Cuts GBK `text` to at most `fieldSize` - 1 bytes without splitting a
// two-byte character (a field of size 0 or 1 holds nothing).
std::string fitField(std::string_view text, std::size_t fieldSize);

}  // namespace orv
