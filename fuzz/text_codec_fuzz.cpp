// Valid UTF-8 survives the trip through GBK unchanged, placeholders included,
// however many distinct characters outside GBK it holds (in scopes of one
// text's placeholders each); line ends changed on the way match the separate
// steps; any bytes at all, read in any encoding, convert without reading
// outside the buffer, and UTF-16 read in blocks reads as it does whole.
//
// Inputs are longer than libFuzzer's default: a text needs more than four
// thousand bytes to hold more distinct characters outside GBK than one
// text's placeholders.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codec/line_ends.h"
#include "codec/text_codec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Room for texts with more distinct characters than one scope holds,
    // unless the command line says otherwise (a later flag wins).
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=16384";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), maxLen);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool valid = orv::isValidUtf8(bytes);

    // Scope by scope, any number of characters outside GBK come back. A
    // small share of the codes makes short inputs take several scopes.
    const orv::PlaceholderShare share{0, size == 0 ? 1u : 1u + data[0] % 250u};
    std::string back;
    for (std::string_view rest = bytes; !rest.empty();) {
        orv::GbkText scope;
        const std::size_t taken = orv::appendScope(rest, orv::SourceEncoding::utf8, scope, share);
        if (taken == 0 || taken > rest.size()) __builtin_trap();
        if (scope.placeholders.size() > orv::kPlaceholdersPerText) __builtin_trap();
        back += orv::gbkToUtf8(scope.bytes, scope.placeholders);
        rest.remove_prefix(taken);
    }
    if (valid && back != bytes) __builtin_trap();
    if (!orv::isValidUtf8(back)) __builtin_trap();

    const orv::GbkText gbk = orv::utf8ToGbk(bytes);
    if (valid && gbk.complete && orv::gbkToUtf8(gbk.bytes, gbk.placeholders) != bytes)
        __builtin_trap();

    orv::GbkText crlf;
    orv::appendUtf8AsGbk(bytes, crlf, {}, true);
    if (crlf.bytes != orv::toCrLf(gbk.bytes)) __builtin_trap();
    std::string lf;
    orv::appendGbkAsUtf8(bytes, {}, true, lf);
    if (lf != orv::gbkToUtf8(orv::toLf(bytes))) __builtin_trap();
    if (!orv::isValidUtf8(lf)) __builtin_trap();

    // Read from outside, whatever the encoding chosen, the text is UTF-8 and
    // its GBK output holds no private code of a placeholder.
    const orv::GbkText input = orv::decodeInput(bytes);
    if (!orv::isValidUtf8(orv::gbkToUtf8(input.bytes, input.placeholders))) __builtin_trap();
    if (!orv::isValidUtf8(orv::decodeToUtf8(bytes))) __builtin_trap();
    std::string outside;
    orv::appendGbkAsOutsideGbk(input.bytes, input.placeholders, false, outside);

    // UTF-16 in blocks cut at every third byte reads as it does whole.
    for (const bool bigEndian : {false, true}) {
        std::string whole, blocks;
        orv::Utf16Reader one(bigEndian), many(bigEndian);
        one.append(bytes, whole);
        one.finish(whole);
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            many.append(bytes.substr(i, 3), blocks);
        many.finish(blocks);
        if (whole != blocks || !orv::isValidUtf8(whole)) __builtin_trap();
    }
    return 0;
}
