#include "settings/engine_switches.h"

namespace orv {

void fillEngineSwitches(EngineSwitches& switches, const AppSettings& settings,
                        const ReplacementSettings& replacement) {
    switches.markLeft = settings.markLeft;
    switches.markRight = settings.markRight;
    switches.thirdToneSandhi = settings.shangShengBianDiao != 0;
    switches.yiQiBaBu = settings.yiQiBaBu != 0;
    switches.replacementOn = replacement.replacementOn;
    switches.replacementRules = replacement.rules;
    switches.lineWrapOn = settings.lineWrapOn != 0;
    switches.wrapWidth = settings.splitLine;
}

}  // namespace orv
