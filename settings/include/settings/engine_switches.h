// The engine's switches as the settings and the dialog's state set them.
#pragma once

#include "conversion/converter.h"
#include "settings/app_settings.h"
#include "settings/replacement_rules.h"

namespace orv {

// Sets every switch that comes from the settings: the side-by-side marks,
// the sandhi switches, the replacement rules, line wrap and its width
// ("SplitLine"). The notation is the dialog's (see notationOf) and is
// left as it is.
void fillEngineSwitches(EngineSwitches& switches, const AppSettings& settings,
                        const ReplacementSettings& replacement);

}  // namespace orv
