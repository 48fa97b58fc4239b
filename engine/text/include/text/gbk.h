// GBK byte-level helpers shared by every part of the engine.
//
// A byte below 0x80 is one ASCII character; a byte of 0x80 or above starts a
// two-byte character. Every search here walks the text character by character,
// so a match can only begin where a character begins: 黄 (BB C6) is not found
// inside "一七" (D2 BB C6 DF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::gbk {

inline constexpr std::size_t npos = std::string_view::npos;

constexpr bool isLeadByte(unsigned char c) {
    return c >= 0x80;
}
constexpr bool isLeadByte(char c) {
    return isLeadByte(static_cast<unsigned char>(c));
}

// Bytes taken by the character at `pos`: 2 for a lead byte with a byte after
// it, otherwise 1 (a lead byte at the very end stands alone).
inline std::size_t charLength(std::string_view text, std::size_t pos) {
    return isLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// The bytes the text boundary reads as one GBK character: a first byte
// 0x81-0xFE and a second byte 0x40-0xFE other than 0x7F. Any other byte
// stands alone, whatever follows it (it reads as U+FFFD).
constexpr bool isPairLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
constexpr bool isPairTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}
// Whether the bytes at `pos` make such a character.
inline bool isPair(std::string_view text, std::size_t pos) {
    return pos + 1 < text.size() && isPairLead(static_cast<unsigned char>(text[pos])) &&
           isPairTrail(static_cast<unsigned char>(text[pos + 1]));
}

// The 16-bit code of the two-byte character at `pos` (lead byte high).
inline unsigned code(std::string_view text, std::size_t pos) {
    return (static_cast<unsigned char>(text[pos]) << 8) | static_cast<unsigned char>(text[pos + 1]);
}

// Two-byte characters have a lead byte of 0x80 or more: their codes fill the
// upper half of 16 bits, and a table by character needs only that half.
inline constexpr std::size_t twoByteCodes = 0x8000;
constexpr std::size_t codeSlot(unsigned code) {
    return (code - 0x8000u) & 0x7FFFu;
}

// First occurrence of `needle` at or after `from` (a character boundary) that
// begins on a character boundary; npos when there is none.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0);

// True when `needle` occurs in `text` on a character boundary.
inline bool contains(std::string_view text, std::string_view needle) {
    return find(text, needle) != npos;
}

// Replaces every character-aligned occurrence of `from` (non-empty) by `to`.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// White space (space, TAB, CR, LF, VT, FF) trimmed at both ends.
std::string_view trim(std::string_view text);
void trimInPlace(std::string& text);

// ASCII case changes that never touch the second byte of a two-byte character.
void toUpperAscii(std::string& text);
void toLowerAscii(std::string& text);

// Byte-wise equality in which ASCII letters compare without regard to case.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace orv::gbk
