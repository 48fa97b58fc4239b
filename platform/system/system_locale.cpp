#include "platform/system/system_locale.h"

#include <cstdlib>
#include <string_view>

namespace orv {

bool isBig5System() {
    // The first of these that is set names the locale for character types,
    // as setlocale() would take it.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale = value;
        return locale.starts_with("zh_TW") || locale.starts_with("zh_HK") ||
               locale.starts_with("zh_MO");
    }
    return false;
}

}  // namespace orv
