#include "kana/kana_annotator.h"

#include "kana/kana_lines.h"
#include "reading/conversion_flags.h"

namespace orv::kana {

KanaAnnotator::KanaAnnotator(InputMethodLayer& ime, JapaneseIme japanese, KanaMarks marks)
    : ime_(ime), japanese_(japanese), marks_(std::move(marks)) {}

void KanaAnnotator::setMarks(KanaMarks marks) {
    std::lock_guard lock(mutex_);
    marks_ = std::move(marks);
}

KanaMarks KanaAnnotator::marks() const {
    std::lock_guard lock(mutex_);
    return marks_;
}

JapaneseIme KanaAnnotator::japaneseIme() const {
    std::lock_guard lock(mutex_);
    return japanese_;
}

std::string KanaAnnotator::convert(const CharDictionary& dict, std::string_view text,
                                   std::uint32_t flags) const {
    // The table is small; reading it per conversion keeps it the snapshot's.
    const RomajiTable romaji(flags & flag::hanziOnly ? std::string_view(dict.kanaReadings)
                                                     : std::string_view());
    std::lock_guard lock(mutex_);
    std::string result;
    convertToKana(ime_, japanese_, romaji, marks_, text, flags, result);
    return result;
}

std::unique_ptr<KanaAnnotator> makeKanaAnnotator(InputMethodLayer& ime,
                                                 std::string_view imeInputName, KanaMarks marks) {
    const std::optional<JapaneseIme> japanese = findJapaneseIme(ime, imeInputName);
    if (!japanese) return nullptr;
    return std::make_unique<KanaAnnotator>(ime, *japanese, std::move(marks));
}

}  // namespace orv::kana
