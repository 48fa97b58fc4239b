#include "main/user_folder.h"

#include <cstdlib>
#include <system_error>

namespace orv {

namespace fs = std::filesystem;

fs::path defaultUserFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "orvalis";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "orvalis";
    return {};
}

bool seedUserFolder(const fs::path& folder, const fs::path& installedDat, std::string& error) {
    std::error_code ec;
    const fs::path dat = folder / "dat";
    fs::create_directories(dat, ec);
    if (ec || !fs::is_directory(dat, ec)) {
        error = "cannot make " + dat.string() + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    for (fs::directory_iterator it(installedDat, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path target = dat / it->path().filename();
        std::error_code copyError;
        // The user's file stays, whatever it holds. A copy is made under
        // another name and renamed, so that an interrupted copy is never
        // taken for the user's file at the next start.
        if (fs::exists(target, copyError) || copyError) continue;
        fs::path part = target;
        part += ".part";
        if (fs::copy_file(it->path(), part, fs::copy_options::overwrite_existing, copyError))
            fs::rename(part, target, copyError);
        if (copyError) fs::remove(part, copyError);
    }
    return true;
}

}  // namespace orv
