#include "dialogs/colour_commands.h"

#include "core/converter_core.h"
#include "settings/app_settings.h"
#include "settings/settings_writers.h"
#include "widgets/settings_colour.h"

namespace orv {

void runColourCommand(ColourSetting which, SmallDialogHost& host, ConverterCore& core,
                      const DialogServices& services) {
    AppSettings& s = core.settings();
    SettingsFile& file = core.settingsFile();
    const std::uint32_t current = which == ColourSetting::dialogText         ? s.textColor
                                  : which == ColourSetting::dialogBackground ? s.bkColor
                                                                             : s.duoYinZiColor;
    const std::optional<QColor> chosen = services.chooseColour(host.window(), toQColor(current));
    if (!chosen || !chosen->isValid()) return;
    const std::uint32_t colour = fromQColor(*chosen);
    switch (which) {
        case ColourSetting::dialogText:
            writeTextColour(file, s, colour);
            host.applyColours();
            break;
        case ColourSetting::dialogBackground:
            writeBackgroundColour(file, s, colour);
            host.applyColours();
            break;
        case ColourSetting::polyphone:
            writePolyphoneColour(file, s, colour);
            host.convert();
            break;
    }
}

}  // namespace orv
