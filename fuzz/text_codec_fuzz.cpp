// Valid UTF-8 survives the trip through GBK unchanged, placeholders included;
// any bytes at all convert without reading outside the buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const orv::GbkText gbk = orv::utf8ToGbk(bytes);
    const std::string back = orv::gbkToUtf8(gbk.bytes, gbk.placeholders);
    if (orv::isValidUtf8(bytes) && back != bytes) __builtin_trap();
    (void)orv::gbkToUtf8(bytes);
    return 0;
}
