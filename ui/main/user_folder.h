// The start folder of the installed program.
//
// The program reads its dictionaries and writes its settings under the
// current directory. Started from the desktop entry (with --user-folder) it
// works in a folder of the user's own instead, whose dat/ is seeded from
// the installed dictionaries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orv {

// $XDG_DATA_HOME/orvalis, or ~/.local/share/orvalis when XDG_DATA_HOME is
// unset or not absolute; empty when neither can be found.
std::filesystem::path defaultUserFolder();

// Makes `folder`/dat and copies into it every file of `installedDat` that it
// does not hold yet; a file the user has (changed or not) is never
// overwritten. False, with `error` set, when the folder cannot be made;
// files that cannot be copied are skipped (the program reports what it
// then lacks when it loads).
bool seedUserFolder(const std::filesystem::path& folder, const std::filesystem::path& installedDat,
                    std::string& error);

}  // namespace orv
