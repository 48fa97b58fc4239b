#include "platform/desktop/capture_service.h"

#include <algorithm>

#include "text/gbk.h"

namespace orv {

void copyToReadingBuffer(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t len = gbk::charLength(text, end);
        if (end + len >= buffer.size()) break;
        end += len;
    }
    std::copy_n(text.data(), end, buffer.data());
    buffer[end] = '\0';
}

}  // namespace orv
