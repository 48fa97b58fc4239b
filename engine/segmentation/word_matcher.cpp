#include "word_matcher.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t charBytes = 2;

// The one or two words taken from the end of a run's unconsumed part, in
// text order; `first` is empty when only one word is taken.
struct TakenWords {
    std::string_view first;
    std::string_view last;
};

TakenWords takeWordsAtEnd(const SegmentationLists& lists, std::string_view head) {
    for (std::size_t chars = longestListedWord; chars >= shortestListedWord; --chars) {
        const std::size_t width = chars * charBytes;
        if (width > head.size()) continue;
        const std::string_view window = head.substr(head.size() - width);
        if (chars == 4) {
            const bool abListed = isListedWord(lists, window.substr(0, 4));
            if (abListed && isListedWord(lists, window.substr(4)))
                return {window.substr(0, 4), window.substr(4)};
            if (!abListed && isListedWord(lists, window.substr(0, 6)))
                return {window.substr(0, 6), window.substr(6)};
        }
        if (isListedWord(lists, window)) return {{}, window};
    }
    return {{}, head.substr(head.size() - std::min(head.size(), charBytes))};
}

}  // namespace

std::string matchWords(const SegmentationLists& lists, std::string_view run) {
    std::vector<std::string_view> backwards;
    backwards.reserve(run.size() / charBytes);
    for (std::string_view head = run; !head.empty();) {
        const TakenWords taken = takeWordsAtEnd(lists, head);
        backwards.push_back(taken.last);
        if (!taken.first.empty()) backwards.push_back(taken.first);
        head.remove_suffix(taken.first.size() + taken.last.size());
    }
    std::string result;
    result.reserve(run.size() + backwards.size());
    for (auto word = backwards.rbegin(); word != backwards.rend(); ++word) {
        if (!result.empty()) result += ' ';
        result += *word;
    }
    return result;
}

}  // namespace orv
