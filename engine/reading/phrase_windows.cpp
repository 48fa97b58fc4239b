#include "reading/phrase_windows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "text/gbk.h"

namespace orv {

namespace {

// The bytes of a window of 4, 6 or 8 bytes as one number (the unused high
// bytes zero), in loads of a fixed size.
std::uint64_t pack(const char* bytes, std::size_t n) {
    std::uint32_t low = 0;
    std::memcpy(&low, bytes, 4);
    if (n == 4) return low;
    if (n == 6) {
        std::uint16_t high = 0;
        std::memcpy(&high, bytes + 4, 2);
        return low | std::uint64_t{high} << 32;
    }
    std::uint32_t high = 0;
    std::memcpy(&high, bytes + 4, 4);
    return low | std::uint64_t{high} << 32;
}

std::uint64_t hashOf(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    return key ^ (key >> 33);
}

// The slot a hash starts probing at, for `slots` slots.
std::size_t homeOf(std::uint64_t hash, std::size_t slots) {
    return static_cast<std::size_t>(((hash >> 32) * slots) >> 32);
}

constexpr std::size_t kWidths[] = {4, 6, 8};

// The shapes reaching back 0, 2, 4 and 6 bytes before the character, and
// those ending 2, 4, 6 and 8 bytes after its start.
constexpr auto kShapesStartingAt = [] {
    std::array<unsigned, 4> masks{};
    for (std::size_t s = 0; s < std::size(kWindowShapes); ++s)
        masks[kWindowShapes[s].back / 2] |= 1u << s;
    return masks;
}();
constexpr auto kShapesEndingAt = [] {
    std::array<unsigned, 4> masks{};
    for (std::size_t s = 0; s < std::size(kWindowShapes); ++s)
        masks[(kWindowShapes[s].width - kWindowShapes[s].back) / 2 - 1] |= 1u << s;
    return masks;
}();

// For each set of four steps (bit k for step k), the shapes any of them
// allows.
constexpr std::array<unsigned, 16> shapesOfSteps(const std::array<unsigned, 4>& perStep) {
    std::array<unsigned, 16> masks{};
    for (unsigned steps = 0; steps < 16; ++steps)
        for (std::size_t step = 0; step < 4; ++step)
            if (steps >> step & 1) masks[steps] |= perStep[step];
    return masks;
}

// The shapes for each set of the bytes 1, 3, 5 and 7 before a place that
// are no lead byte (bit k for the byte 2k + 1 before), and for each set of
// the bytes 2, 4, 6 and 8 after it that are none (bit k for 2k + 2 after).
constexpr auto kShapesOpenBefore = shapesOfSteps(kShapesStartingAt);
constexpr auto kShapesClosedAfter = shapesOfSteps(kShapesEndingAt);

// The shapes whose window around the character's bytes at `k` has no lead
// byte right before and right after it. Away from the ends of the records
// the eight bytes are read in two loads, without a branch on any of them:
// which of them are lead bytes follows no pattern a branch could learn.
unsigned wholeShapesAt(std::string_view records, std::size_t k) {
    static_assert(std::endian::native == std::endian::little, "the loads read bytes lowest first");
    const std::size_t n = records.size();
    if (k >= 8 && k + 10 <= n) {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        std::memcpy(&before, records.data() + k - 8, 8);  // bytes 8 to 1 before
        std::memcpy(&after, records.data() + k + 2, 8);   // bytes 2 to 9 after
        const unsigned leadBefore = static_cast<unsigned>((before >> 63 & 1) | (before >> 46 & 2) |
                                                          (before >> 29 & 4) | (before >> 12 & 8));
        const unsigned leadAfter = static_cast<unsigned>((after >> 7 & 1) | (after >> 22 & 2) |
                                                         (after >> 37 & 4) | (after >> 52 & 8));
        return kShapesOpenBefore[~leadBefore & 15] & kShapesClosedAfter[~leadAfter & 15];
    }
    unsigned open = 0;
    for (std::size_t step = 0; step < 4; ++step) {
        const std::size_t at = k - 2 * step;  // a window reaching back 2 * step bytes
        if (2 * step <= k && (at == 0 || !gbk::isLeadByte(records[at - 1])))
            open |= kShapesStartingAt[step];
    }
    unsigned closed = 0;
    for (std::size_t step = 1; step <= 4; ++step) {
        const std::size_t end = k + 2 * step;  // a window ending 2 * step bytes on
        if (end <= n && (end == n || !gbk::isLeadByte(records[end])))
            closed |= kShapesEndingAt[step - 1];
    }
    return open & closed;
}

}  // namespace

NeighbourBits::NeighbourBits(std::size_t pairs) {
    // Eight bits a pair leave about one bit in eight set: a place whose
    // neighbours the records do not have passes about one time in eight.
    unsigned bits = 9;
    while (bits < 15 && (std::size_t{1} << bits) < pairs * 8)
        ++bits;
    shift_ = 32 - bits;
    words_.assign(2 * ((std::size_t{1} << bits) / 64), 0);
}

NeighbourShapes::NeighbourShapes(const std::vector<std::uint32_t>& pairShapes) {
    if (pairShapes.empty()) return;
    // At most half of the slots taken: a pair not there (most places of a
    // text) ends its probe within two or three slots, and a character with
    // thousands of pairs keeps them in few cache lines. Sized first for
    // every entry, and again for the distinct pairs when repeats leave it
    // much emptier; a repeat joins its shapes to the slot its pair has, so
    // no sort is needed.
    std::size_t distinct = 0;
    resize(pairShapes.size());
    for (const std::uint32_t entry : pairShapes)
        distinct += add(entry);
    pairs_ = distinct;
    if (slotsFor(distinct) == slots_.size()) return;
    const std::vector<std::uint32_t> held = std::move(slots_);
    resize(distinct);
    for (const std::uint32_t entry : held)
        if (entry != 0) add(entry);
}

std::size_t NeighbourShapes::slotsFor(std::size_t pairs) {
    unsigned bits = 1;
    while ((std::size_t{1} << bits) < pairs * 2)
        ++bits;
    return std::size_t{1} << bits;
}

void NeighbourShapes::resize(std::size_t pairs) {
    slots_.assign(slotsFor(pairs), 0);
    mask_ = slots_.size() - 1;
    shift_ = 32 - static_cast<unsigned>(std::countr_zero(slots_.size()));
}

bool NeighbourShapes::add(std::uint32_t entry) {
    for (std::size_t i = homeOf(entry >> 16);; i = (i + 1) & mask_) {
        std::uint32_t& slot = slots_[i];
        if (slot == 0) {
            slot = entry;
            return true;
        }
        if (slot >> 16 == entry >> 16) {
            slot |= entry & 0xFFFF;
            return false;
        }
    }
}

PhraseWindows::PhraseWindows(unsigned code, std::string_view records) : records_(records) {
    const std::size_t n = records.size();
    const char ch[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};

    // From the line ends forward, each found by memchr: a block of records
    // may be one long line (thousands of phrases under one reading), which a
    // backward search through every block would read byte by byte.
    lineAtBlock_.assign(n / kLineBlock + 1, 0);
    std::uint32_t lineAt = 0;
    std::size_t block = 1;
    for (std::size_t lf = records.find('\n'); lf != std::string_view::npos;
         lf = records.find('\n', lf + 1)) {
        for (; block < lineAtBlock_.size() && block * kLineBlock <= lf; ++block)
            lineAtBlock_[block] = lineAt;
        lineAt = static_cast<std::uint32_t>(lf + 1);
    }
    for (; block < lineAtBlock_.size(); ++block)
        lineAtBlock_[block] = lineAt;

    // A window can only be found where the character's two bytes stand at an
    // even offset in it, so only the places around them are kept: every
    // window of 4, 6 or 8 bytes holding them that a whole phrase could be
    // (no lead byte right before or right after it).
    struct Visit {
        std::uint32_t at;
        std::uint8_t shape;
    };
    std::vector<Visit> visits;
    std::size_t counts[3] = {};
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
    // Grown a push at a time, these were copied over and over; a phrase and
    // its separator take five bytes or more, so this room is seldom passed.
    visits.reserve(n / 5 + 8);
    before.reserve(n / 5 + 8);
    after.reserve(n / 5 + 8);
    for (std::size_t k = records.find(std::string_view(ch, 2)); k != std::string_view::npos;
         k = records.find(std::string_view(ch, 2), k + 1)) {
        for (unsigned shapes = wholeShapesAt(records, k); shapes != 0; shapes &= shapes - 1) {
            const auto shape = static_cast<std::uint8_t>(std::countr_zero(shapes));
            const auto [back, width] = kWindowShapes[shape];
            const std::size_t at = k - back;
            visits.push_back(Visit{static_cast<std::uint32_t>(at), shape});
            ++counts[(width - 4) / 2];
            // The pairs the window reaches over: a text window of this shape
            // can only be found where the text has the same bytes there.
            if (back > 0)
                before.push_back(NeighbourShapes::pairOf(records[k - 2], records[k - 1]) << 16 |
                                 1u << shape);
            if (back + 2 < width)
                after.push_back(NeighbourShapes::pairOf(records[k + 2], records[k + 3]) << 16 |
                                1u << shape);
        }
    }
    before_ = NeighbourShapes(before);
    after_ = NeighbourShapes(after);
    neighbours_ = NeighbourBits(std::max(before_.pairs(), after_.pairs()));
    for (const std::uint32_t entry : before)
        neighbours_.addBefore(static_cast<char>(entry >> 24), static_cast<char>(entry >> 16));
    for (const std::uint32_t entry : after)
        neighbours_.addAfter(static_cast<char>(entry >> 24), static_cast<char>(entry >> 16));
    while (placeBits_ < 32 && (std::uint64_t{1} << placeBits_) <= n)
        ++placeBits_;
    placeMask_ = placeBits_ >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << placeBits_) - 1;
    for (std::size_t t = 0; t < 3; ++t) {
        tables_[t].slots.assign(slotsFor(counts[t]), 0);
    }
    // In the order met, so that a window met again keeps its first place.
    for (const Visit& visit : visits) {
        const std::size_t width = kWindowShapes[visit.shape].width;
        insert(tables_[(width - 4) / 2], width, visit.at);
    }
    // Records that repeat their phrases leave most slots free: those tables
    // are made again at the size of what they hold.
    for (std::size_t t = 0; t < 3; ++t) {
        Table& table = tables_[t];
        std::size_t held = 0;
        for (const std::uint32_t slot : table.slots)
            held += slot != 0;
        if (slotsFor(held) + slotsFor(held) / 2 >= table.slots.size()) continue;
        Table old = std::move(table);
        table.slots.assign(slotsFor(held), 0);
        for (const std::uint32_t slot : old.slots)
            if (slot != 0) insert(table, kWidths[t], (slot & placeMask_) - 1);
    }
}

