// The numbers of the main dialog's controls and of its menu commands. They
// are the names the rest of the program (and its tests) use for them.
#pragma once

namespace orv {

namespace control {
inline constexpr int inputBox = 1000;
inline constexpr int resultBox = 1001;
inline constexpr int convertButton = 1;
inline constexpr int pasteButton = 1043;
inline constexpr int copyButton = 1040;
inline constexpr int aboutButton = 1041;
inline constexpr int resultLabel = 1042;
inline constexpr int panelToggle = 1069;
inline constexpr int progressBar = 1094;
inline constexpr int splitterBar = 1095;

inline constexpr int optionGroup = 1029;  // 拼音转换输出选项
inline constexpr int toneDigits = 1010;
inline constexpr int toneMarks = 1014;
inline constexpr int hanziOnly = 1011;
inline constexpr int spaces = 1012;
inline constexpr int letterForms = 1015;
inline constexpr int capitalize = 1017;
inline constexpr int lowerCase = 1019;
inline constexpr int allCaps = 1018;
inline constexpr int firstLetter = 1030;
inline constexpr int markPolyphones = 1031;
inline constexpr int layoutReadingOnly = 1023;
inline constexpr int layoutReadingAbove = 1024;
inline constexpr int layoutHanziAbove = 1025;
inline constexpr int layoutHanziLeft = 1026;
inline constexpr int layoutReadingLeft = 1027;

inline constexpr int utilityGroup = 1022;  // 其他实用功能
inline constexpr int screenCapture = 1033;
inline constexpr int traditional = 1013;
inline constexpr int kana = 1028;
inline constexpr int altNotation = 1016;
inline constexpr int clipboardWatch = 1035;
inline constexpr int wubi = 1021;
inline constexpr int bopomofo = 1034;
inline constexpr int segmentation = 1036;

// The option panel: every control numbered from 1010 to 1036.
inline constexpr int panelFirst = 1010;
inline constexpr int panelLast = 1036;
}  // namespace control

// Commands of the context menu (and of the buttons and keys that share them).
namespace command {
inline constexpr int clearBoxes = 32779;
inline constexpr int lineWrap = 32781;
inline constexpr int editReading = 32784;
inline constexpr int saveText = 32777;
inline constexpr int exportWord = 32778;
inline constexpr int exportWps = 32780;
inline constexpr int exportHtml = 32788;
inline constexpr int print = 32790;
inline constexpr int printPreview = 32791;
inline constexpr int textColour = 32771;
inline constexpr int backgroundColour = 32772;
inline constexpr int fontSize = 32774;
inline constexpr int polyphoneColour = 32775;
inline constexpr int hotkey = 32786;
inline constexpr int otherSettings = 32785;
inline constexpr int addPhrases = 32787;
inline constexpr int wubiVersion = 32783;
inline constexpr int replacementRules = 32782;
inline constexpr int reloadDictionaries = 32776;
inline constexpr int about = 32773;
}  // namespace command

}  // namespace orv
