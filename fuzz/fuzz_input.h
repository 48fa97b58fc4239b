// Reading a fuzzer's input as a few separate arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::fuzz {

// The input cut at every `separator`; always at least one piece.
inline std::vector<std::string_view> splitInput(std::string_view bytes,
                                                std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t at; (at = bytes.find(separator)) != std::string_view::npos;) {
        pieces.push_back(bytes.substr(0, at));
        bytes.remove_prefix(at + separator.size());
    }
    pieces.push_back(bytes);
    return pieces;
}

// The input as a stream of small arguments; an exhausted input gives zeros
// and empty texts.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}
    explicit Input(std::string_view bytes) : bytes_(bytes) {}

    bool empty() const { return bytes_.empty(); }
    unsigned byte() {
        if (bytes_.empty()) return 0;
        const auto b = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }
    std::uint32_t word() { return byte() | byte() << 8 | byte() << 16 | byte() << 24; }
    // A text of up to `most` bytes, its length from the next byte.
    std::string_view text(std::size_t most) {
        // The length byte is taken first: what is left is counted after it.
        const std::size_t wanted = byte() % (most + 1);
        const std::size_t n = std::min<std::size_t>(wanted, bytes_.size());
        const std::string_view t = bytes_.substr(0, n);
        bytes_.remove_prefix(n);
        return t;
    }
    std::string_view rest() {
        const std::string_view t = bytes_;
        bytes_ = {};
        return t;
    }

  private:
    std::string_view bytes_;
};

}  // namespace orv::fuzz
