#include "options.h"

#include <charconv>
#include <string_view>

#include "reading/conversion_flags.h"
#include "settings/option_notation.h"

namespace orv::cli {

const char* const kUsage =
    "Usage: orvalis-cli [OPTIONS] [FILE]\n"
    "Annotates Chinese text with its pronunciation. Reads FILE (or standard input),\n"
    "writes the result to standard output. Dictionaries and the settings file\n"
    "Orvalis.ini are read from the folder dat in the current directory (or the\n"
    "installed one when there is none, or from --data). Without an option that\n"
    "chooses the output, the options last used in the dialog apply (first run:\n"
    "capitalised, tone marks, letter forms, spaces, traditional characters).\n"
    "Given options start from nothing, or from --flags.\n"
    "\n"
    "Readings:\n"
    "  --tone-digits          keep tone digits (zhong1)\n"
    "  --tone-marks           tone marks (zhōng)\n"
    "  --bopomofo             注音符号 instead of pinyin letters\n"
    "  --capitalize           first letter upper case\n"
    "  --upper                all capitals\n"
    "  --initials             first letter only\n"
    "  --letter-forms         write ɑ, ɡ and ü\n"
    "  --spaces               spaces between syllables\n"
    "  --hanzi-only           drop ASCII characters except line feeds\n"
    "  --traditional          map traditional characters to simplified first\n"
    "  --segment              split the text into words first\n"
    "  --mark-polyphones      mark polyphonic characters in the result, as the dialog\n"
    "                         colours them: in colour on a terminal, else as {行}\n"
    "  --alt                  the 澜星注式 notation\n"
    "  --wubi 86|98           Wubi codes instead of readings\n"
    "Japanese (through MeCab and its IPA dictionary):\n"
    "  --kana                 kana readings of the kanji (漢字(かんじ)); the\n"
    "                         layouts, --spaces, --capitalize and --upper apply\n"
    "  --romaji               romaji instead of kana (implies --kana)\n"
    "  --all-readings         every reading the dictionary offers, joined by |\n"
    "                         (implies --kana)\n"
    "Layout:\n"
    "  --layout reading       readings only (default)\n"
    "  --layout above         reading line above the hanzi line\n"
    "  --layout below         reading line below the hanzi line\n"
    "  --layout hanzi-left    中(zhong)\n"
    "  --layout reading-left  zhong(中)\n"
    "Other:\n"
    "  --flags N              the whole option word, decimal or 0x-hex\n"
    "  --wrap N               wrap input lines every N columns first\n"
    "  --input-encoding utf8|gbk   default: detected\n"
    "  --output-encoding utf8|gbk  default: utf8\n"
    "  --crlf                 keep CR LF line ends\n"
    "  --threads N            convert long texts on N threads (default: one per core)\n"
    "  --html FILE            write the result as an HTML page with the readings as\n"
    "                         ruby text over the characters (needs --layout above or\n"
    "                         below and --spaces; fonts, sizes and colours from the\n"
    "                         settings file); nothing goes to standard output\n"
    "  --docx FILE            write the result as a word-processor document (.docx)\n"
    "                         with the readings as ruby text over the characters,\n"
    "                         as the dialog's Word export does (same needs as --html)\n"
    "  --fields               with --docx: a phonetic-guide field (EQ) for every run\n"
    "                         of characters instead of the pasted page\n"
    "  --pdf FILE             write the result typeset on pages as a PDF file, each\n"
    "                         reading centred over its characters (same needs as\n"
    "                         --html; fonts, sizes and colours from the settings file)\n"
    "  --paper a4|letter      with --pdf: the paper size (default: a4)\n"
    "  --beside               with --pdf: 注音符号 readings on end to the right of\n"
    "                         each character, as Taiwanese books print them\n"
    "  --data DIR             the data folder (named dat) to read instead of ./dat\n"
    "  -h, --help             show this help\n"
    "  --version              show the version\n";

namespace {

struct NamedFlag {
    std::string_view name;
    std::uint32_t bit;
};

constexpr NamedFlag kNamedFlags[] = {
    {"--tone-digits", flag::toneDigits},
    {"--capitalize", flag::capitalize},
    {"--upper", flag::allCaps},
    {"--initials", flag::firstLetter},
    {"--hanzi-only", flag::hanziOnly},
    {"--spaces", flag::spaces},
    {"--traditional", flag::traditional},
    {"--tone-marks", flag::toneMarks},
    {"--letter-forms", flag::letterForms},
    {"--mark-polyphones", flag::markPolyphones},
    {"--segment", flag::segmentation},
};

constexpr std::uint32_t kLayoutBits =
    flag::readingAbove | flag::hanziAbove | flag::hanziLeft | flag::readingLeft;

std::optional<std::uint32_t> layoutBit(std::string_view name) {
    if (name == "reading") return 0u;
    if (name == "above") return flag::readingAbove;
    if (name == "below") return flag::hanziAbove;
    if (name == "hanzi-left") return flag::hanziLeft;
    if (name == "reading-left") return flag::readingLeft;
    return std::nullopt;
}

std::optional<std::uint64_t> parseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

ParseResult error(std::string message) {
    return ParseResult{std::nullopt, std::move(message)};
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool paperGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        bool named = false;
        for (const NamedFlag& f : kNamedFlags) {
            if (arg == f.name) {
                o.setFlags |= f.bit;
                o.namedFlagsGiven = true;
                named = true;
            }
        }
        if (named) continue;
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--bopomofo") {
            o.setFlags = flagsFor(Notation::bopomofo, o.setFlags);
            o.namedFlagsGiven = true;
        } else if (arg == "--alt") {
            o.alt = true;
        } else if (arg == "--kana") {
            // As the dialog's kana check box, which unticks "all readings"
            // (the tone-marks box); Chinese word boundaries have no place in
            // Japanese either.
            o.kana = true;
            o.clearFlags |= flag::toneMarks | flag::segmentation;
        } else if (arg == "--romaji" || arg == "--all-readings") {
            o.kana = true;
            o.setFlags |= arg == "--romaji" ? flag::hanziOnly : flag::toneMarks;
            o.namedFlagsGiven = true;
        } else if (arg == "--crlf") {
            o.crlf = true;
        } else if (arg == "--flags") {
            if (!value(v)) return error("--flags needs a value");
            auto n = parseNumber(v);
            if (!n || *n > 0xFFFFFFFFu) return error("bad value for --flags: " + v);
            o.flagsGiven = true;
            o.flagsWord = static_cast<std::uint32_t>(*n);
        } else if (arg == "--layout") {
            if (!value(v)) return error("--layout needs a value");
            auto bit = layoutBit(v);
            if (!bit) return error("bad value for --layout: " + v);
            o.namedFlagsGiven = true;
            o.clearFlags |= kLayoutBits;
            o.setFlags = (o.setFlags & ~kLayoutBits) | *bit;
        } else if (arg == "--wubi") {
            if (!value(v)) return error("--wubi needs a value");
            if (v != "86" && v != "98") return error("bad value for --wubi (86 or 98): " + v);
            o.wubiVersion = v == "86" ? 1 : 2;
        } else if (arg == "--wrap") {
            if (!value(v)) return error("--wrap needs a value");
            auto n = parseNumber(v);
            if (!n || *n == 0 || *n > 100000) return error("bad value for --wrap: " + v);
            o.wrapWidth = static_cast<int>(*n);
        } else if (arg == "--threads") {
            if (!value(v)) return error("--threads needs a value");
            auto n = parseNumber(v);
            if (!n || *n == 0 || *n > 64) return error("bad value for --threads (1 to 64): " + v);
            o.threads = static_cast<unsigned>(*n);
        } else if (arg == "--data") {
            if (!value(v) || v.empty()) return error("--data needs a folder");
            o.dataFolder = v;
        } else if (arg == "--html") {
            if (!value(v) || v.empty()) return error("--html needs a file name");
            o.htmlFile = v;
        } else if (arg == "--docx") {
            if (!value(v) || v.empty()) return error("--docx needs a file name");
            o.docxFile = v;
        } else if (arg == "--pdf") {
            if (!value(v) || v.empty()) return error("--pdf needs a file name");
            o.pdfFile = v;
        } else if (arg == "--paper") {
            if (!value(v)) return error("--paper needs a value");
            const bool a4 = v == "a4" || v == "A4";
            o.letterPaper = v == "letter" || v == "Letter";
            if (!a4 && !o.letterPaper) return error("bad value for --paper (a4 or letter): " + v);
            paperGiven = true;
        } else if (arg == "--beside") {
            o.readingBeside = true;
        } else if (arg == "--fields") {
            o.docxFields = true;
        } else if (arg == "--input-encoding") {
            if (!value(v)) return error("--input-encoding needs a value");
            if (v == "utf8" || v == "utf-8") {
                o.inputEncoding = InputEncoding::utf8;
            } else if (v == "gbk") {
                o.inputEncoding = InputEncoding::gbk;
            } else {
                return error("bad value for --input-encoding (utf8 or gbk): " + v);
            }
        } else if (arg == "--output-encoding") {
            if (!value(v)) return error("--output-encoding needs a value");
            if (v != "utf8" && v != "utf-8" && v != "gbk")
                return error("bad value for --output-encoding (utf8 or gbk): " + v);
            o.gbkOutput = v == "gbk";
        } else if (arg == "-" || arg.empty() || arg[0] != '-') {
            if (!o.file.empty()) return error("only one input file may be given");
            o.file = arg == "-" ? std::string() : arg;
        } else {
            return error("unknown option: " + arg);
        }
    }
    if (o.docxFields && o.docxFile.empty()) return error("--fields needs --docx FILE");
    if (int(!o.docxFile.empty()) + int(!o.htmlFile.empty()) + int(!o.pdfFile.empty()) > 1)
        return error("only one of --html, --docx and --pdf may be given");
    if ((paperGiven || o.readingBeside) && o.pdfFile.empty())
        return error(std::string(paperGiven ? "--paper" : "--beside") + " needs --pdf FILE");
    return ParseResult{o, {}};
}

std::string outputFile(const Options& options) {
    if (!options.htmlFile.empty()) return options.htmlFile;
    if (!options.docxFile.empty()) return options.docxFile;
    return options.pdfFile;
}

std::string outputOption(const Options& options) {
    if (!options.htmlFile.empty()) return "--html";
    if (!options.docxFile.empty()) return "--docx";
    return options.pdfFile.empty() ? std::string() : "--pdf";
}

std::uint32_t effectiveFlags(const Options& options, std::uint32_t defaultFlags) {
    const std::uint32_t base =
        options.flagsGiven ? options.flagsWord : (options.namedFlagsGiven ? 0 : defaultFlags);
    return (base & ~options.clearFlags) | options.setFlags;
}

}  // namespace orv::cli
