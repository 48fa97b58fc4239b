#include "settings/app_settings.h"

#include "settings/colour_string.h"
#include "settings/point_size.h"
#include "settings/settings_keys.h"

namespace orv {

namespace {

using settings_key::Key;

struct Reader {
    const SettingsFile& file;

    std::string text(Key key, std::string_view defaultValue, std::size_t size) const {
        return file.readString(key.section, key.name, defaultValue, size);
    }
    int number(Key key, int defaultValue) const {
        return file.readInt(key.section, key.name, defaultValue);
    }
};

void readDialogSection(const Reader& in, AppSettings& s) {
    namespace k = settings_key;
    const std::string bk = in.text(k::bkColor, "007777", field_size::colour);
    const std::string text = in.text(k::textColor, "FF77FF", field_size::colour);
    const std::string polyphone = in.text(k::duoYinZiColor, "8000FF", field_size::colour);
    s.imeInputName = in.text(k::imeInputName, "IME Standard", field_size::imeInputName);
    s.duoYinFirstLineTip =
        in.text(k::duoYinFirstLineTip,
                "\xB1\xA3\xB3\xD6\xD4\xAD\xD7\xA2\xD2\xF4\xB2\xBB\xB1\xE4",  // 保持原注音不变
                field_size::duoYinFirstLineTip) +
        "\n";
    s.fontSize = in.number(k::fontSize, 20);
    s.splitLine = in.number(k::splitLine, 30);
    s.type = in.number(k::type, -1);
    s.wubiVer = in.number(k::wubiVer, 1);
    s.douyinTimer = in.number(k::douyinTimer, 5000);
    s.shangShengBianDiao = in.number(k::shangShengBianDiao, 0);
    s.yiQiBaBu = in.number(k::yiQiBaBu, 1);
    s.showSample = in.number(k::showSample, 1);
    s.acceKey = in.number(k::acceKey, 48);
    s.ctrlKey = in.number(k::ctrlKey, 0);
    s.markLeft = in.text(k::markLeft, "(", field_size::mark);
    s.markRight = in.text(k::markRight, ")", field_size::mark);
    s.markFront = in.text(k::markFront, "", field_size::sentenceMark);
    s.markEnd = in.text(k::markEnd, "", field_size::sentenceMark);
    s.lineWrapOn = 0;
    s.bkColor = colourFromString(bk);
    s.textColor = colourFromString(text);
    s.duoYinZiColor = colourFromString(polyphone);
}

void readExportSection(const Reader& in, ExportOptions& e) {
    namespace k = settings_key;
    e.fontNameHz = in.text(k::fontNameHz, "\xCB\xCE\xCC\xE5", field_size::fontName);  // 宋体
    e.fontNamePy = in.text(k::fontNamePy, "\xCB\xCE\xCC\xE5", field_size::fontName);  // 宋体
    e.fontSizeHz = pointSizeFromString(in.text(k::fontSizeHz, "36", field_size::pointSize));
    e.fontSizePy = pointSizeFromString(in.text(k::fontSizePy, "24", field_size::pointSize));
    e.alignMode = in.number(k::alignMode, 0);
    e.colorHz = static_cast<std::uint32_t>(in.number(k::colorHz, 255));
    e.colorPy = static_cast<std::uint32_t>(in.number(k::colorPy, 255));
    e.addSpace = in.number(k::addSpace, 0);
    e.fastExport = in.number(k::fastExport, 1);
}

void readReplaceSection(const Reader& in, AppSettings& s) {
    namespace k = settings_key;
    s.replaceKey = in.number(k::replaceKey, 56);
    s.replaceType = in.number(k::replaceType, 4);
    s.replaceCtrlKey = in.number(k::replaceCtrlKey, 0);
}

}  // namespace

std::filesystem::path settingsPath(const std::filesystem::path& startFolder) {
    return startFolder / "dat" / "Orvalis.ini";
}

void readSettings(const SettingsFile& file, AppSettings& settings) {
    const Reader in{file};
    settings.kanaMode = false;
    readDialogSection(in, settings);
    readExportSection(in, settings.exportOptions);
    readReplaceSection(in, settings);
}

AppSettings loadSettings(const std::filesystem::path& startFolder) {
    AppSettings settings;
    settings.startFolder = startFolder;
    readSettings(SettingsFile(settingsPath(startFolder)), settings);
    return settings;
}

}  // namespace orv
