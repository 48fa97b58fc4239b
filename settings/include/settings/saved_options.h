// The option word saved as "Type" when the program closes, turned back into
// the options the dialog starts with.
#pragma once

#include <cstdint>

namespace orv {

// -1 (never saved) gives the first-run options: first letter upper case,
// traditional characters, spaces, and, unless `isBig5System`, tone marks and
// the ɑ ɡ ü letters; layout readings only. Any other value keeps the bits
// that are restored: tone digits, hanzi only, spaces, traditional, tone
// marks, letter forms, polyphone marking and 注音符号, the first of
// capitalise / all capitals / first letter only, and the first layout bit in
// the order reading above, hanzi above, hanzi left, reading left. The
// 澜星注式, Wubi, kana, capture, clipboard and segmentation switches always
// start off.
std::uint32_t restoredOptionFlags(int savedType, bool isBig5System = false);

}  // namespace orv
