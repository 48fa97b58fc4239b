// Command-line options of orvalis-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec/text_codec.h"

namespace orv::cli {

struct Options {
    std::uint32_t setFlags = 0;    // bits asked for by name or by --flags
    std::uint32_t clearFlags = 0;  // bits a --layout or --kana choice switches off
    bool flagsGiven = false;       // --flags replaces the default word
    bool namedFlagsGiven = false;  // an option that chooses the output was given
    std::uint32_t flagsWord = 0;
    std::optional<bool> alt;         // 澜星注式
    std::optional<int> wubiVersion;  // 1 = 86, 2 = 98
    bool kana = false;               // Japanese kana readings (--kana, --romaji, --all-readings)
    std::optional<int> wrapWidth;
    std::optional<unsigned> threads;  // default: one per core
    InputEncoding inputEncoding = InputEncoding::detect;
    bool gbkOutput = false;
    bool crlf = false;
    bool help = false;
    bool version = false;
    std::string file;            // empty: standard input
    std::string dataFolder;      // --data; empty: ./dat, else the installed one
    std::string htmlFile;        // --html: the result as a ruby page into this file
    std::string docxFile;        // --docx: the result as a word-processor document
    bool docxFields = false;     // --fields: the document with phonetic-guide fields
    std::string pdfFile;         // --pdf: the result typeset on pages
    bool letterPaper = false;    // --paper letter (else A4)
    bool readingBeside = false;  // --beside: 注音符号 on end to the right of each character
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

// The file --html, --docx or --pdf names, and that option; empty when the
// result goes to standard output.
std::string outputFile(const Options& options);
std::string outputOption(const Options& options);

ParseResult parseOptions(const std::vector<std::string>& args);

// The flag word to convert with. The default word (the options last used in
// the dialog) applies only when no option chooses the output.
std::uint32_t effectiveFlags(const Options& options, std::uint32_t defaultFlags);

extern const char* const kUsage;

}  // namespace orv::cli
