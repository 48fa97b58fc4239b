// Whatever a data file holds, reading it never goes outside its bytes: the
// scrambled format, phrase text, 注音符号 lines and polyphone lookups on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "reading/polyphone.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)orv::unscrambleText(bytes);

    orv::CharDictionary dict;
    orv::parsePhraseText(bytes, dict.polyphonePhrases);
    orv::parseBopomofoText(bytes, dict.bopomofo);
    dict.altPolyphonePhrases = std::string(bytes);
    const std::string text = "\xD2\xF8\xD0\xD0\xD0\xD0\xD7\xDF";  // 银行行走
    for (const auto& [key, value] : dict.polyphonePhrases) {
        if (key.size() != 2) continue;
        const std::string probe = text + key + key + text;
        (void)orv::resolvePolyphone(dict, orv::PhraseTable::standard, key, probe, text.size(),
                                    nullptr);
        (void)orv::resolvePolyphone(dict, orv::PhraseTable::alt, key, probe, text.size(), nullptr);
    }
    return 0;
}
