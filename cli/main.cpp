// orvalis-cli: converts a file or standard input exactly as the dialog's
// convert button would, with the dictionaries of ./dat.
#include <unistd.h>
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

#include "core/converter_core.h"
#include "export/ruby_page.h"
#include "options.h"
#include "platform/line_ends.h"
#include "platform/mapped_file.h"
#include "platform/opencc_simplified_mapper.h"
#include "platform/system_locale.h"
#include "platform/text_codec.h"
#include "polyphone_marks.h"
#include "reading/conversion_flags.h"
#include "text/file_bytes.h"
#include "text_pieces.h"
#ifdef ORVALIS_HAVE_KANA
#include "kana/kana_annotator.h"
#include "platform/mecab_input_method.h"
#endif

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

// The folder whose dat/ holds the dictionaries: --data's parent, else the
// current directory when it has dat/, else the installed data.
std::optional<std::filesystem::path> startFolderFor(const orv::cli::Options& options,
                                                    std::string& error) {
    std::error_code ec;
    if (!options.dataFolder.empty()) {
        const std::filesystem::path dat =
            std::filesystem::absolute(options.dataFolder, ec).lexically_normal();
        const std::filesystem::path folder = dat.filename().empty() ? dat.parent_path() : dat;
        if (folder.filename() != "dat" || !std::filesystem::is_directory(folder, ec)) {
            error = "--data: " + options.dataFolder + " is not a folder named dat";
            return std::nullopt;
        }
        return folder.parent_path();
    }
    std::filesystem::path current = std::filesystem::current_path(ec);
#ifdef ORVALIS_INSTALLED_START_FOLDER
    const std::filesystem::path installed(ORVALIS_INSTALLED_START_FOLDER);
    if (!std::filesystem::is_directory(current / "dat", ec) &&
        std::filesystem::is_directory(installed / "dat", ec))
        return installed;
#endif
    return current;
}

// The tables a conversion reads: the first it cannot do without, the others
// make it poorer when they are missing.
std::vector<std::string> tablesRead(orv::Notation notation, std::uint32_t flags, bool big5) {
    switch (notation) {
        case orv::Notation::altNotation:
            return {"e8.dat", "e7.dat"};
        case orv::Notation::wubi86:
        case orv::Notation::wubi98:
            return {"e9.dat"};
        case orv::Notation::kana:
            // Kana come from the input method; only romaji need a table.
            if (flags & orv::flag::hanziOnly) return {"e1.dat"};
            return {};
        default:
            break;
    }
    std::vector<std::string> tables = {big5 ? "e6.dat" : "e3.dat", big5 ? "e5.dat" : "e2.dat"};
    if (flags & orv::flag::bopomofo) tables.emplace_back("e4.dat");
    return tables;
}

// Names every table the conversion reads that the load could not use; false
// when the conversion cannot go on without it.
bool reportLoad(const orv::LoadReport& report, const std::filesystem::path& dat,
                const std::vector<std::string>& tables) {
    bool usable = true;
    auto tell = [&](const std::vector<std::string>& names, const char* what) {
        for (const std::string& name : names) {
            const auto at = std::find(tables.begin(), tables.end(), name);
            if (at == tables.end()) continue;
            const bool needed = at == tables.begin();
            usable = usable && !needed;
            std::fprintf(stderr, "%s: %s%s %s\n", kProgram,
                         needed ? "" : "warning: ", (dat / name).c_str(), what);
        }
    };
    tell(report.missing, "is missing");
    tell(report.damaged, "is damaged");
    return usable;
}

