// The engine's switches as the settings and the dialog's state set them.
#pragma once

#include "conversion/converter.h"
#include "settings/app_settings.h"
#include "settings/replacement_rules.h"

namespace orv {

// Sets every switch that comes from the settings: the side-by-side marks,
// the sandhi switches, the replacement rules, line wrap and its width
// ("SplitLine"), and the Wubi version ("WubiVer": 1 gives Wubi-86, any other
// value Wubi-98) when `wubiCodesOn` (the Wubi check box) is set, else 0 for
// readings. `altNotation` belongs to the dialog and is left as it is.
void fillEngineSwitches(EngineSwitches& switches, const AppSettings& settings,
                        const ReplacementSettings& replacement, bool wubiCodesOn);

}  // namespace orv
