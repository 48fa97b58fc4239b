#include "platform/opencc/opencc_simplified_mapper.h"

#include <opencc.h>

#include "codec/text_codec.h"
#include "text/gbk.h"

namespace orv {

struct OpenccSimplifiedMapper::Impl {
    opencc_t handle = reinterpret_cast<opencc_t>(-1);
    ~Impl() {
        if (handle != reinterpret_cast<opencc_t>(-1)) opencc_close(handle);
    }
};

OpenccSimplifiedMapper::OpenccSimplifiedMapper() : impl_(std::make_unique<Impl>()) {
    impl_->handle = opencc_open("t2s.json");
    cache_.assign(0x10000, 0);
}

OpenccSimplifiedMapper::~OpenccSimplifiedMapper() = default;

bool OpenccSimplifiedMapper::ready() const {
    return impl_->handle != reinterpret_cast<opencc_t>(-1);
}

std::uint16_t OpenccSimplifiedMapper::simplify(unsigned code) const {
    std::uint16_t& slot = cache_[code];
    if (slot != 0) return slot;
    slot = static_cast<std::uint16_t>(code);
    if (!ready()) return slot;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string utf8 = gbkToUtf8(std::string_view(bytes, 2));
    char* converted = opencc_convert_utf8(impl_->handle, utf8.data(), utf8.size());
    if (converted == nullptr) return slot;
    const GbkText back = utf8ToGbk(converted);
    opencc_convert_utf8_free(converted);
    if (back.placeholders.empty() && back.bytes.size() == 2 && gbk::isLeadByte(back.bytes[0]))
        slot = static_cast<std::uint16_t>(gbk::code(back.bytes, 0));
    return slot;
}

std::string OpenccSimplifiedMapper::toSimplified(std::string_view gbk) const {
    std::string out(gbk);
    for (std::size_t i = 0; i < out.size();) {
        if (gbk::charLength(out, i) == 2) {
            const std::uint16_t s = simplify(gbk::code(out, i));
            out[i] = static_cast<char>(s >> 8);
            out[i + 1] = static_cast<char>(s & 0xFF);
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace orv
