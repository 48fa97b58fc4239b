// orvalis-cli: converts a file or standard input exactly as the dialog's
// convert button would, with the dictionaries of ./dat.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "codec/line_ends.h"
#include "codec/text_codec.h"
#include "core/converter_core.h"
#include "export/word_export.h"
#include "options.h"
#include "pdf_output.h"
#include "platform/opencc/opencc_simplified_mapper.h"
#include "platform/system/atomic_file.h"
#include "platform/system/huge_pages.h"
#include "platform/system/system_locale.h"
#include "polyphone_marks.h"
#include "reading/conversion_flags.h"
#include "ruby/ruby_page.h"
#include "text/file_bytes.h"
#include "text_pieces.h"
#ifdef ORVALIS_HAVE_KANA
#include "kana/kana_annotator.h"
#include "kana/mecab/mecab_input_method.h"
#endif

namespace {

constexpr const char* kProgram = "orvalis-cli";

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

void warn(const std::string& message) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, message.c_str());
}

// Whatever escapes (an allocation that fails on a worker thread, too) ends
// the program with a message and status 1, never with an abort.
[[noreturn]] void onTerminate() {
    const char* what = "internal error";
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            what = "out of memory";
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s: %s\n", kProgram, what);
    std::fflush(stderr);
    std::_Exit(1);
}

// Standard streams the program was started without: each gets /dev/null, so
// that no file opened later takes its number and receives what the stream
// would. Returns which of 0, 1, 2 were closed (bit n for stream n).
unsigned occupyClosedStreams() {
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed |= 1u << fd;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return closed;
}

// --pdf in a program built without Qt Gui: the same program built with it
// (orvalis-cli-pdf) takes this one's place, with the same arguments,
// streams, folder and environment. It is looked for beside this program,
// then where it is installed; returns only when neither can be run.
void runPdfHelper(char** argv) {
#ifdef ORVALIS_PDF_HELPER
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) ::execv((self.parent_path() / ORVALIS_PDF_HELPER).c_str(), argv);
    ::execv(ORVALIS_INSTALLED_PDF_HELPER, argv);
#else
    (void)argv;
#endif
}

// The input's file descriptor: standard input, or FILE opened for reading.
// -1 with `error` set when it cannot be read (a folder cannot either).
int openInput(const std::string& file, bool stdinClosed, std::string& error) {
    const std::string what = file.empty() ? "standard input" : file;
    int fd = 0;
    if (file.empty() && stdinClosed) {
        error = "cannot read standard input: " + std::string(std::strerror(EBADF));
        return -1;
    }
    if (!file.empty()) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) errno = EISDIR, fd = -1;
    if (fd < 0) error = "cannot read " + what + ": " + std::strerror(errno);
    return fd;
}

// Why the output file must not be written, before anything is read: a
// folder, a read-only file (see orv::outputRefusal), or the input itself,
// which the conversion would replace before reading it whole. Empty when
// it may be written.
std::string outputRefusal(const std::string& output, int inputFd) {
    if (const int why = orv::outputRefusal(output)) return std::strerror(why);
    struct stat in {
    }, out{};
    if (::fstat(inputFd, &in) == 0 && ::stat(output.c_str(), &out) == 0 && S_ISREG(out.st_mode) &&
        in.st_dev == out.st_dev && in.st_ino == out.st_ino)
        return "it is the input";
    return {};
}

// Writes a short text whole; a failure is named with its reason.
int writeOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0)
        return 0;
    return fail(std::string("cannot write: ") + std::strerror(errno), 1);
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

// Names every table the conversion reads that the load could not use; false
// when the conversion cannot go on without it.
bool reportLoad(const orv::LoadReport& report, const std::filesystem::path& dat,
                const std::vector<orv::DatTable>& tables) {
    bool usable = true;
    for (const orv::DatTable table : tables) {
        const orv::TableProblem* problem = report.find(table);
        if (!problem) continue;
        const bool needed = table == tables.front();
        usable = usable && !needed;
        std::fprintf(stderr, "%s: %s%s\n", kProgram,
                     needed ? "" : "warning: ", orv::describeTableProblem(*problem, dat).c_str());
    }
    return usable;
}

