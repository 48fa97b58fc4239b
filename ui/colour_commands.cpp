#include "colour_commands.h"

#include "core/converter_core.h"
#include "platform/capture_library.h"
#include "settings/app_settings.h"
#include "settings/settings_writers.h"

namespace orv {

namespace {

// A running floating reading window takes the new dialog colour at once.
void passToCapture(SmallDialogHost& host, ColourSetting which, std::uint32_t colour) {
    CaptureLibrary* library = host.captureLibrary();
    if (!library || !library->IsGetWord()) return;
    if (which == ColourSetting::dialogText)
        library->SetColor_Text(colour);
    else
        library->SetColor_Back(colour);
}

}  // namespace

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
            passToCapture(host, which, colour);
            break;
        case ColourSetting::dialogBackground:
            writeBackgroundColour(file, s, colour);
            host.applyColours();
            passToCapture(host, which, colour);
            break;
        case ColourSetting::polyphone:
            writePolyphoneColour(file, s, colour);
            host.convert();
            break;
    }
}

}  // namespace orv
