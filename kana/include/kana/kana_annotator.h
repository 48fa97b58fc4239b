// Kana mode as one more notation of the conversion driver: the Japanese
// input method found at start-up, the marks of the side-by-side layouts, and
// the romaji table of the dictionary snapshot each conversion brings.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "conversion/conversion_driver.h"
#include "kana/input_method.h"
#include "kana/japanese_ime.h"
#include "kana/romaji.h"

namespace orv::kana {

class KanaAnnotator final : public ExternalNotation {
  public:
    // `ime` must outlive the annotator.
    KanaAnnotator(InputMethodLayer& ime, JapaneseIme japanese, KanaMarks marks = {});

    // The marks "MARKLEFT", "MARKRIGHT", "MARKFRONT", "MARKEND" (GBK) for the
    // conversions that start afterwards.
    void setMarks(KanaMarks marks);
    KanaMarks marks() const;
    JapaneseIme japaneseIme() const;

    // The kana readings of `text` (GBK) with the option word `flags`; romaji
    // from `dict`'s KanaReadingTable. One conversion at a time goes through
    // the input method; others wait.
    std::string convert(const CharDictionary& dict, std::string_view text,
                        std::uint32_t flags) const override;

  private:
    InputMethodLayer& ime_;
    mutable std::mutex mutex_;      // one conversion at a time; guards the rest
    mutable JapaneseIme japanese_;  // its layout may change at a conversion
    KanaMarks marks_;
};

// The start-up search (findJapaneseIme) and, when it finds the Japanese input
// method, an annotator over it; null when it does not (kana mode stays off).
std::unique_ptr<KanaAnnotator> makeKanaAnnotator(InputMethodLayer& ime,
                                                 std::string_view imeInputName,
                                                 KanaMarks marks = {});

}  // namespace orv::kana
