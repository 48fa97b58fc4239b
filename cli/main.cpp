// orvalis-cli: converts a file or standard input exactly as the dialog's
// convert button would, with the dictionaries of ./dat.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "conversion/conversion_driver.h"
#include "dictionary/dictionary_loader.h"
#include "options.h"
#include "platform/line_ends.h"
#include "platform/mapped_file.h"
#include "platform/opencc_simplified_mapper.h"
#include "platform/system_locale.h"
#include "platform/text_codec.h"
#include "reading/conversion_flags.h"
#include "settings/app_settings.h"
#include "settings/engine_switches.h"
#include "settings/replacement_rules.h"
#include "settings/saved_options.h"
#include "text/file_bytes.h"
#include "text_pieces.h"

namespace {

constexpr const char* kProgram = "orvalis-cli";

class StderrReporter final : public orv::Reporter {
  public:
    void showMessage(std::string_view text, std::string_view) override {
        std::fprintf(stderr, "%s: %.*s\n", kProgram, static_cast<int>(text.size()), text.data());
    }
};

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

std::optional<std::string> readInput(const std::string& file) {
    if (!file.empty()) return orv::readFileBytes(file);
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return std::nullopt;
    return bytes;
}

// One thread per core, at most eight: beyond that the text boundary and the
// output dominate.
unsigned defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : std::min(cores, 8u);
}

bool writeOutput(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const orv::cli::ParseResult parsed =
        orv::cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) return fail(parsed.error + " (see --help)", 2);
    const orv::cli::Options& options = *parsed.options;
    if (options.help) return writeOutput(orv::cli::kUsage) ? 0 : 1;
    if (options.version) return writeOutput("orvalis-cli 0.1.0\n") ? 0 : 1;

    // A file is mapped rather than copied; a stream (or a file that cannot be
    // mapped) is read whole.
    std::unique_ptr<orv::MappedFile> mapped;
    if (!options.file.empty()) mapped = std::make_unique<orv::MappedFile>(options.file);
    std::optional<std::string> bytes;
    if (!mapped || !mapped->ok()) bytes = readInput(options.file);
    if (!bytes && !(mapped && mapped->ok())) {
        const std::string what = options.file.empty() ? "standard input" : options.file;
        return fail("cannot read " + what + ": " + std::strerror(errno), 1);
    }

    std::error_code ec;
    const std::filesystem::path startFolder = std::filesystem::current_path(ec);
    const orv::AppSettings settings = orv::loadSettings(startFolder);
    const orv::ReplacementSettings rules =
        orv::loadReplacementRules(orv::SettingsFile(orv::settingsPath(startFolder)));
    orv::EngineSwitches switches;
    orv::fillEngineSwitches(switches, settings, rules);
    // --wubi names the version; the settings' "WubiVer" is only the default.
    switches.notation = orv::chooseNotation(false, options.wubiVersion.has_value(),
                                            options.wubiVersion.value_or(settings.wubiVer),
                                            options.alt.value_or(false));

    const bool big5 = orv::isBig5System();
    orv::CharDictionary dict;
    StderrReporter reporter;
    orv::loadDictionary(dict, startFolder, orv::LoadOptions{big5, switches.thirdToneSandhi},
                        reporter);

    const std::uint32_t flags =
        orv::cli::effectiveFlags(options, orv::restoredOptionFlags(settings.type, big5));
    if (options.wrapWidth) {
        switches.lineWrapOn = true;
        switches.wrapWidth = *options.wrapWidth;
    }

    const unsigned threads = options.threads.value_or(defaultThreads());
    orv::GbkText input = orv::cli::decodeInputText(
        bytes ? std::string_view(*bytes) : mapped->bytes(), options.inputEncoding, threads);
    bytes.reset();
    mapped.reset();
    std::unique_ptr<orv::OpenccSimplifiedMapper> simplifier;
    if (flags & orv::flag::traditional)
        simplifier = std::make_unique<orv::OpenccSimplifiedMapper>();
    orv::ConversionSession session;
    orv::DriverOptions driver;
    driver.simplifier = simplifier.get();
    driver.threads = threads;
    driver.keepPolyphoneChars = false;
    // The result is written piece by piece while the rest still converts.
    orv::cli::OutputWriter writer(stdout, input.placeholders, options.crlf, options.gbkOutput);
    if (!orv::runConversionStream(dict, switches, session, startFolder, input.bytes, flags, driver,
                                  writer) ||
        std::fflush(stdout) != 0)
        return fail(std::string("cannot write: ") + std::strerror(errno), 1);
    return 0;
}
