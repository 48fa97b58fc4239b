// The four word lists of segmentation: "dat/分词N.txt" for N = 2..5 characters,
// plain GBK files of fixed records (N two-byte characters and a two-byte line
// end), sorted after loading and searched by binary search.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "text/flat_int_map.h"

namespace orv {

inline constexpr std::size_t shortestListedWord = 2;  // characters
inline constexpr std::size_t longestListedWord = 5;

struct SegmentationLists {
    // One buffer per word length N = 2..5: the file's whole records of
    // 2·N + 2 bytes, each word zero-terminated in place and sorted.
    std::array<std::vector<char>, 4> records;
    std::array<std::size_t, 4> counts{};
    // Per list: a hash of every word (letters folded as the order folds them)
    // -> one record with that hash, so most lookups need no search at all.
    std::array<FlatIntMap<std::uint64_t, std::uint32_t>, 4> byHash;
    // Per list: one bit per hash, eight bits per word or more, set for every
    // word. Most words looked up are not listed; a clear bit says so from a
    // table small enough to stay in the processor's caches.
    std::array<std::vector<std::uint64_t>, 4> hashBits;
    bool loaded = false;
};

// Bytes of one record of the list of `chars`-character words.
constexpr std::size_t recordSize(std::size_t chars) {
    return 2 * chars + 2;
}

// Byte-wise order of two words in which ASCII letters compare without regard
// to case; negative, zero or positive like strcmp.
int compareListWords(std::string_view a, std::string_view b);

// Reads and sorts all four lists from `startFolder`/dat. A trailing partial
// record is ignored. False when a file cannot be read; `lists` is then
// untouched and stays unloaded.
bool loadSegmentationLists(SegmentationLists& lists, const std::filesystem::path& startFolder);

// Whether `word` (2..5 two-byte characters) is in its list.
bool isListedWord(const SegmentationLists& lists, std::string_view word);

}  // namespace orv
