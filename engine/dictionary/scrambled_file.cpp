#include "dictionary/scrambled_file.h"

#include <algorithm>

#include "text/file_bytes.h"

namespace orv {

namespace {
constexpr char kTrailer[4] = {'q', 'o', 'r', '\0'};
}

unsigned char scrambleKey() {
    std::uint32_t acc = 0x5D3A84C2u;
    for (char c : std::string_view("tamrivel")) {
        // Widen with sign, then set bit 7 of the low byte.
        auto widened =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        acc ^= widened | 0x80u;
    }
    return static_cast<unsigned char>(acc & 0xFF);
}

std::string scrambleText(std::string_view text) {
    const unsigned char key = scrambleKey();
    const auto mask = static_cast<unsigned char>(key ^ (text.size() % 256));
    std::string out(text.size() + 4, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ mask);
    for (std::size_t i = 0; i < 4; ++i)
        out[text.size() + i] = static_cast<char>(static_cast<unsigned char>(kTrailer[i]) ^ key);
    return out;
}

std::optional<std::string> unscrambleText(std::string_view fileBytes) {
    if (fileBytes.size() < 4) return std::nullopt;
    const unsigned char key = scrambleKey();
    const std::size_t n = fileBytes.size() - 4;
    for (std::size_t i = 0; i < 4; ++i) {
        if ((static_cast<unsigned char>(fileBytes[n + i]) ^ key) !=
            static_cast<unsigned char>(kTrailer[i]))
            return std::nullopt;
    }
    const auto mask = static_cast<unsigned char>(key ^ (n % 256));
    std::string text(fileBytes.substr(0, n));
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
    text.resize(std::min(text.find('\0'), n));
    return text;
}

ScrambledRead readScrambledFile(std::string& target, const std::filesystem::path& path,
                                std::error_code* error) {
    std::error_code why;
    std::optional<std::string> bytes = readFileBytes(path, 0, &why);
    if (!bytes) {
        if (why == std::errc::no_such_file_or_directory) return ScrambledRead::missing;
        if (error) *error = why;
        return ScrambledRead::unreadable;
    }
    if (bytes->size() < sizeof kTrailer) return ScrambledRead::truncated;
    std::optional<std::string> text = unscrambleText(*bytes);
    if (!text) return ScrambledRead::badTrailer;
    target = std::move(*text);
    return ScrambledRead::ok;
}

WriteResult writeScrambledFile(std::string_view text, const std::filesystem::path& path) {
    return writeFileBytes(path, scrambleText(text));
}

}  // namespace orv
