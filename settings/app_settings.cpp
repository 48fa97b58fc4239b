#include "settings/app_settings.h"

#include "settings/colour_string.h"
#include "settings/point_size.h"
#include "settings/settings_keys.h"
#include "settings/stored_hotkey.h"

namespace orv {

namespace {

using settings_key::Key;

struct Reader {
    const SettingsSnapshot& file;

    std::string text(Key key, std::string_view defaultValue, std::size_t size) const {
        return file.readString(key.section, key.name, defaultValue, size);
    }
    int number(Key key, int defaultValue) const {
        return file.readInt(key.section, key.name, defaultValue);
    }
};

// A missing key takes the value a default AppSettings holds, so the defaults
// are written down once, in the struct.
void readDialogSection(const Reader& in, AppSettings& s) {
    namespace k = settings_key;
    const AppSettings d;
    const std::string bk = in.text(k::bkColor, colourToString(d.bkColor), field_size::colour);
    const std::string text = in.text(k::textColor, colourToString(d.textColor), field_size::colour);
    const std::string polyphone =
        in.text(k::duoYinZiColor, colourToString(d.duoYinZiColor), field_size::colour);
    s.imeInputName = in.text(k::imeInputName, d.imeInputName, field_size::imeInputName);
    // The stored line has no line feed; the tip's first line does.
    const std::string_view tip =
        std::string_view(d.duoYinFirstLineTip).substr(0, d.duoYinFirstLineTip.size() - 1);
    s.duoYinFirstLineTip =
        in.text(k::duoYinFirstLineTip, tip, field_size::duoYinFirstLineTip) + "\n";
    s.fontSize = in.number(k::fontSize, d.fontSize);
    // A damaged value would draw both boxes at one pixel.
    if (s.fontSize < kMinFontSize || s.fontSize > kMaxFontSize) s.fontSize = d.fontSize;
    s.splitLine = in.number(k::splitLine, d.splitLine);
    s.type = in.number(k::type, d.type);
    s.wubiVer = in.number(k::wubiVer, d.wubiVer);
    s.douyinTimer = in.number(k::douyinTimer, d.douyinTimer);
    s.shangShengBianDiao = in.number(k::shangShengBianDiao, d.shangShengBianDiao);
    s.yiQiBaBu = in.number(k::yiQiBaBu, d.yiQiBaBu);
    s.showSample = in.number(k::showSample, d.showSample);
    const StoredHotkey stored = storedHotkey(d.hotkey);
    s.hotkey = hotkeyFromStored(in.number(k::acceKey, stored.acceKey),
                                in.number(k::ctrlKey, stored.ctrlKey));
    s.markLeft = in.text(k::markLeft, d.markLeft, field_size::mark);
    s.markRight = in.text(k::markRight, d.markRight, field_size::mark);
    s.markFront = in.text(k::markFront, d.markFront, field_size::sentenceMark);
    s.markEnd = in.text(k::markEnd, d.markEnd, field_size::sentenceMark);
    s.lineWrapOn = 0;
    s.bkColor = colourFromString(bk);
    s.textColor = colourFromString(text);
    s.duoYinZiColor = colourFromString(polyphone);
}

void readExportSection(const Reader& in, ExportOptions& e) {
    namespace k = settings_key;
    const ExportOptions d;
    e.fontNameHz = in.text(k::fontNameHz, d.fontNameHz, field_size::fontName);
    e.fontNamePy = in.text(k::fontNamePy, d.fontNamePy, field_size::fontName);
    // A size or colour no document can hold, or no number at all, is the
    // default's: the same in every export and in the dialog.
    e.fontSizeHz = pointSizeOr(in.text(k::fontSizeHz, "", field_size::pointSize), d.fontSizeHz);
    e.fontSizePy = pointSizeOr(in.text(k::fontSizePy, "", field_size::pointSize), d.fontSizePy);
    e.alignMode = in.number(k::alignMode, d.alignMode);
    e.colorHz = readColourValue(in.text(k::colorHz, "", field_size::number)).value_or(d.colorHz);
    e.colorPy = readColourValue(in.text(k::colorPy, "", field_size::number)).value_or(d.colorPy);
    e.addSpace = in.number(k::addSpace, d.addSpace);
    e.fastExport = in.number(k::fastExport, d.fastExport);
}

}  // namespace

ExportOptions usableExportOptions(ExportOptions options) {
    const ExportOptions d;
    options.fontSizeHz = usablePointSize(options.fontSizeHz, d.fontSizeHz);
    options.fontSizePy = usablePointSize(options.fontSizePy, d.fontSizePy);
    options.colorHz = usableColour(options.colorHz, d.colorHz);
    options.colorPy = usableColour(options.colorPy, d.colorPy);
    return options;
}

std::filesystem::path settingsPath(const std::filesystem::path& startFolder) {
    return startFolder / "dat" / "Orvalis.ini";
}

void readSettings(const SettingsFile& file, AppSettings& settings) {
    // One read of the file for every key.
    const SettingsSnapshot snapshot = file.snapshot();
    const Reader in{snapshot};
    settings.kanaMode = false;
    readDialogSection(in, settings);
    readExportSection(in, settings.exportOptions);
}

AppSettings loadSettings(const std::filesystem::path& startFolder) {
    AppSettings settings;
    settings.startFolder = startFolder;
    readSettings(SettingsFile(settingsPath(startFolder)), settings);
    return settings;
}

}  // namespace orv
