// Valid UTF-8 survives the trip through GBK unchanged, placeholders included;
// line ends changed on the way match the separate steps; any bytes at all
// convert without reading outside the buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/line_ends.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const orv::GbkText gbk = orv::utf8ToGbk(bytes);
    const std::string back = orv::gbkToUtf8(gbk.bytes, gbk.placeholders);
    if (orv::isValidUtf8(bytes) && back != bytes) __builtin_trap();

    orv::GbkText crlf;
    orv::appendUtf8AsGbk(bytes, crlf, {}, true);
    if (crlf.bytes != orv::toCrLf(gbk.bytes)) __builtin_trap();
    std::string lf;
    orv::appendGbkAsUtf8(bytes, {}, true, lf);
    if (lf != orv::gbkToUtf8(orv::toLf(bytes))) __builtin_trap();
    return 0;
}
