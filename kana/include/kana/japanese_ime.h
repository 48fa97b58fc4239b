// The Japanese input method, found once at start-up among the installed
// keyboard layouts.
#pragma once

#include <optional>
#include <string_view>

#include "kana/input_method.h"

namespace orv::kana {

struct JapaneseIme {
    LayoutId layout = 0;       // the Japanese input method's layout
    LayoutId startLayout = 0;  // active at start-up, made active again after each conversion
};

// Looks at up to 20 installed layouts in the system's order; the first whose
// description is non-empty and contains `imeInputName` (GBK, the setting
// "IMEInputName") is the Japanese one, and its input context is taken.
// std::nullopt when none matches or no context can be had.
std::optional<JapaneseIme> findJapaneseIme(InputMethodLayer& ime, std::string_view imeInputName);

}  // namespace orv::kana
