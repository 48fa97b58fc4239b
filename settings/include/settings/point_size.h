// Point sizes of the export fonts as the settings file stores them.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The decimal number at the start of `text` (after blanks, with an optional
// sign); 0 when there is none. The C locale's rules whatever the locale.
float pointSizeFromString(std::string_view text);

// "%.1f" in the C locale: 10.5 gives "10.5", 12 gives "12.0".
std::string pointSizeToString(float size);

}  // namespace orv
