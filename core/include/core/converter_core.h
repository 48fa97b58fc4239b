// The program's state and the operations every face calls (the dialog, the
// command line, the clipboard paths): start-up loading, reload, conversion,
// corrections of a result, added phrases and the settings. No Qt, no OS
// services; those the faces bring.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_driver.h"
#include "conversion/notation.h"
#include "core/dictionary_store.h"
#include "core/phrase_addition.h"
#include "core/reading_replacement.h"
#include "segmentation/word_list_store.h"
#include "settings/app_settings.h"
#include "settings/replacement_rules.h"
#include "settings/settings_file.h"

namespace orv {

// What a face brings to the core.
struct CoreEnvironment {
    // Every data file and the settings file are found under it.
    std::filesystem::path startFolder;
    bool big5System = false;  // reads e6.dat / e5.dat; other first-run defaults
    const SimplifiedMapper* simplifier = nullptr;  // for the traditional option
    const ExternalNotation* kana = nullptr;        // for kana mode
};

// The dialog's mode check boxes that are not in the option word.
struct ModeSwitches {
    bool altNotation = false;  // 输出澜星注式
    bool wubiCodes = false;    // 输出五笔编码 (the version is the setting "WubiVer")
};

struct ConvertOptions {
    Progress* progress = nullptr;
    unsigned threads = 1;
    bool keepPolyphoneChars = true;  // the dialog colours and corrects them
    // The input is the rest of a longer text after one of its line ends (a
    // text read in pieces): it converts as it would there.
    bool afterLineEnd = false;
};

// Everything one conversion reads, taken at one moment: converting with it
// on any thread never sees a later reload, added phrase or setting.
struct ConversionJob {
    DictionarySnapshot dictionary;
    std::shared_ptr<const SegmentationLists> wordLists;  // null: unsegmented
    EngineSwitches switches;
    const SimplifiedMapper* simplifier = nullptr;
    const ExternalNotation* kana = nullptr;
};

// The one default for how many threads a long text is converted on: one per
// core, at most eight (beyond that the text boundary and the output
// dominate); at least one.
unsigned defaultConversionThreads();

// The one place the driver's options are filled: the services of `job` with
// the face's progress, threads and wishes of `options`.
DriverOptions driverOptions(const ConversionJob& job, const ConvertOptions& options);

class ConverterCore {
  public:
    explicit ConverterCore(CoreEnvironment environment);

    // Start-up, in the order the program runs it: every setting, then the
    // replacement rules, then the dictionaries.
    void readSettings();
    void loadReplacementRules();
    // Loads every dictionary (also the reload command); a file that is
    // missing or damaged keeps what it gave before. The third-tone sandhi list
    // is read only while its switch is on.
    LoadReport loadDictionaries(Reporter& reporter);
    // Reads the third-tone sandhi list (when its switch is turned on).
    void loadThirdToneSandhiList();

    const std::filesystem::path& startFolder() const { return environment_.startFolder; }
    bool big5System() const { return environment_.big5System; }
    // A face may bring a service once it knows it needs it.
    void setSimplifier(const SimplifiedMapper* simplifier) { environment_.simplifier = simplifier; }
    void setKana(const ExternalNotation* kana) { environment_.kana = kana; }
    std::filesystem::path dataFolder() const { return environment_.startFolder / "dat"; }

    // The settings as read at start; a face changes one through the writers
    // of settings/settings_writers.h with settingsFile().
    AppSettings& settings() { return settings_; }
    const AppSettings& settings() const { return settings_; }
    SettingsFile& settingsFile() { return settingsFile_; }
    const ReplacementSettings& replacement() const { return replacement_; }
    void setReplacement(ReplacementSettings replacement) { replacement_ = std::move(replacement); }

    DictionarySnapshot dictionary() const { return dictionaries_.current(); }
    // Whether segmentation can run: the word lists are read now if they were
    // not yet.
    bool wordListsAvailable() { return wordLists_.lists() != nullptr; }

    ModeSwitches modes;
    // The notation a conversion with the option word `flags` makes, as the
    // dialog's state chooses it (kana mode, Wubi, 澜星注式, 注音符号).
    Notation notation(std::uint32_t flags) const;
    // The switches a conversion with the last flags runs with now.
    EngineSwitches engineSwitches() const;
    // The .dat tables a conversion with `flags` reads now: the first is the
    // one it cannot do without, the others only make the result poorer when
    // they are missing.
    std::vector<DatTable> tablesRead(std::uint32_t flags) const;
    // The option word of the first start, or the one saved as "Type".
    std::uint32_t startFlags() const;

    // The main conversion (the convert button, the command line): converts
    // `input` (GBK) with `flags`, handing the result to `sink` piece by
    // piece. With the segmentation flag, `input` becomes the segmented text.
    // Records the flags, the polyphonic characters met and the text before
    // segmentation. False when the sink stopped it.
    bool convertStream(std::string& input, std::uint32_t flags, const ConvertOptions& options,
                       PieceSink& sink);
    // The same, the whole result at once.
    std::string convert(std::string& input, std::uint32_t flags, const ConvertOptions& options);

    // What a conversion of another text reads now (clipboard, captured word).
    ConversionJob job() { return jobFor(session_.lastFlags); }
    // Converts `input` with a job; `preSegmentation`, if given, receives the
    // text before segmentation. Changes no state of the core: safe on another
    // thread.
    static std::string convertWith(const ConversionJob& job, std::string input, std::uint32_t flags,
                                   std::string* preSegmentation = nullptr);

    std::uint32_t lastFlags() const { return session_.lastFlags; }
    void setLastFlags(std::uint32_t flags) { session_.lastFlags = flags; }
    const std::string& polyphoneCharsInResult() const { return session_.polyphoneCharsInResult; }
    const std::string& preSegmentationText() const { return session_.preSegmentationText; }
    void setPreSegmentationText(std::string text) {
        session_.preSegmentationText = std::move(text);
    }

    // Set when a reading was replaced by hand in the result; the next
    // conversion asks before it overwrites the result.
    bool resultHandEdited = false;

    // Replaces the reading of the character `character` at `tipCharIndex` of
    // `resultText` (the polyphone tip and the reading editor). Sets
    // resultHandEdited when the result was handled.
    ReadingReplacement replaceReading(std::string& resultText, std::size_t tipCharIndex,
                                      std::string_view character, std::string_view newReading);

    // Adds phrases for a polyphonic character; later conversions use them at
    // once. Saved only by savePhrases.
    PhraseAddition addPhrases(std::string_view character, std::string_view reading,
                              std::string_view phrases);
    // Writes the whole phrase map to phraseFile(). False when it cannot be
    // written.
    bool savePhrases();
    // dat/e2.dat: added phrases go there on a Big5 system too.
    std::filesystem::path phraseFile() const {
        return dataFolder() / datFileName(DatTable::phrases, /*big5System=*/false);
    }

  private:
    LoadOptions loadOptions() const;
    // A job whose word lists are there when `flags` segment.
    ConversionJob jobFor(std::uint32_t flags);

    CoreEnvironment environment_;
    SettingsFile settingsFile_;
    AppSettings settings_;
    ReplacementSettings replacement_;
    DictionaryStore dictionaries_;
    WordListStore wordLists_;
    ConversionSession session_;
};

}  // namespace orv
