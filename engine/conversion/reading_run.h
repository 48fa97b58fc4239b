// A run of readings in the readings-only layout, gathered on the stack and
// appended to the output in few pieces instead of one append per character.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "reading_cache.h"

namespace orv {

class ReadingRun {
  public:
    // Gathers for `out`; with `spaces` every reading is followed by a space.
    ReadingRun(std::string& out, bool spaces) : out_(out), spaces_(spaces) {}
    ReadingRun(const ReadingRun&) = delete;
    ReadingRun& operator=(const ReadingRun&) = delete;

    // Adds `reading` (and its space). Readings longer than the buffer go
    // straight to the output, after what is gathered before them.
    void add(PaddedReading padded) {
        const std::string_view reading = padded.view();
        constexpr std::size_t ahead = ReadingCache::kReadAhead;
        if (reading.size() + 1 + ahead > sizeof buffer_) {
            flush();
            out_.append(reading);
            if (spaces_) out_ += ' ';
            return;
        }
        if (used_ + reading.size() + 1 + ahead > sizeof buffer_) flush();
        // Most readings are short: one fixed-size move each. It may read past
        // the reading's end, which the cache's padding allows, and write past
        // it, which the check above leaves room for; the bytes after the
        // reading are overwritten or never flushed.
        std::memcpy(buffer_ + used_, reading.data(), ahead);
        if (reading.size() > ahead) std::memcpy(buffer_ + used_, reading.data(), reading.size());
        used_ += reading.size();
        if (spaces_) buffer_[used_++] = ' ';
    }

    // Appends what is gathered. Afterwards the output holds exactly what
    // appending every added reading (and its space) in turn would have made.
    void flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    bool spaces_;
    std::size_t used_ = 0;
    char buffer_[1024];
};

}  // namespace orv
