// Every persistent setting of the application, read once at start.
//
// From then on these fields are the truth; the file is only written, key by
// key, by the writers of settings_writers.h. Texts are GBK.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/desktop/hotkey.h"
#include "settings/settings_file.h"

namespace orv {

// Field sizes (including the terminating zero of the original buffers)
// that limit the texts read from the file.
namespace field_size {
inline constexpr std::size_t colour = 8;
inline constexpr std::size_t imeInputName = 64;
inline constexpr std::size_t duoYinFirstLineTip = 128;
inline constexpr std::size_t mark = 16;           // MARKLEFT, MARKRIGHT
inline constexpr std::size_t sentenceMark = 128;  // MARKFRONT, MARKEND
inline constexpr std::size_t fontName = 128;
inline constexpr std::size_t pointSize = 64;
inline constexpr std::size_t number = 64;  // an integer read as text (the export colours)
}  // namespace field_size

// Section "MSWORD": fonts, sizes, colours and switches of the exports.
struct ExportOptions {
    std::string fontNameHz = "\xCB\xCE\xCC\xE5";  // 宋体
    std::string fontNamePy = "\xCB\xCE\xCC\xE5";  // 宋体
    float fontSizeHz = 36;
    float fontSizePy = 24;
    int alignMode = 0;
    std::uint32_t colorHz = 255;
    std::uint32_t colorPy = 255;
    int addSpace = 0;
    int fastExport = 1;
};

// `options` with every size and colour that no document can hold (see
// point_size.h, colour_string.h) replaced by the default's: what every export
// writes, whoever filled the options.
ExportOptions usableExportOptions(ExportOptions options);

// The font sizes the boxes can be drawn at ("FontSize", in pixels); a stored
// value outside them gives the default.
inline constexpr int kMinFontSize = 8;
inline constexpr int kMaxFontSize = 100;

struct AppSettings {
    // The current directory at start; the settings file and every data file
    // are found under it, not under the program's folder.
    std::filesystem::path startFolder;
    bool kanaMode = false;  // check box "日语注音", not stored
    int lineWrapOn = 0;     // simulated line wrap, not stored

    // Section "Dialog".
    std::uint32_t bkColor = 0x777700;        // "007777"
    std::uint32_t textColor = 0xFF77FF;      // "FF77FF"
    std::uint32_t duoYinZiColor = 0xFF0080;  // "8000FF"
    std::string imeInputName = "IME Standard";
    // First line of the polyphone tip, line feed included.
    std::string duoYinFirstLineTip =
        "\xB1\xA3\xB3\xD6\xD4\xAD\xD7\xA2\xD2\xF4\xB2\xBB\xB1\xE4\n";  // 保持原注音不变
    int fontSize = 20;  // pixels, kMinFontSize to kMaxFontSize
    int splitLine = 30;
    int type = -1;    // the saved option word; -1: never saved
    int wubiVer = 1;  // 1: Wubi-86, else Wubi-98
    int douyinTimer = 5000;
    int shangShengBianDiao = 0;
    int yiQiBaBu = 1;
    int showSample = 1;
    Hotkey hotkey;  // "AcceKey" and "CtrlKey": Ctrl+0
    std::string markLeft = "(";
    std::string markRight = ")";
    std::string markFront;
    std::string markEnd;

    ExportOptions exportOptions;  // section "MSWORD"
};

// startFolder + "/dat/Orvalis.ini".
std::filesystem::path settingsPath(const std::filesystem::path& startFolder);

// Reads every key from `file` in the start-up order (missing ones take the
// defaults above) and clears kanaMode and lineWrapOn; startFolder is left
// to the caller.
void readSettings(const SettingsFile& file, AppSettings& settings);

// The start-up read: the settings of `startFolder`'s settings file.
AppSettings loadSettings(const std::filesystem::path& startFolder);

}  // namespace orv