// 0 when `path` is a file that can be read, else why not (an errno).
int unreadable(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return folder ? EISDIR : 0;
}

// Warns of each list the conversion reads that may be missing but makes the
// result poorer when it is: the word lists, the third-tone sandhi list, and
// the user's plain files when they are there but cannot be read.
void reportLists(orv::ConverterCore& core, std::uint32_t flags) {
    const std::filesystem::path dat = core.dataFolder();
    if ((flags & orv::flag::segmentation) && !core.wordListsAvailable()) {
        for (int n = 2; n <= 5; ++n) {
            const std::filesystem::path list = dat / ("分词" + std::to_string(n) + ".txt");
            if (const int why = unreadable(list))
                warn(list.string() +
                     (why == ENOENT ? " is missing"
                                    : " cannot be read: " + std::string(std::strerror(why))) +
                     "; the text is not segmented");
        }
    }
    const orv::Notation notation = core.notation(flags);
    if (orv::readsStandardTables(notation) && core.settings().shangShengBianDiao != 0) {
        const std::filesystem::path list = dat / "shangshengbiandiao.txt";
        if (const int why = unreadable(list))
            warn(list.string() +
                 (why == ENOENT ? " is missing"
                                : " cannot be read: " + std::string(std::strerror(why))) +
                 "; third-tone sandhi is not applied");
    }
    std::vector<std::string> userFiles;
    if (orv::readsStandardTables(notation)) userFiles = {"shengpizi.txt", "duoyinzi.txt"};
    if (notation == orv::Notation::altNotation)
        userFiles = {"shengpizi_yueyu.txt", "duoyinzi_yueyu.txt"};
    for (const std::string& name : userFiles) {
        // Absent, a user's file is no loss: it only adds to the tables.
        const int why = unreadable(dat / name);
        if (why != 0 && why != ENOENT)
            warn((dat / name).string() + " cannot be read: " + std::strerror(why) +
                 "; it is left out");
    }
}

// The whole result of the input, for the typeset pages. Each piece of input
// has its own placeholders: a result of several pieces is put together as
// UTF-8 and taken back to GBK whole.
std::optional<orv::GbkText> wholeResult(orv::ConverterCore& core, orv::cli::InputPieces& input,
                                        std::uint32_t flags, orv::ConvertOptions convert) {
    orv::GbkText piece;
    orv::GbkText first;
    std::string utf8;
    std::size_t count = 0;
    for (bool afterLine = false; input.next(piece); ++count, afterLine = input.endedLine()) {
        convert.afterLineEnd = afterLine;
        std::string converted = core.convert(piece.bytes, flags, convert);
        if (count == 0) {
            first.bytes = std::move(converted);
            first.placeholders = std::move(piece.placeholders);
            continue;
        }
        if (count == 1) utf8 = orv::gbkToUtf8(first.bytes, first.placeholders);
        orv::appendGbkAsUtf8(converted, piece.placeholders, false, utf8);
    }
    if (input.error() != 0) return std::nullopt;
    if (count <= 1) return first;
    return orv::utf8ToGbk(utf8);
}

// The result of the input piece by piece, for the exports that read it back
// line pair by line pair: each piece of input converted as it is asked for,
// with its own placeholders. A piece ends after a line end (but where a line
// is longer than a piece), so that each holds whole line pairs. A read that
// fails gives the export up.
orv::NextResultPiece resultPieces(orv::ConverterCore& core, orv::cli::InputPieces& input,
                                  std::uint32_t flags, orv::ConvertOptions& convert,
                                  orv::GbkText& storage) {
    return [&core, &input, flags, &convert, &storage,
            afterLine = false](const orv::GbkText*& piece) mutable {
        orv::GbkText in;
        if (!input.next(in)) {
            piece = nullptr;
            return input.error() == 0;
        }
        convert.afterLineEnd = afterLine;
        afterLine = input.endedLine();
        storage.bytes = core.convert(in.bytes, flags, convert);
        storage.placeholders = std::move(in.placeholders);
        piece = &storage;
        return true;
    };
}

