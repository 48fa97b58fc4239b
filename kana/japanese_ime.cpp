#include "kana/japanese_ime.h"

#include "text/gbk.h"

namespace orv::kana {

namespace {
constexpr std::size_t kLayoutsLooked = 20;
}

std::optional<JapaneseIme> findJapaneseIme(InputMethodLayer& ime, std::string_view imeInputName) {
    JapaneseIme found;
    found.startLayout = ime.activeLayout();
    for (const LayoutId layout : ime.installedLayouts(kLayoutsLooked)) {
        const std::string description = ime.description(layout);
        if (description.empty() || !gbk::contains(description, imeInputName)) continue;
        // A layout whose conversions cannot run is no use to kana mode.
        if (!ime.openContext()) return std::nullopt;
        found.layout = layout;
        return found;
    }
    return std::nullopt;
}

}  // namespace orv::kana
