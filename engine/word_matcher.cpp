#include "word_matcher.h"

#include <vector>

namespace orv {

namespace {

constexpr std::size_t charBytes = 2;

// The words that end the unconsumed part `head` of a run, last word first
// (empty when only a single character is left to take).
std::vector<std::string_view> takeWordsAtEnd(const SegmentationLists& lists,
                                             std::string_view head) {
    for (std::size_t chars = longestListedWord; chars >= shortestListedWord; --chars) {
        const std::size_t width = chars * charBytes;
        if (width > head.size()) continue;
        const std::string_view window = head.substr(head.size() - width);
        if (chars == 4) {
            const std::string_view ab = window.substr(0, 4), abc = window.substr(0, 6);
            const bool abListed = isListedWord(lists, ab);
            if (abListed && isListedWord(lists, window.substr(4))) return {window.substr(4), ab};
            if (!abListed && isListedWord(lists, abc)) return {window.substr(6), abc};
        }
        if (isListedWord(lists, window)) return {window};
    }
    return {};
}

}  // namespace

std::string matchWords(const SegmentationLists& lists, std::string_view run) {
    std::vector<std::string_view> backwards;
    std::string_view head = run;
    while (head.size() >= charBytes) {
        std::vector<std::string_view> words = takeWordsAtEnd(lists, head);
        if (words.empty()) words.push_back(head.substr(head.size() - charBytes));
        for (std::string_view word : words) {
            backwards.push_back(word);
            head.remove_suffix(word.size());
        }
    }
    if (!head.empty()) backwards.push_back(head);  // never in a run of whole characters
    std::string result;
    result.reserve(run.size() + run.size() / charBytes);
    for (auto word = backwards.rbegin(); word != backwards.rend(); ++word) {
        if (!result.empty()) result += ' ';
        result += *word;
    }
    return result;
}

}  // namespace orv
