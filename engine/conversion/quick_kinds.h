// The one look that most characters of a text need and nothing more: whether
// a character gives its own reading at a place, so that what stands around
// it need not be read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "conversion_lookups.h"
#include "reading/phrase_windows.h"
#include "reading/sandhi.h"
#include "text/gbk.h"

namespace orv {

// What the quick look found about a character at one place.
enum class QuickLook : std::uint8_t {
    inContext,       // its reading may depend on what stands around it here
    alone,           // it gives its own reading here
    alonePolyphone,  // the same, and it has phrase records (it counts as polyphonic)
};

// Sorts each character into a kind the first time it is met; from then on a
// look is a table read by character code and, for a character with phrase
// records, a test of its neighbour bits. Made for one set of tables and one
// setting of the third-tone sandhi switch.
class QuickKinds {
  public:
    QuickKinds(ConversionLookups& lookups, bool thirdToneSandhi)
        : lookups_(lookups),
          thirdToneSandhi_(thirdToneSandhi),
          kind_(gbk::twoByteCodes, kUnknown),
          words_{0, 0, ~std::uint64_t{0}, ~std::uint64_t{0}} {
        // One word a side: clear for the kinds that never look around,
        // set for those that always do.
        const Bits none{0, 1, NeighbourBits::kOneWordShift};
        const Bits all{2, 1, NeighbourBits::kOneWordShift};
        bits_ = {none, none, all, all};
    }

    // Looks at the two-byte character at `i` of `text` (a lead byte with a
    // byte after it). Says `alone` or `alonePolyphone` only when the reading
    // it gets here is its own: the one its line of the table gives, or the
    // character itself when no line does. That holds when
    //  - the table does not hold it, so it stands for itself anywhere; or
    //  - no phrase window of its records can match at this place, and it is
    //    none of 一七八不 and third-tone sandhi is off, or no character
    //    follows it (those rules read the next character).
    // `alonePolyphone` when it is in the table and has phrase records.
    // `inContext`: perhaps not; the closer look decides.
    [[gnu::always_inline]] QuickLook look(std::string_view text, std::size_t i) {
        const std::uint16_t kind = kindOf(gbk::code(text, i));
        // Every phrase window around the character either reaches back over
        // the two bytes before it or starts at it and holds the two bytes
        // after it, and so does every rule that reads the next character; in
        // the records such a window can only be found where the character
        // stands with those same bytes beside it. The bits of a character
        // with phrase records rule most places out; those of 一七八不 (and
        // of every character while third-tone sandhi is on) are all set,
        // those of the rest all clear: every kind takes the same branch.
        const Bits bits = bits_[kind];
        const std::uint64_t* words = words_.data() + bits.before;
        const bool before =
            i >= 2 && NeighbourBits::test(words, bits.shift, text[i - 2], text[i - 1]);
        const bool after =
            i + 4 <= text.size() &&
            NeighbourBits::test(words + bits.after, bits.shift, text[i + 2], text[i + 3]);
        if ((before | after) && !(kind >= kOwnBits && ruledOut(kind, text, i, before, after)))
            return QuickLook::inContext;
        return kind >= kAlwaysPolyphone ? QuickLook::alonePolyphone : QuickLook::alone;
    }

  private:
    // The kinds, which also index bits_: not yet sorted; never anything but
    // its own reading (no bits set); always worth the closer look where it
    // has neighbours (all bits set), without phrase records and with them;
    // and from kOwnBits on one kind per character with phrase records whose
    // reading only they can change, with the bits of those records.
    enum : std::uint16_t { kUnknown, kNever, kAlways, kAlwaysPolyphone, kOwnBits };

    [[gnu::always_inline]] std::uint16_t kindOf(unsigned code) {
        const std::uint16_t kind = kind_[gbk::codeSlot(code)];
        return kind != kUnknown ? kind : sortIn(code);
    }

    // Where the bits of a character with its own kind let a side through,
    // the shapes of its windows decide: a character with many phrases sets
    // most bits, and then most places it stands at are still ruled out
    // here, in a probe or two each.
    [[gnu::noinline]] bool ruledOut(std::uint16_t kind, std::string_view text, std::size_t i,
                                    bool before, bool after) const {
        const PhraseWindows& windows = *windows_[kind - kOwnBits];
        const unsigned back = before ? windows.shapesBefore(text[i - 2], text[i - 1]) : 0;
        // A window that ends with the character needs no look after it.
        if (back & kShapesNotAfter) return false;
        const unsigned ahead = after ? windows.shapesAfter(text[i + 2], text[i + 3]) : 0;
        return ((back | kShapesNotBack) & (ahead | kShapesNotAfter)) == 0;
    }

    [[gnu::noinline]] std::uint16_t sortIn(unsigned code) {
        std::uint16_t& kind = kind_[gbk::codeSlot(code)];
        const CharFacts& facts = lookups_.facts(code);
        if (!facts.inTable) {
            kind = kNever;
        } else if (thirdToneSandhi_ || isYiQiBaBu(code)) {
            kind = facts.windows ? kAlwaysPolyphone : kAlways;
        } else if (!facts.windows) {
            kind = kNever;
        } else {
            const NeighbourBits& filter = facts.windows->neighbours();
            const auto& words = filter.words();
            bits_.push_back(Bits{static_cast<std::uint32_t>(words_.size()),
                                 static_cast<std::uint16_t>(words.size() / 2),
                                 static_cast<std::uint16_t>(filter.shift())});
            words_.insert(words_.end(), words.begin(), words.end());
            windows_.push_back(facts.windows);
            kind = static_cast<std::uint16_t>(bits_.size() - 1);
        }
        return kind;
    }

    ConversionLookups& lookups_;
    bool thirdToneSandhi_;
    std::vector<std::uint16_t> kind_;  // by character code
    // Where a kind's neighbour bits are in words_, the side after as many
    // words on from the side before, and their shift: eight bytes a kind,
    // so that the kinds of the characters a text uses stay in the cache.
    struct Bits {
        std::uint32_t before;
        std::uint16_t after;
        std::uint16_t shift;
    };
    std::vector<Bits> bits_;                     // by kind
    std::vector<std::uint64_t> words_;           // the neighbour bits of every kind
    std::vector<const PhraseWindows*> windows_;  // by kind, from kOwnBits on
};

}  // namespace orv