// --html: the result read back into a ruby page, written to `path` as it is
// converted. A failed read is reported as such, not as a write.
int writeHtmlPage(const orv::NextResultPiece& result, std::uint32_t flags,
                  const orv::ExportOptions& style, const std::string& path,
                  const orv::cli::InputPieces& input) {
    const orv::WriteResult written = orv::writeRubyPageFile(
        path, *orv::stackedLayout(flags), style, result, (flags & orv::flag::segmentation) != 0);
    if (!written && input.error() == 0)
        return fail("cannot write " + path + ": " + written.error.message(), 1);
    return 0;
}

// --docx: the word-processor document of the result, the ruby page taken
// in, or with --fields a phonetic-guide field per run; written as it is
// converted.
int writeDocument(const orv::NextResultPiece& result, std::uint32_t flags,
                  const orv::ExportOptions& style, const std::string& path, bool fields,
                  const orv::cli::InputPieces& input) {
    const orv::WordDocumentKind kind =
        fields ? orv::WordDocumentKind::wordFields : orv::WordDocumentKind::ruby;
    const orv::WriteResult written =
        orv::writeWordDocument(kind, result, *orv::stackedLayout(flags), style, path,
                               (flags & orv::flag::segmentation) != 0);
    if (!written && input.error() == 0)
        return fail("cannot write " + path + ": " + written.error.message(), 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(onTerminate);
    // The tables, their indexes and each piece's smaller blocks fill a few
    // tens of megabytes of heap; in pages of 4 KiB that was a fault each,
    // a sixth of a run on a 10 MB text on a virtual machine.
    orv::preferHugePagesForHeap(std::size_t{32} << 20);
#ifdef M_MMAP_THRESHOLD
    // Every input piece and its result are large blocks freed before the
    // next piece. Left to itself glibc raises its mmap threshold above
    // them once one is freed and serves the next from a heap that fragments
    // with each piece converted on several threads, so the peak would creep
    // up with the length of the input; below a fixed threshold they go back
    // at once.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const orv::cli::ParseResult parsed =
        orv::cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Before any stream is touched, so that the helper finds them as given.
    if (parsed.options && !parsed.options->pdfFile.empty() && !orv::cli::pdfAvailable())
        runPdfHelper(argv);
    const unsigned closedStreams = occupyClosedStreams();
    std::ios::sync_with_stdio(false);
    if (!parsed.options) return fail(parsed.error + " (see --help)", 2);
    const orv::cli::Options& options = *parsed.options;
    // Standard output that was closed would swallow the result unseen.
    const bool toFile = !orv::cli::outputFile(options).empty();
    if ((closedStreams & 2u) && !toFile)
        return fail(std::string("cannot write: ") + std::strerror(EBADF), 1);
    if (options.help) return writeOutput(orv::cli::kUsage);
    if (options.version) return writeOutput("orvalis-cli 0.1.0\n");
    if (!options.pdfFile.empty() && !orv::cli::pdfAvailable())
        return fail("--pdf: not available in this build", 2);

    std::string folderError;
    const std::optional<std::filesystem::path> startFolder = startFolderFor(options, folderError);
    if (!startFolder) return fail(folderError, 2);

    // The input is opened first: a file that cannot be read is named before
    // anything else is said. It is read in pieces while the result is written.
    std::string inputError;
    const int inputFd = openInput(options.file, closedStreams & 1u, inputError);
    if (inputFd < 0) return fail(inputError, 1);
    const std::string inputName = options.file.empty() ? "standard input" : options.file;
    if (toFile) {
        const std::string output = orv::cli::outputFile(options);
        if (const std::string refusal = outputRefusal(output, inputFd); !refusal.empty())
            return fail("cannot write " + output + ": " + refusal, 1);
    }

    const bool big5 = orv::isBig5System();
    std::unique_ptr<orv::OpenccSimplifiedMapper> simplifier;
    orv::ConverterCore core(orv::CoreEnvironment{*startFolder, big5, nullptr, nullptr});
    core.readSettings();
    if (const int problem = core.settingsFile().readProblem())
        warn("cannot read " + core.settingsFile().path().string() + ": " + std::strerror(problem) +
             "; the default settings apply, and the file is left as it is");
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
    if (toFile) {
        const std::string option = orv::cli::outputOption(options);
        switch (orv::checkRubyExport(flags, options.kana)) {
            case orv::RubyExportCheck::notStacked:
                return fail(option +
                                " needs the reading line above or below the hanzi line "
                                "(--layout above or --layout below)",
                            2);
            case orv::RubyExportCheck::noSpaces:
                return fail(option + " needs spaces between the syllables (--spaces)", 2);
            case orv::RubyExportCheck::romajiLines:
                return fail(option +
                                " cannot pair romaji with the text: the layout writes three "
                                "lines (romaji, kana, text); use --kana",
                            2);
            case orv::RubyExportCheck::ok:
                break;
        }
    }
    // The load's own box for a damaged table is the dialog's; reportLoad
    // names each file the conversion reads and what is wrong with it instead.
    orv::SilentReporter reporter;
    const orv::LoadReport load = core.loadDictionaries(reporter);
    if (!reportLoad(load, core.dataFolder(), core.tablesRead(flags)))
        return fail("cannot convert without the dictionaries", 1);
    reportLists(core, flags);
    if (flags & orv::flag::traditional) {
        simplifier = std::make_unique<orv::OpenccSimplifiedMapper>();
        core.setSimplifier(simplifier.get());
    }

    const unsigned threads = options.threads.value_or(orv::defaultConversionThreads());
    orv::cli::InputPieces input(inputFd, options.inputEncoding, threads);
    orv::ConvertOptions convert;
    convert.threads = threads;
    int status = 0;
    std::size_t questionMarks = 0;
    if (toFile) {
        convert.keepPolyphoneChars = false;
        const orv::ExportOptions& style = core.settings().exportOptions;
        if (!options.pdfFile.empty()) {
            if (const std::optional<orv::GbkText> result =
                    wholeResult(core, input, flags, convert)) {
                if (const std::string why = orv::cli::writePdf(*result, flags, style, options);
                    !why.empty())
                    status = fail("cannot write " + options.pdfFile + ": " + why, 1);
            }
        } else {
            orv::GbkText piece;
            const orv::NextResultPiece result = resultPieces(core, input, flags, convert, piece);
            status = !options.htmlFile.empty()
                         ? writeHtmlPage(result, flags, style, options.htmlFile, input)
                         : writeDocument(result, flags, style, options.docxFile, options.docxFields,
                                         input);
        }
    } else {
        // Only marking needs the polyphonic characters met.
        convert.keepPolyphoneChars = (flags & orv::flag::markPolyphones) != 0;
        const orv::cli::PolyphoneMarks marks =
            isatty(fileno(stdout)) ? orv::cli::terminalMarks() : orv::cli::fileMarks();
        // Each piece of input is written piece by piece while the rest still
        // converts; a piece after a line end converts as it would in the
        // whole text.
        orv::cli::OutputWriter writer(stdout, options.crlf, options.gbkOutput,
                                      convert.keepPolyphoneChars ? &marks : nullptr);
        orv::GbkText piece;
        for (bool afterLine = false; input.next(piece); afterLine = input.endedLine()) {
            convert.afterLineEnd = afterLine;
            writer.setPlaceholders(piece.placeholders);
            if (!core.convertStream(piece.bytes, flags, convert, writer))
                return fail(std::string("cannot write: ") + std::strerror(writer.error()), 1);
        }
        if (input.error() == 0 && std::fflush(stdout) != 0)
            return fail(std::string("cannot write: ") + std::strerror(errno), 1);
        questionMarks = writer.questionMarks();
    }
    if (input.error() != 0)
        return fail("cannot read " + inputName + ": " + std::strerror(input.error()), 1);
    if (const std::size_t broken = input.invalidSequences()) {
        const char* encoding = input.encoding() == orv::SourceEncoding::gbk    ? "GBK"
                               : input.encoding() == orv::SourceEncoding::utf8 ? "UTF-8"
                                                                               : "UTF-16";
        warn(inputName + ": " + std::to_string(broken) + " byte sequence" +
             (broken == 1 ? " that is" : "s that are") + " not " + encoding + " became U+FFFD");
    }
    if (questionMarks != 0)
        warn(std::to_string(questionMarks) + " character" + (questionMarks == 1 ? "" : "s") +
             " that GBK cannot hold became ?");
    return status;
}
