// Private-profile (INI) text: look-ups and edits on the whole text of a file.
//
// Section and key names compare without regard to ASCII letter case. Only the
// first section of a name counts, and within it the first line of a key, as
// with the platform's profile functions. Lines that are neither section
// headers nor "key=value" (comments, blank lines, lines without "=") are
// never looked at and never changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv {

// The value of `key` in `section`: the text after the first "=", trimmed of
// spaces and TABs, with one pair of matching surrounding quotes (" or ')
// removed. std::nullopt when the section or the key is missing.
std::optional<std::string_view> findIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// Every value of an INI text, read in one pass: look-ups as findIniValue
// gives them, each without going through the text again. Views into `text`,
// which must outlive it.
class IniValues {
  public:
    explicit IniValues(std::string_view text);

    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    // The keys of `section` that a look-up can reach (the first line of
    // each), as written, in the order of the file.
    const std::vector<std::string_view>& keys(std::string_view section) const;

  private:
    struct Section {
        std::unordered_map<std::string, std::string_view> values;  // by folded key
        std::vector<std::string_view> keys;
    };
    std::unordered_map<std::string, Section> sections_;  // by folded name
};

using IniEntry = std::pair<std::string, std::string>;  // key, value

// One change to an INI text: `length` bytes at `at` give way to `with`.
// Either within one line's content (a key's value), or whole lines put in
// at a line's start or at the end of the text (`length` 0); in the second
// case `with` may begin with the line end the text's last line lacked.
struct IniEdit {
    std::size_t at = 0;
    std::size_t length = 0;
    std::string with;
};

// The edit that sets `key` in `section` as setIniValues does for one entry.
IniEdit iniEdit(std::string_view text, std::string_view section, std::string_view key,
                std::string_view value);

// `text` with each key of `entries` set in `section`, in order. An existing
// key keeps its line, up to and including the "=" and the blanks after it;
// a missing key goes after the last non-blank line of the section; a missing
// section is appended at the end. All other lines are kept byte for byte.
// New lines end like the text's first line (LF when the text has none).
// Values that begin or end with blanks, or are wrapped in matching quotes,
// are quoted so that `findIniValue` gives them back unchanged.
// Values must not contain CR or LF.
std::string setIniValues(std::string_view text, std::string_view section,
                         const std::vector<IniEntry>& entries);

}  // namespace orv
