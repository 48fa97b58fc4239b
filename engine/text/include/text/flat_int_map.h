// A small open-addressing hash map for non-zero integer keys, built once and
// then only read: a lookup is a multiply, a mask and a probe or two, where a
// node-based map would follow pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

template <typename Key, typename Value>
class FlatIntMap {
  public:
    // Inserts `key` (never 0) with `value` unless it is already there; the
    // first value stays.
    void insertFirst(Key key, Value value) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        Slot& slot = probe(key);
        if (slot.key == 0) {
            slot = Slot{key, value};
            ++size_;
        }
    }

    const Value* find(Key key) const {
        if (slots_.empty()) return nullptr;
        const Slot& slot = const_cast<FlatIntMap*>(this)->probe(key);
        return slot.key == 0 ? nullptr : &slot.value;
    }

    bool contains(Key key) const { return find(key) != nullptr; }

  private:
    struct Slot {
        Key key = 0;
        Value value{};
    };

    Slot& probe(Key key) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(
                            (static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 20) &
                        mask;
        while (slots_[i].key != 0 && slots_[i].key != key)
            i = (i + 1) & mask;
        return slots_[i];
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        size_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) insertFirst(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace orv
