// Japanese test texts are written in UTF-8 and handed to the kana code as
// the GBK it works in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codec/text_codec.h"

namespace orv::kana_test {

// GBK of `utf8`, which GBK must hold whole.
inline std::string gbk(std::string_view utf8) {
    GbkText text = utf8ToGbk(utf8);
    EXPECT_TRUE(text.placeholders.empty() && text.complete) << utf8;
    return text.bytes;
}

inline std::string utf8(std::string_view gbkText) {
    return gbkToUtf8(gbkText);
}

inline std::vector<std::string> gbk(const std::vector<std::string>& utf8Texts) {
    std::vector<std::string> out;
    for (const std::string& text : utf8Texts)
        out.push_back(gbk(text));
    return out;
}

// A KanaReadingTable in the shipped form (kana, romaji, LF), for the kana
// the tests use.
inline std::string romajiTableText() {
    return gbk(
        "あa\nいi\nうu\nえe\nおo\nかka\nきki\nくku\nけke\nこko\nがga\nぎgi\nさsa\nしshi\n"
        "すsu\nせse\nそso\nじji\nたta\nちchi\nつtsu\nてte\nとto\nだda\nでde\nなna\nにni\n"
        "ぬnu\nねne\nのno\nはha\nひhi\nふfu\nへhe\nほho\nぶbu\nぷpu\nまma\nみmi\nむmu\n"
        "めme\nもmo\nやya\nゆyu\nよyo\nらra\nりri\nるru\nれre\nろro\nわwa\nゑe\nをo\nんn\n"
        "ゃya\nゅyu\nょyo\nトto\nボbo\nロro\nンn\nー-\nきゃkya\nきょkyo\nしゃsha\nちょcho\n");
}

}  // namespace orv::kana_test
