// GBK bytes of the characters the engine tests build their small dictionaries
// from, so each test reads as text rather than escapes.
#pragma once

#include <string>

namespace orv::hz {

inline const std::string zhong = "\xD6\xD0";  // 中
inline const std::string wen = "\xCE\xC4";    // 文
inline const std::string yin = "\xD2\xF8";    // 银
inline const std::string hang = "\xD0\xD0";   // 行
inline const std::string jia = "\xBC\xD2";    // 家
inline const std::string huang = "\xBB\xC6";  // 黄
inline const std::string ge = "\xB8\xF6";     // 个
inline const std::string yi = "\xD2\xBB";     // 一
inline const std::string qi = "\xC6\xDF";     // 七
inline const std::string ba = "\xB0\xCB";     // 八
inline const std::string bu = "\xB2\xBB";     // 不
inline const std::string hao = "\xBA\xC3";    // 好
inline const std::string de = "\xB5\xC4";     // 的
inline const std::string kan = "\xBF\xB4";    // 看
inline const std::string chang = "\xB3\xA4";  // 长
inline const std::string da = "\xB4\xF3";     // 大
inline const std::string zhang = "\xD5\xC5";  // 张
inline const std::string shuo = "\xCB\xB5";   // 说
inline const std::string shuoT = "\xD5\x66";  // 說 (second byte is 'f')

inline const std::string ideographicSpace = "\xA1\xA1";  // "　"

}  // namespace orv::hz