std::size_t PhraseWindows::slotsFor(std::size_t windows) {
    // Half of the slots stay free: most lookups find nothing, and with
    // linear probing such a probe runs on to the next free slot, about
    // thirteen slots on average with a fifth free but two or three with half.
    return windows == 0 ? 0 : 2 * windows + 1;
}

std::uint32_t PhraseWindows::tagOf(std::uint64_t hash) const {
    return static_cast<std::uint32_t>(hash) & ~placeMask_;
}

void PhraseWindows::insert(Table& table, std::size_t width, std::size_t at) {
    const std::uint64_t key = pack(records_.data() + at, width);
    const std::uint64_t hash = hashOf(key);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t slots = table.slots.size();
    for (std::size_t i = homeOf(hash, slots);; i = i + 1 == slots ? 0 : i + 1) {
        std::uint32_t& held = table.slots[i];
        if (held == 0) {
            held = tag | static_cast<std::uint32_t>(at + 1);
            return;
        }
        // The same window met again stays where it was first met, which is
        // its first place in the records: two places of one window hold the
        // character at the same offsets, so the earlier one is met from an
        // earlier place of the character.
        if ((held & ~placeMask_) == tag &&
            pack(records_.data() + (held & placeMask_) - 1, width) == key)
            return;
    }
}

