#include "bench_data.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "dictionary/dictionary_loader.h"
#include "synthetic_dat.h"
#include "text/file_bytes.h"
#include "text/gbk.h"
#include "text/reporter.h"

namespace orv::bench {
namespace {

constexpr std::size_t kTextBytes = 1000 * 1000;

class SyntheticFolder {
  public:
    SyntheticFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "orvalis-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) path_ = made;
        if (path_.empty() || !writeSyntheticDat(path_))
            std::fprintf(stderr, "orvalis_bench: cannot write the synthetic dat folder\n");
    }
    ~SyntheticFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    SyntheticFolder(const SyntheticFolder&) = delete;
    SyntheticFolder& operator=(const SyntheticFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Cuts at a character boundary so no lead byte is left dangling.
std::string headOf(const std::string& text, std::size_t bytes) {
    std::size_t end = 0;
    while (end < text.size() && end < bytes)
        end += gbk::charLength(text, end);
    return text.substr(0, end);
}

}  // namespace

const std::filesystem::path& startFolder() {
    static const std::filesystem::path folder = [] {
        if (const char* given = std::getenv("ORVALIS_BENCH_START"))
            return std::filesystem::path(given);
        static SyntheticFolder synthetic;
        return synthetic.path();
    }();
    return folder;
}

const CharDictionary& loadedDictionary() {
    static const CharDictionary dict = [] {
        CharDictionary d;
        SilentReporter silent;
        loadDictionary(d, startFolder(), LoadOptions{}, silent);
        return d;
    }();
    return dict;
}

const std::string& gbkText() {
    static const std::string text = [] {
        if (const char* given = std::getenv("ORVALIS_BENCH_TEXT"))
            if (auto bytes = readFileBytes(given)) return headOf(*bytes, kTextBytes);
        return syntheticGbkText(kTextBytes);
    }();
    return text;
}

const std::vector<std::string>& sampleSyllables() {
    static const std::vector<std::string> syllables = [] {
        std::set<std::string> distinct;
        std::string_view table = loadedDictionary().charReadings;
        while (!table.empty() && distinct.size() < 1000) {
            const std::size_t end = std::min(table.find('\n'), table.size());
            const std::string_view line = table.substr(0, end);
            if (line.size() > 2 && gbk::isLeadByte(line[0]))
                distinct.emplace(gbk::trim(line.substr(2)));
            table.remove_prefix(std::min(end + 1, table.size()));
        }
        distinct.erase(std::string());
        return std::vector<std::string>(distinct.begin(), distinct.end());
    }();
    return syllables;
}

}  // namespace orv::bench
