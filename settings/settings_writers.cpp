#include "settings/settings_writers.h"

#include <string>

#include "settings/colour_string.h"
#include "settings/point_size.h"
#include "settings/settings_keys.h"
#include "settings/stored_hotkey.h"

namespace orv {

namespace {

using settings_key::Key;

bool writeNumber(SettingsFile& file, Key key, int& field, int value) {
    field = value;
    return file.writeInt(key.section, key.name, value);
}

bool writeColour(SettingsFile& file, Key key, std::uint32_t& field, std::uint32_t colour) {
    field = colour;
    return file.writeString(key.section, key.name, colourToString(colour));
}

// Both keys go to the file in one rewrite, so it never holds half a pair.
bool writeTextPair(SettingsFile& file, Key first, Key second, std::string& firstField,
                   std::string& secondField, std::string_view firstValue,
                   std::string_view secondValue, std::size_t fieldSize) {
    firstField = fitField(firstValue, fieldSize);
    secondField = fitField(secondValue, fieldSize);
    return file.writeEntries(first.section, {{std::string(first.name), firstField},
                                             {std::string(second.name), secondField}});
}

}  // namespace

bool writeTextColour(SettingsFile& file, AppSettings& s, std::uint32_t colour) {
    return writeColour(file, settings_key::textColor, s.textColor, colour);
}

bool writeBackgroundColour(SettingsFile& file, AppSettings& s, std::uint32_t colour) {
    return writeColour(file, settings_key::bkColor, s.bkColor, colour);
}

bool writePolyphoneColour(SettingsFile& file, AppSettings& s, std::uint32_t colour) {
    return writeColour(file, settings_key::duoYinZiColor, s.duoYinZiColor, colour);
}

bool writeFontSize(SettingsFile& file, AppSettings& s, int pixels) {
    return writeNumber(file, settings_key::fontSize, s.fontSize, pixels);
}

bool writeSplitLine(SettingsFile& file, AppSettings& s, int columns) {
    return writeNumber(file, settings_key::splitLine, s.splitLine, columns);
}

bool writeType(SettingsFile& file, AppSettings& s, int optionWord) {
    return writeNumber(file, settings_key::type, s.type, optionWord);
}

bool writeWubiVersion(SettingsFile& file, AppSettings& s, int version) {
    return writeNumber(file, settings_key::wubiVer, s.wubiVer, version);
}

bool writeTipTime(SettingsFile& file, AppSettings& s, int milliseconds) {
    return writeNumber(file, settings_key::douyinTimer, s.douyinTimer, milliseconds);
}

bool writeThirdToneSandhi(SettingsFile& file, AppSettings& s, int on) {
    return writeNumber(file, settings_key::shangShengBianDiao, s.shangShengBianDiao, on);
}

bool writeYiQiBaBu(SettingsFile& file, AppSettings& s, int on) {
    return writeNumber(file, settings_key::yiQiBaBu, s.yiQiBaBu, on);
}

bool writeShowSample(SettingsFile& file, AppSettings& s, int on) {
    return writeNumber(file, settings_key::showSample, s.showSample, on);
}

bool writeHotkey(SettingsFile& file, AppSettings& s, const Hotkey& hotkey) {
    s.hotkey = hotkey;
    const StoredHotkey stored = storedHotkey(hotkey);
    return file.writeEntries(
        settings_key::dialog,
        {{std::string(settings_key::acceKey.name), std::to_string(stored.acceKey)},
         {std::string(settings_key::ctrlKey.name), std::to_string(stored.ctrlKey)}});
}

bool writeSideBySideMarks(SettingsFile& file, AppSettings& s, std::string_view left,
                          std::string_view right) {
    return writeTextPair(file, settings_key::markLeft, settings_key::markRight, s.markLeft,
                         s.markRight, left, right, field_size::mark);
}

bool writeSentenceMarks(SettingsFile& file, AppSettings& s, std::string_view front,
                        std::string_view end) {
    return writeTextPair(file, settings_key::markFront, settings_key::markEnd, s.markFront,
                         s.markEnd, front, end, field_size::sentenceMark);
}

bool writeExportOptions(SettingsFile& file, AppSettings& s, const ExportOptions& options) {
    namespace k = settings_key;
    ExportOptions& e = s.exportOptions;
    e = options;
    e.fontNameHz = fitField(e.fontNameHz, field_size::fontName);
    e.fontNamePy = fitField(e.fontNamePy, field_size::fontName);
    auto entry = [](Key key, std::string value) { return IniEntry(key.name, std::move(value)); };
    return file.writeEntries(
        k::msword, {entry(k::fontNameHz, e.fontNameHz), entry(k::fontNamePy, e.fontNamePy),
                    entry(k::fontSizeHz, pointSizeToString(e.fontSizeHz)),
                    entry(k::fontSizePy, pointSizeToString(e.fontSizePy)),
                    entry(k::alignMode, std::to_string(e.alignMode)),
                    entry(k::colorHz, std::to_string(static_cast<int>(e.colorHz))),
                    entry(k::colorPy, std::to_string(static_cast<int>(e.colorPy))),
                    entry(k::addSpace, std::to_string(e.addSpace)),
                    entry(k::fastExport, std::to_string(e.fastExport))});
}

}  // namespace orv
