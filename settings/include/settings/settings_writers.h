// The application's writers: each sets its fields and writes exactly its
// keys to the settings file at once. The fields change even when the file
// cannot be written (the next start then sees the old values); the result
// says whether the file took the change, callers may ignore it.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/app_settings.h"
#include "settings/settings_file.h"

namespace orv {

// Colours go to the file as colour strings ("TextColor", "BKColor",
// "DuoYinZiColor"). Re-applying the dialog colours is the caller's part.
bool writeTextColour(SettingsFile& file, AppSettings& s, std::uint32_t colour);
bool writeBackgroundColour(SettingsFile& file, AppSettings& s, std::uint32_t colour);
bool writePolyphoneColour(SettingsFile& file, AppSettings& s, std::uint32_t colour);

bool writeFontSize(SettingsFile& file, AppSettings& s, int pixels);       // "FontSize"
bool writeSplitLine(SettingsFile& file, AppSettings& s, int columns);     // "SplitLine"
bool writeType(SettingsFile& file, AppSettings& s, int optionWord);       // "Type"
bool writeWubiVersion(SettingsFile& file, AppSettings& s, int version);   // "WubiVer"
bool writeTipTime(SettingsFile& file, AppSettings& s, int milliseconds);  // "DouyinTimer"
bool writeThirdToneSandhi(SettingsFile& file, AppSettings& s, int on);    // "ShangShengBianDiao"
bool writeYiQiBaBu(SettingsFile& file, AppSettings& s, int on);           // "YiQiBaBu"
bool writeShowSample(SettingsFile& file, AppSettings& s, int on);         // "ShowSample"

// "AcceKey" then "CtrlKey", as their virtual-key code and modifier index.
bool writeHotkey(SettingsFile& file, AppSettings& s, const Hotkey& hotkey);

// "MARKLEFT", "MARKRIGHT" and "MARKFRONT", "MARKEND"; texts are GBK and are
// cut to their field sizes.
bool writeSideBySideMarks(SettingsFile& file, AppSettings& s, std::string_view left,
                          std::string_view right);
bool writeSentenceMarks(SettingsFile& file, AppSettings& s, std::string_view front,
                        std::string_view end);

// Section "MSWORD" in one rewrite: "FontName_HZ", "FontName_PY",
// "FontSize_HZ" and "FontSize_PY" ("%.1f"), "AlignMode", "ColorHZ",
// "ColorPY", "AddSpace", "FastExport".
bool writeExportOptions(SettingsFile& file, AppSettings& s, const ExportOptions& options);

}  // namespace orv
