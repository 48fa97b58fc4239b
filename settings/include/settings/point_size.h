// Point sizes of the export fonts, as the settings file and the export
// options dialog hold them: the one reading of a size for every export.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The sizes a document can hold, in points (a word processor's own limits).
inline constexpr float kSmallestPointSize = 1;
inline constexpr float kLargestPointSize = 1638;

// The decimal number at the start of `text` (after blanks, with an optional
// sign; what follows it is ignored), read by the C locale's rules whatever
// the locale. std::nullopt when there is none, or it is no size a document
// can hold (0, negative, beyond kLargestPointSize, "1e39", "NaN", "inf").
std::optional<float> readPointSize(std::string_view text);

// The size `text` gives, or `fallback` where readPointSize gives none.
float pointSizeOr(std::string_view text, float fallback);

// `size` when a document can hold it, else `fallback`.
float usablePointSize(float size, float fallback);

// "%.1f" in the C locale: 10.5 gives "10.5", 12 gives "12.0".
std::string pointSizeToString(float size);

}  // namespace orv
