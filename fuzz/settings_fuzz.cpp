// Whatever a settings file holds, in whatever encoding: reading it never goes
// outside its bytes, the one-pass reader answers as the line-by-line look-up
// does, and a key set in it is found again with its value, every other key
// keeping its own. Read from a file, the snapshot answers as the file's
// own readers do, values are cut to their field without splitting a
// character, and the whole program's settings and replacement rules read
// from it whatever it holds.
//
// The input is the file's bytes, then, after a NUL, a section name, a key and
// a value separated by NULs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/text_codec.h"
#include "settings/app_settings.h"
#include "settings/colour_string.h"
#include "settings/ini_text.h"
#include "settings/point_size.h"
#include "settings/replacement_rules.h"
#include "settings/settings_file.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace {

std::vector<std::string_view> splitAtNul(std::string_view bytes) {
    std::vector<std::string_view> parts;
    for (std::size_t nul; (nul = bytes.find('\0')) != std::string_view::npos;) {
        parts.push_back(bytes.substr(0, nul));
        bytes.remove_prefix(nul + 1);
    }
    parts.push_back(bytes);
    return parts;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A name the file can hold as written: one line, no blanks around it, and
// nothing that would make its line another kind of line.
bool isName(std::string_view name, std::string_view forbidden) {
    if (name.empty() || isBlank(name.front()) || isBlank(name.back())) return false;
    if (name.front() == ';' || name.front() == '#' || name.front() == '[') return false;
    if (name.starts_with("\xEF\xBB\xBF")) return false;
    return name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts =
        splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = orv::decodeToUtf8(parts[0]);
    const std::string_view section = parts.size() > 1 ? parts[1] : "Dialog";
    const std::string_view key = parts.size() > 2 ? parts[2] : "MARKLEFT";
    const std::string_view value = parts.size() > 3 ? parts[3] : "(";

    const orv::IniValues values(text);
    if (values.find(section, key) != orv::findIniValue(text, section, key)) __builtin_trap();
    for (std::string_view other : values.keys(section))
        if (values.find(section, other) != orv::findIniValue(text, section, other))
            __builtin_trap();

    // The file as the program reads it.
    static const orv::TempDir dir;
    const std::filesystem::path path = dir.path() / "settings.ini";
    orv::writeFileBytes(path, parts[0]);
    const orv::SettingsFile file(path);
    const orv::SettingsSnapshot snapshot = file.snapshot();
    const std::size_t fieldSize = value.size() % 40;
    const std::string read = file.readString(section, key, value, fieldSize);
    if (read != snapshot.readString(section, key, value, fieldSize)) __builtin_trap();
    if (read.size() + 1 > std::max<std::size_t>(fieldSize, 1)) __builtin_trap();
    if (file.readInt(section, key, 7) != snapshot.readInt(section, key, 7)) __builtin_trap();
    orv::AppSettings settings;
    orv::readSettings(file, settings);
    // Whatever the file holds, the exports get sizes and colours a document can hold.
    const orv::ExportOptions& e = settings.exportOptions;
    const orv::ExportOptions usable = orv::usableExportOptions(e);
    if (usable.fontSizeHz != e.fontSizeHz || usable.fontSizePy != e.fontSizePy ||
        usable.colorHz != e.colorHz || usable.colorPy != e.colorPy)
        __builtin_trap();
    (void)orv::loadReplacementRules(file);
    (void)orv::colourFromString(value);
    (void)orv::readPointSize(value);
    (void)orv::readColourValue(value);

    if (!isName(section, "]\r\n") || !isName(key, "=\r\n") ||
        value.find_first_of("\r\n") != std::string_view::npos)
        return 0;
    const std::string written =
        orv::setIniValues(text, section, {{std::string(key), std::string(value)}});
    const orv::IniValues after(written);
    if (after.find(section, key) != value) __builtin_trap();
    for (std::string_view other : values.keys(section)) {
        // The same key in other letter case, as the reader compares them.
        if (orv::IniValues("[s]\n" + std::string(other) + "=\n").find("s", key)) continue;
        if (after.find(section, other) != values.find(section, other)) __builtin_trap();
    }
    return 0;
}
