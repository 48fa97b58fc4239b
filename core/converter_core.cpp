#include "core/converter_core.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "dictionary/scrambled_file.h"
#include "reading/conversion_flags.h"
#include "settings/engine_switches.h"
#include "settings/option_notation.h"
#include "settings/saved_options.h"
#include "text/file_bytes.h"

namespace orv {

namespace {

// Collects a result whole.
class WholeText final : public PieceSink {
  public:
    bool deliver(std::string& piece) override {
        if (text.empty())
            text.swap(piece);
        else
            text += piece;
        return true;
    }
    std::string text;
};

}  // namespace

ConverterCore::ConverterCore(CoreEnvironment environment)
    : environment_(std::move(environment)),
      settingsFile_(settingsPath(environment_.startFolder)),
      wordLists_(environment_.startFolder) {
    settings_.startFolder = environment_.startFolder;
}

void ConverterCore::readSettings() {
    orv::readSettings(settingsFile_, settings_);
    settings_.startFolder = environment_.startFolder;
}

void ConverterCore::loadReplacementRules() {
    replacement_ = orv::loadReplacementRules(settingsFile_);
}

LoadOptions ConverterCore::loadOptions() const {
    return LoadOptions{environment_.big5System, settings_.shangShengBianDiao != 0};
}

LoadReport ConverterCore::loadDictionaries(Reporter& reporter) {
    return dictionaries_.load(environment_.startFolder, loadOptions(), reporter);
}

void ConverterCore::loadThirdToneSandhiList() {
    const std::filesystem::path file = dataFolder() / "shangshengbiandiao.txt";
    // A missing list leaves the tables as they are: nothing to publish.
    dictionaries_.modify(
        [&](CharDictionary& dict) { return readPlainFile(file, dict.thirdToneSandhi); });
}

unsigned defaultConversionThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, 8u);
}

DriverOptions driverOptions(const ConversionJob& job, const ConvertOptions& options) {
    DriverOptions driver;
    driver.simplifier = job.simplifier;
    driver.wordLists = job.wordLists.get();
    driver.external = job.kana;
    driver.progress = options.progress;
    driver.threads = options.threads;
    driver.keepPolyphoneChars = options.keepPolyphoneChars;
    driver.afterLineEnd = options.afterLineEnd;
    return driver;
}

std::vector<DatTable> ConverterCore::tablesRead(std::uint32_t flags) const {
    switch (notation(flags)) {
        case Notation::altNotation:
            return {DatTable::altCharReadings, DatTable::altPhrases};
        case Notation::wubi86:
        case Notation::wubi98:
            return {DatTable::wubi};
        case Notation::kana:
            // Kana come from the input method; only romaji need a table.
            if (flags & flag::hanziOnly) return {DatTable::kana};
            return {};
        case Notation::bopomofo:
            return {DatTable::charReadings, DatTable::phrases, DatTable::bopomofo};
        case Notation::pinyin:
            break;
    }
    return {DatTable::charReadings, DatTable::phrases};
}

Notation ConverterCore::notation(std::uint32_t flags) const {
    return notationOf(flags, NotationSwitches{settings_.kanaMode, modes.wubiCodes,
                                              settings_.wubiVer, modes.altNotation});
}

EngineSwitches ConverterCore::engineSwitches() const {
    EngineSwitches switches;
    fillEngineSwitches(switches, settings_, replacement_);
    switches.notation = notation(session_.lastFlags);
    return switches;
}

std::uint32_t ConverterCore::startFlags() const {
    return restoredOptionFlags(settings_.type, environment_.big5System);
}

bool ConverterCore::convertStream(std::string& input, std::uint32_t flags,
                                  const ConvertOptions& options, PieceSink& sink) {
    const ConversionJob job = jobFor(flags);
    return runConversionStream(*job.dictionary, job.switches, session_, input, flags,
                               driverOptions(job, options), sink);
}

std::string ConverterCore::convert(std::string& input, std::uint32_t flags,
                                   const ConvertOptions& options) {
    WholeText whole;
    convertStream(input, flags, options, whole);
    return std::move(whole.text);
}

ConversionJob ConverterCore::jobFor(std::uint32_t flags) {
    ConversionJob job;
    job.dictionary = dictionaries_.current();
    job.switches = engineSwitches();
    job.switches.notation = notation(flags);
    if (flags & flag::segmentation) job.wordLists = wordLists_.lists();
    job.simplifier = environment_.simplifier;
    job.kana = environment_.kana;
    return job;
}

std::string ConverterCore::convertWith(const ConversionJob& job, std::string input,
                                       std::uint32_t flags, std::string* preSegmentation) {
    ConversionSession session;
    std::string result = runConversion(*job.dictionary, job.switches, session, input, flags,
                                       driverOptions(job, {.keepPolyphoneChars = false}));
    if (preSegmentation && (flags & flag::segmentation))
        *preSegmentation = std::move(session.preSegmentationText);
    return result;
}

ReadingReplacement ConverterCore::replaceReading(std::string& resultText, std::size_t tipCharIndex,
                                                 std::string_view character,
                                                 std::string_view newReading) {
    ReadingReplacement outcome = orv::replaceReading(
        resultText, tipCharIndex, character, newReading, session_.lastFlags, settings_.markRight);
    if (outcome.outcome == ReadingReplacement::Outcome::replaced) resultHandEdited = true;
    return outcome;
}

PhraseAddition ConverterCore::addPhrases(std::string_view character, std::string_view reading,
                                         std::string_view phrases) {
    PhraseAddition addition;
    dictionaries_.modify([&](CharDictionary& dict) {
        addition = orv::addPhrases(dict.polyphonePhrases, character, reading, phrases);
        return addition.mapChanged;
    });
    return addition;
}

bool ConverterCore::savePhrases() {
    return savePhraseFile(dictionaries_.current()->polyphonePhrases, phraseFile());
}

}  // namespace orv
