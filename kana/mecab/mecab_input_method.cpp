#include "kana/mecab/mecab_input_method.h"

#include <mecab.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "codec/text_codec.h"
#include "text/utf8.h"

namespace orv {

namespace {

// Analyses looked at for other readings; each one costs a search of the
// lattice, and further ones rarely read the words differently.
constexpr int kAnalyses = 8;
// Remembered answers; past this many the memory starts afresh.
constexpr std::size_t kRememberedTexts = 1 << 17;
// The feature field that holds the reading in IPA-dictionary entries.
constexpr int kReadingField = 7;

// Field `index` of a comma-separated feature text; empty when absent.
std::string_view featureField(const char* feature, int index) {
    std::string_view rest = feature ? feature : "";
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return {};
        rest.remove_prefix(comma + 1);
    }
    return rest.substr(0, rest.find(','));
}

// The entry's reading, or empty when the dictionary gives none ("*").
std::string_view readingOf(const MeCab::Node* node) {
    const std::string_view reading = featureField(node->feature, kReadingField);
    return reading == "*" ? std::string_view() : reading;
}

// Whether `utf8` is a reading: kana and ー only (an entry may give a symbol
// or a digit as its own reading).
bool isKanaText(std::string_view utf8) {
    if (utf8.empty() || utf8.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < utf8.size(); i += 3) {
        if (static_cast<unsigned char>(utf8[i]) != 0xE3) return false;
        const char32_t c = ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                           (static_cast<unsigned char>(utf8[i + 2]) & 0x3F) | 0x3000;
        const bool hiragana = c >= U'\u3041' && c <= U'\u3096';
        const bool katakana = (c >= U'\u30A1' && c <= U'\u30FA') || c == U'\u30FC';
        if (!hiragana && !katakana) return false;
    }
    return true;
}

// Katakana ァ..ン become their hiragana ぁ..ん, which GBK holds; ヴ ヵ ヶ
// would become hiragana that GBK lacks and stay as they are.
std::string toHiragana(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0xE3 && i + 2 < utf8.size()) {
            const char32_t c = ((b & 0x0F) << 12) |
                               ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                               (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            appendUtf8(out, c >= U'\u30A1' && c <= U'\u30F3' ? c - 0x60 : c);
            i += 3;
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

}  // namespace

struct MecabInputMethod::Impl {
    std::string error;
    MeCab::Model* model = nullptr;
    MeCab::Tagger* tagger = nullptr;
    MeCab::Lattice* lattice = nullptr;

    std::mutex mutex;  // guards everything below and the lattice
    LayoutId active = keyboardLayout;
    std::string sentence;  // the lattice points into it
    std::unordered_map<std::string, std::vector<std::string>> remembered;

    ~Impl() {
        delete lattice;
        delete tagger;
        delete model;
    }

    bool available() const { return lattice != nullptr; }

    // The analysis the lattice holds now: its reading (empty when a word of
    // it has none) and where its words end.
    struct Analysis {
        std::string reading;
        std::vector<std::size_t> wordEnds;
    };
    Analysis analysis() const {
        Analysis found;
        bool read = true;
        for (const MeCab::Node* node = lattice->bos_node()->next;
             node && node->stat != MECAB_EOS_NODE; node = node->next) {
            found.wordEnds.push_back(
                static_cast<std::size_t>(node->surface + node->length - sentence.data()));
            const std::string_view part = readingOf(node);
            read = read && node->stat != MECAB_UNK_NODE && !part.empty();
            if (read) found.reading += part;
        }
        if (!read) found.reading.clear();
        return found;
    }

    // Readings of `text` (UTF-8), in hiragana, each once: the best
    // analysis, the entries whose surface is the whole text, then the next
    // analyses that cut the text into the same words as the best one (other
    // readings of its words, not guesses from other cuts: 今日 is read
    // こんにち, never 今 + 日).
    std::vector<std::string> readings(std::string_view text) {
        std::vector<std::string> found;
        auto add = [&](std::string_view katakana) {
            if (!isKanaText(katakana)) return;
            std::string reading = toHiragana(katakana);
            if (std::find(found.begin(), found.end(), reading) == found.end())
                found.push_back(std::move(reading));
        };
        sentence.assign(text);
        lattice->clear();
        lattice->set_request_type(MECAB_NBEST);
        lattice->set_sentence(sentence.c_str(), sentence.size());
        if (!tagger->parse(lattice) || !lattice->next()) return found;
        const Analysis best = analysis();
        add(best.reading);

        // Entries found at the start are listed last first; the whole-text
        // ones are wanted in the dictionary's order.
        std::vector<const MeCab::Node*> whole;
        for (const MeCab::Node* node = lattice->begin_nodes(0); node; node = node->bnext)
            if (node->stat == MECAB_NOR_NODE && node->length == sentence.size())
                whole.push_back(node);
        for (auto node = whole.rbegin(); node != whole.rend(); ++node)
            add(readingOf(*node));

        for (int n = 1; n < kAnalyses && lattice->next(); ++n) {
            const Analysis next = analysis();
            if (next.wordEnds == best.wordEnds) add(next.reading);
        }
        return found;
    }
};

MecabInputMethod::MecabInputMethod(std::string dictionaryFolder) : impl_(std::make_unique<Impl>()) {
    // No resource file: the system's may name another dictionary or none.
    const std::string args = "-r /dev/null -d " + dictionaryFolder;
    impl_->model = MeCab::createModel(args.c_str());
    if (!impl_->model) {
        impl_->error = MeCab::getLastError();
        if (impl_->error.empty()) impl_->error = "MeCab cannot load " + dictionaryFolder;
        return;
    }
    impl_->tagger = impl_->model->createTagger();
    impl_->lattice = impl_->model->createLattice();
    if (!impl_->tagger || !impl_->lattice) {
        impl_->error = "MeCab cannot analyse with " + dictionaryFolder;
        delete impl_->lattice;
        impl_->lattice = nullptr;
    }
}

MecabInputMethod::~MecabInputMethod() = default;

bool MecabInputMethod::available() const {
    return impl_->available();
}

const std::string& MecabInputMethod::loadError() const {
    return impl_->error;
}

LayoutId MecabInputMethod::activeLayout() {
    std::lock_guard lock(impl_->mutex);
    return impl_->active;
}

std::vector<LayoutId> MecabInputMethod::installedLayouts(std::size_t max) {
    std::vector<LayoutId> layouts{keyboardLayout};
    if (impl_->available()) layouts.push_back(japaneseLayout);
    if (layouts.size() > max) layouts.resize(max);
    return layouts;
}

std::string MecabInputMethod::description(LayoutId layout) {
    return layout == japaneseLayout && impl_->available() ? japaneseDescription : "";
}

void MecabInputMethod::activate(LayoutId layout) {
    std::lock_guard lock(impl_->mutex);
    if (layout == keyboardLayout || (layout == japaneseLayout && impl_->available()))
        impl_->active = layout;
}

bool MecabInputMethod::isInputMethod(LayoutId layout) {
    return layout == japaneseLayout && impl_->available();
}

void MecabInputMethod::toggleInputMethod() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->available())
        impl_->active = impl_->active == japaneseLayout ? keyboardLayout : japaneseLayout;
}

bool MecabInputMethod::openContext() {
    return impl_->available();
}

void MecabInputMethod::releaseContext() {}

std::optional<std::vector<std::string>> MecabInputMethod::reverseConversion(std::string_view text) {
    if (!impl_->available()) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    const std::string key(text);
    if (const auto known = impl_->remembered.find(key); known != impl_->remembered.end())
        return known->second;

    std::vector<std::string> candidates;
    for (const std::string& reading : impl_->readings(gbkToUtf8(text))) {
        // A reading GBK cannot hold whole would come back altered.
        GbkText gbk = utf8ToGbk(reading);
        if (gbk.complete && gbk.validUtf8 && gbk.placeholders.empty())
            candidates.push_back(std::move(gbk.bytes));
    }
    if (impl_->remembered.size() >= kRememberedTexts) impl_->remembered.clear();
    impl_->remembered.emplace(key, candidates);
    return candidates;
}

}  // namespace orv
