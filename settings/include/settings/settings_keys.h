// Sections and keys of the settings file, spelled as the file has them.
#pragma once

#include <string_view>

namespace orv::settings_key {

struct Key {
    std::string_view section;
    std::string_view name;
};

inline constexpr std::string_view dialog = "Dialog";
inline constexpr std::string_view msword = "MSWORD";
inline constexpr std::string_view replaceVavaza = "ReplaceVavaza";

inline constexpr Key bkColor{dialog, "BKColor"};
inline constexpr Key textColor{dialog, "TextColor"};
inline constexpr Key duoYinZiColor{dialog, "DuoYinZiColor"};
inline constexpr Key imeInputName{dialog, "IMEInputName"};
inline constexpr Key duoYinFirstLineTip{dialog, "DuoYinFirstLineTip"};
inline constexpr Key fontSize{dialog, "FontSize"};
inline constexpr Key splitLine{dialog, "SplitLine"};
inline constexpr Key type{dialog, "Type"};
inline constexpr Key wubiVer{dialog, "WubiVer"};
inline constexpr Key douyinTimer{dialog, "DouyinTimer"};
inline constexpr Key shangShengBianDiao{dialog, "ShangShengBianDiao"};
inline constexpr Key yiQiBaBu{dialog, "YiQiBaBu"};
inline constexpr Key showSample{dialog, "ShowSample"};
inline constexpr Key acceKey{dialog, "AcceKey"};
inline constexpr Key ctrlKey{dialog, "CtrlKey"};
inline constexpr Key markLeft{dialog, "MARKLEFT"};
inline constexpr Key markRight{dialog, "MARKRIGHT"};
inline constexpr Key markFront{dialog, "MARKFRONT"};
inline constexpr Key markEnd{dialog, "MARKEND"};
inline constexpr Key language{dialog, "Language"};

inline constexpr Key fontNameHz{msword, "FontName_HZ"};
inline constexpr Key fontNamePy{msword, "FontName_PY"};
inline constexpr Key fontSizeHz{msword, "FontSize_HZ"};
inline constexpr Key fontSizePy{msword, "FontSize_PY"};
inline constexpr Key alignMode{msword, "AlignMode"};
inline constexpr Key colorHz{msword, "ColorHZ"};
inline constexpr Key colorPy{msword, "ColorPY"};
inline constexpr Key addSpace{msword, "AddSpace"};
inline constexpr Key fastExport{msword, "FastExport"};

inline constexpr Key needReplace{replaceVavaza, "NeedReplace"};
inline constexpr Key ruleCount{replaceVavaza, "Count"};
// Rule n's find text is "S%d", its replacement "D%d".

}  // namespace orv::settings_key