std::size_t PhraseWindows::lookUp(const Table& table, std::string_view window) const {
    const std::size_t slots = table.slots.size();
    if (slots == 0) return gbk::npos;
    const std::uint64_t key = pack(window.data(), window.size());
    const std::uint64_t hash = hashOf(key);
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = homeOf(hash, slots);; i = i + 1 == slots ? 0 : i + 1) {
        const std::uint32_t held = table.slots[i];
        if (held == 0) return gbk::npos;
        if ((held & ~placeMask_) != tag) continue;
        const std::size_t at = (held & placeMask_) - 1;
        if (pack(records_.data() + at, window.size()) == key) return at;
    }
}

std::size_t PhraseWindows::find(std::string_view window) const {
    const std::size_t width = window.size();
    if (width != 4 && width != 6 && width != 8) return gbk::npos;
    return lookUp(tableFor(width), window);
}

std::size_t PhraseWindows::lineStart(std::size_t at) const {
    if (records_.empty()) return 0;
    if (at >= records_.size()) at = records_.size() - 1;
    const std::size_t from = at / kLineBlock * kLineBlock;
    const std::size_t lf = records_.substr(from, at + 1 - from).rfind('\n');
    return lf == std::string_view::npos ? lineAtBlock_[from / kLineBlock] : from + lf + 1;
}

}  // namespace orv
