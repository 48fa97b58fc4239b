#include "segmentation/word_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "text/ascii.h"
#include "text/file_bytes.h"

namespace orv {

namespace {

constexpr unsigned char foldAscii(char c) {
    return static_cast<unsigned char>(ascii::toLower(c));
}

std::filesystem::path listPath(const std::filesystem::path& startFolder, std::size_t chars) {
    std::u8string name = u8"分词";
    name += static_cast<char8_t>(u8'0' + chars);
    name += u8".txt";
    return startFolder / "dat" / name;
}

// A hash of a word under the list order's equality (ASCII letters folded);
// never 0, the empty key of the map.
std::uint64_t wordHash(std::string_view word) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : word)
        h = (h ^ foldAscii(c)) * 0x100000001B3ull;
    return h == 0 ? 1 : h;
}

// The bit of `hash` in a bit table of `words` 64-bit words (a power of two).
std::size_t hashBit(std::uint64_t hash, std::size_t words) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (words * 64 - 1);
}

std::vector<std::uint64_t> makeHashBits(std::size_t count) {
    std::size_t words = 1;
    while (words * 64 < count * 8)
        words *= 2;
    return std::vector<std::uint64_t>(words, 0);
}

// The word of a record: its bytes up to the zero written in place.
std::string_view recordWord(const char* record) {
    return {record, std::strlen(record)};
}

// Keeps the whole records only, so nothing past the file's data is looked at,
// writes each word's terminator over its line end and sorts the records.
std::vector<char> makeRecords(const std::string& bytes, std::size_t chars) {
    const std::size_t size = recordSize(chars);
    const std::size_t count = bytes.size() / size;
    std::vector<char> records(bytes.begin(), bytes.begin() + count * size);
    for (std::size_t i = 0; i < count; ++i)
        records[i * size + 2 * chars] = '\0';
    if (count > 1) {
        std::qsort(records.data(), count, size, [](const void* a, const void* b) {
            return compareListWords(recordWord(static_cast<const char*>(a)),
                                    recordWord(static_cast<const char*>(b)));
        });
    }
    return records;
}

}  // namespace

int compareListWords(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = foldAscii(a[i]);
        const unsigned char y = foldAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool loadSegmentationLists(SegmentationLists& lists, const std::filesystem::path& startFolder) {
    SegmentationLists loaded;
    for (std::size_t chars = shortestListedWord; chars <= longestListedWord; ++chars) {
        std::optional<std::string> bytes = readFileBytes(listPath(startFolder, chars));
        if (!bytes) return false;
        const std::size_t slot = chars - shortestListedWord;
        loaded.records[slot] = makeRecords(*bytes, chars);
        loaded.counts[slot] = loaded.records[slot].size() / recordSize(chars);
        std::vector<std::uint64_t>& bits = loaded.hashBits[slot];
        bits = makeHashBits(loaded.counts[slot]);
        for (std::size_t i = 0; i < loaded.counts[slot]; ++i) {
            const std::string_view word =
                recordWord(loaded.records[slot].data() + i * recordSize(chars));
            const std::uint64_t hash = wordHash(word);
            loaded.byHash[slot].insertFirst(hash, static_cast<std::uint32_t>(i));
            const std::size_t bit = hashBit(hash, bits.size());
            bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    loaded.loaded = true;
    lists = std::move(loaded);
    return true;
}

bool isListedWord(const SegmentationLists& lists, std::string_view word) {
    const std::size_t chars = word.size() / 2;
    if (word.size() % 2 != 0 || chars < shortestListedWord || chars > longestListedWord)
        return false;
    const std::size_t slot = chars - shortestListedWord;
    const std::size_t size = recordSize(chars);
    const char* records = lists.records[slot].data();
    // No word with this hash: not listed. A word with it is most likely the
    // one; on a collision the sorted records still answer.
    const std::uint64_t hash = wordHash(word);
    const std::vector<std::uint64_t>& bits = lists.hashBits[slot];
    const std::size_t bit = hashBit(hash, bits.size());
    if (!((bits[bit / 64] >> (bit % 64)) & 1)) return false;
    const std::uint32_t* hit = lists.byHash[slot].find(hash);
    if (hit == nullptr) return false;
    // The word has no zero byte (its characters' second bytes are 0x40 or
    // more), so a record whose word is shorter differs within these bytes.
    if (compareListWords(std::string_view(records + *hit * size, word.size()), word) == 0)
        return true;
    std::size_t low = 0, high = lists.counts[slot];
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const int order = compareListWords(recordWord(records + mid * size), word);
        if (order == 0) return true;
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return false;
}

}  // namespace orv
