// The input-method layer over MeCab and a Japanese dictionary, for systems
// without a Japanese input method of their own. It offers two layouts: the
// keyboard (active at start, no input method) and the Japanese one, which is
// listed only when MeCab and its dictionary could be loaded. MeCab is loaded
// once, when the layer is made.
//
// The reverse conversion of a text T: the reading of MeCab's best analysis of
// T, the readings of every dictionary entry whose surface is the whole of T
// in the dictionary's order, then the readings of the next best analyses that
// cut T into the same words as the best one (inflected forms, kanji with kana
// after them, compounds). Readings come in hiragana (katakana whose hiragana
// GBK lacks stay katakana), each once; an analysis with a word the dictionary
// does not know, or whose reading is no kana, gives none.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kana/input_method.h"

namespace orv {

class MecabInputMethod final : public InputMethodLayer {
  public:
    // Debian's mecab-ipadic-utf8, named explicitly: another installed
    // dictionary may be MeCab's default, with other readings or none.
    static constexpr const char* ipadicUtf8 = "/var/lib/mecab/dic/ipadic-utf8";
    static constexpr LayoutId keyboardLayout = 1;
    static constexpr LayoutId japaneseLayout = 2;
    // The Japanese layout's description; it holds the default "IMEInputName"
    // ("IME Standard"), so a settings file that names none finds it.
    static constexpr const char* japaneseDescription =
        "Japanese IME Standard (MeCab, mecab-ipadic-utf8)";

    explicit MecabInputMethod(std::string dictionaryFolder = ipadicUtf8);
    ~MecabInputMethod() override;
    MecabInputMethod(const MecabInputMethod&) = delete;
    MecabInputMethod& operator=(const MecabInputMethod&) = delete;

    // Whether MeCab and the dictionary were loaded; if not, why (one line).
    bool available() const;
    const std::string& loadError() const;

    LayoutId activeLayout() override;
    std::vector<LayoutId> installedLayouts(std::size_t max) override;
    std::string description(LayoutId layout) override;
    void activate(LayoutId layout) override;
    bool isInputMethod(LayoutId layout) override;
    void toggleInputMethod() override;
    bool openContext() override;
    void releaseContext() override;
    // Safe from several threads at once; answers are remembered, so a text
    // asked for again costs a lookup.
    std::optional<std::vector<std::string>> reverseConversion(std::string_view text) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orv