// --html: the whole result read back into a ruby page, written to `path`.
int writeHtmlPage(orv::ConverterCore& core, orv::GbkText& input, std::uint32_t flags,
                  const orv::ConvertOptions& convert, const std::string& path) {
    const std::string result = core.convert(input.bytes, flags, convert);
    const orv::RubyPage page =
        orv::makeRubyPage(result, *orv::stackedLayout(flags), core.settings().exportOptions);
    if (!orv::writeRubyPageFile(path, orv::rubyPageFileBytes(page, input.placeholders)))
        return fail("cannot write " + path + ": " + std::strerror(errno), 1);
    return 0;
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

    std::string folderError;
    const std::optional<std::filesystem::path> startFolder = startFolderFor(options, folderError);
    if (!startFolder) return fail(folderError, 2);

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

    const bool big5 = orv::isBig5System();
    std::unique_ptr<orv::OpenccSimplifiedMapper> simplifier;
    orv::ConverterCore core(orv::CoreEnvironment{*startFolder, big5, nullptr, nullptr});
    core.readSettings();
    core.loadReplacementRules();
    // --wubi names the version; the settings' "WubiVer" is only the default.
    if (options.wubiVersion) {
        core.modes.wubiCodes = true;
        core.settings().wubiVer = *options.wubiVersion;
    }
    core.modes.altNotation = options.alt.value_or(false);
    if (options.wrapWidth) {
        core.settings().lineWrapOn = 1;
        core.settings().splitLine = *options.wrapWidth;
    }

    // Kana mode runs through the input method, found as the dialog finds it.
#ifdef ORVALIS_HAVE_KANA
    std::unique_ptr<orv::MecabInputMethod> inputMethod;
    std::unique_ptr<orv::kana::KanaAnnotator> kana;
    if (options.kana) {
        inputMethod = std::make_unique<orv::MecabInputMethod>();
        if (!inputMethod->available())
            return fail("--kana needs MeCab with mecab-ipadic-utf8: " + inputMethod->loadError(),
                        1);
        const orv::AppSettings& s = core.settings();
        kana = orv::kana::makeKanaAnnotator(*inputMethod, s.imeInputName,
                                            {s.markLeft, s.markRight, s.markFront, s.markEnd});
        if (!kana)
            return fail("--kana: no input method matches the setting IMEInputName \"" +
                            orv::gbkToUtf8(s.imeInputName) + "\"",
                        1);
        core.settings().kanaMode = true;
        core.setKana(kana.get());
    }
#else
    if (options.kana) return fail("--kana: this program was built without MeCab", 2);
#endif

    const std::uint32_t flags = orv::cli::effectiveFlags(options, core.startFlags());
    // The page pairs each reading with its characters again, which only the
    // stacked layouts with spaces allow.
    if (!options.htmlFile.empty()) {
        switch (orv::checkRubyExport(flags)) {
            case orv::RubyExportCheck::notStacked:
                return fail(
                    "--html needs the reading line above or below the hanzi line "
                    "(--layout above or --layout below)",
                    2);
            case orv::RubyExportCheck::noSpaces:
                return fail("--html needs spaces between the syllables (--spaces)", 2);
            case orv::RubyExportCheck::ok:
                break;
        }
    }
    StderrReporter reporter;
    const orv::LoadReport load = core.loadDictionaries(reporter);
    if (!reportLoad(load, core.dataFolder(), tablesRead(core.notation(), flags, big5)))
        return fail("cannot convert without the dictionaries", 1);
    if ((flags & orv::flag::segmentation) && !core.wordListsAvailable())
        std::fprintf(stderr,
                     "%s: warning: the word lists %s are missing; the text is not segmented\n",
                     kProgram, (core.dataFolder() / "分词2.txt … 分词5.txt").c_str());

    const unsigned threads = options.threads.value_or(defaultThreads());
    orv::GbkText input = orv::cli::decodeInputText(
        bytes ? std::string_view(*bytes) : mapped->bytes(), options.inputEncoding, threads);
    bytes.reset();
    mapped.reset();
    if (flags & orv::flag::traditional) {
        simplifier = std::make_unique<orv::OpenccSimplifiedMapper>();
        core.setSimplifier(simplifier.get());
    }

    orv::ConvertOptions convert;
    convert.threads = threads;
    if (!options.htmlFile.empty()) {
        convert.keepPolyphoneChars = false;
        return writeHtmlPage(core, input, flags, convert, options.htmlFile);
    }
    // Only marking needs the polyphonic characters met.
    convert.keepPolyphoneChars = (flags & orv::flag::markPolyphones) != 0;
    const orv::cli::PolyphoneMarks marks =
        isatty(fileno(stdout)) ? orv::cli::terminalMarks() : orv::cli::fileMarks();
    // The result is written piece by piece while the rest still converts.
    orv::cli::OutputWriter writer(stdout, input.placeholders, options.crlf, options.gbkOutput,
                                  convert.keepPolyphoneChars ? &marks : nullptr);
    if (!core.convertStream(input.bytes, flags, convert, writer) || std::fflush(stdout) != 0)
        return fail(std::string("cannot write: ") + std::strerror(errno), 1);
    return 0;
}
