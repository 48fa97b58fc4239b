// The settings file: private-profile reads and writes on one INI file.
//
// There is no cache: every call reads the file anew, every write rewrites it
// at once (atomically, see atomic_file.h). Values cross this class as GBK,
// the engine's text; the file holds UTF-8. A file saved as GBK by another
// program (anything that is not valid UTF-8) is read as well, and becomes
// UTF-8 at the next write with all its lines kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_text.h"

namespace orv {

// Puts `bytes` in place of the file at `path`; false when nothing changed.
using FileWriter = std::function<bool(const std::filesystem::path& path, std::string_view bytes)>;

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
