// Stand-in for the text codec while its own target is missing: plain iconv,
// enough for settings values (no placeholders for characters outside GBK).
#include <iconv.h>

#include <string>

#include "platform/text_codec.h"

namespace orv {

namespace {

std::string convert(std::string_view in, const char* from, const char* to) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
        ++src;  // skip a byte that does not convert
        --srcLeft;
    }
    ::iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    iconv_t cd = ::iconv_open("UTF-8", "UTF-8");
    char* src = const_cast<char*>(text.data());
    std::size_t srcLeft = text.size();
    std::string out(text.size() + 4, '\0');
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    return ok && srcLeft == 0;
}

GbkText utf8ToGbk(std::string_view utf8) {
    return {convert(utf8, "UTF-8", "GBK"), {}};
}

std::string gbkToUtf8(std::string_view gbk, const Placeholders&) {
    return convert(gbk, "GBK", "UTF-8");
}

GbkText decodeInput(std::string_view bytes, InputEncoding encoding) {
    if (encoding == InputEncoding::gbk ||
        (encoding == InputEncoding::detect && !isValidUtf8(bytes)))
        return {std::string(bytes), {}};
    return utf8ToGbk(bytes);
}

}  // namespace orv
