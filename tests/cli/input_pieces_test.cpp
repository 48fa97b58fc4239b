// The command line's input read in pieces: where pieces end, that they join
// to the whole text, and that converting them one after the other gives what
// converting the whole text gives.
#include "text_pieces.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "codec/line_ends.h"
#include "codec/text_codec.h"
#include "core/converter_core.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/parallel.h"

namespace orv::cli {
namespace {

using namespace std::string_literals;

const std::string kEmoji = "\xF0\x9F\x98\x80";  // 😀

std::string utf8Of(char32_t cp) {
    std::string out;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// A file holding `bytes`, open for reading.
class InputFile {
  public:
    explicit InputFile(const std::string& bytes) {
        EXPECT_TRUE(writeFileBytes(dir.path() / "input", bytes));
        fd = ::open((dir.path() / "input").c_str(), O_RDONLY);
    }
    ~InputFile() { ::close(fd); }
    TempDir dir;
    int fd = -1;
};

struct Read {
    std::vector<std::string> pieces;  // each as UTF-8 with LF line ends
    std::vector<bool> endedLine;
    SourceEncoding encoding = SourceEncoding::utf8;
    std::size_t invalid = 0;
    int error = 0;
};

Read readPieces(int fd, std::size_t pieceSize, unsigned threads = 1,
                InputEncoding encoding = InputEncoding::detect) {
    Read read;
    InputPieces input(fd, encoding, threads, pieceSize);
    GbkText piece;
    while (input.next(piece)) {
        EXPECT_TRUE(piece.complete);
        EXPECT_LE(piece.placeholders.size(), kPlaceholdersPerText);
        read.pieces.push_back(gbkToUtf8(toLf(piece.bytes), piece.placeholders));
        read.endedLine.push_back(input.endedLine());
    }
    read.encoding = input.encoding();
    read.invalid = input.invalidSequences();
    read.error = input.error();
    return read;
}

std::string joined(const Read& read) {
    std::string all;
    for (const std::string& piece : read.pieces)
        all += piece;
    return all;
}

// Every piece ends after a line end when its line fits; a longer line is cut
// at a character boundary, never between CR and LF; the pieces join to the
// text.
TEST(InputPieces, PiecesEndAtLineEndsOrCharacterBoundaries) {
    std::string hanzi;
    for (int i = 0; i < 40; ++i)
        hanzi += "\xE4\xB8\xAD";  // 中, three bytes
    struct Case {
        const char* id;
        std::string bytes;
        std::string utf8;
        std::size_t pieceSize;
    } cases[] = {
        {"short lines", "ab\ncd\nef\n", "ab\ncd\nef\n", 4},
        {"a long line of three-byte characters", hanzi + "\n" + hanzi, hanzi + "\n" + hanzi, 16},
        {"four-byte characters", kEmoji + kEmoji + kEmoji + "a" + kEmoji,
         kEmoji + kEmoji + kEmoji + "a" + kEmoji, 6},
        {"GBK pairs",
         "\xD6\xD0\xCE\xC4"
         "a\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4",
         "中文a中文中文", 3},
        {"CR LF not parted", "abc\r\nabc\r\n", "abc\nabc\n", 4},
    };
    for (const Case& c : cases) {
        InputFile file(c.bytes);
        const Read read = readPieces(file.fd, c.pieceSize);
        EXPECT_EQ(joined(read), c.utf8) << c.id;
        EXPECT_EQ(read.invalid, 0u) << c.id;
        EXPECT_GT(read.pieces.size(), 1u) << c.id;
        for (const std::string& piece : read.pieces)
            EXPECT_EQ(piece.find("\xEF\xBF\xBD"), std::string::npos) << c.id << ": a cut character";
    }
}

// The encoding is chosen from the first piece that holds more than ASCII:
// a long ASCII start does not make GBK after it UTF-8.
TEST(InputPieces, EncodingIsChosenWhereTheTextTellsIt) {
    const std::string ascii(100, 'a');
    InputFile gbk(ascii + "\n\xD6\xD0\xCE\xC4\n");
    const Read gbkRead = readPieces(gbk.fd, 32);
    EXPECT_EQ(gbkRead.encoding, SourceEncoding::gbk);
    EXPECT_EQ(joined(gbkRead), ascii + "\n中文\n");

    InputFile utf16(
        "\xFF\xFE"
        "a\0\n\0-N\x87"
        "e\n\0"s);
    const Read utf16Read = readPieces(utf16.fd, 4);
    EXPECT_EQ(utf16Read.encoding, SourceEncoding::utf16le);
    EXPECT_EQ(joined(utf16Read), "a\n中文\n");
}

// A long text whose start reads as UTF-8 is decoded as UTF-8 before its
// encoding is chosen from the whole piece: what the choice would have been
// stands, and no character is lost on the way.
TEST(InputPieces, AStartThatReadsAsUtf8DecidesNothingAlone) {
    std::string utf8Start;
    std::string utf8Back;
    while (utf8Start.size() <= kTrustedStart) {
        utf8Start += "ls -l \xE4\xB8\xAD\xE6\x96\x87\n";  // 中文
        utf8Back += "ls -l 中文\n";
    }
    std::string gbkBody;
    std::string gbkBack;
    for (int i = 0; i < 20000; ++i) {
        gbkBody += "\xC1\xAA\xCD\xA8 \xD6\xD0\xCE\xC4\n";  // 联通 中文
        gbkBack += "联通 中文\n";
    }
    const std::string asciiStart(kTrustedStart + 10, 'a');
    struct Case {
        const char* id;
        std::string bytes;
        SourceEncoding encoding;
        std::string utf8;
        std::size_t invalid;
    } cases[] = {
        {"UTF-8 throughout", utf8Start + utf8Start, SourceEncoding::utf8, utf8Back + utf8Back, 0},
        {"UTF-8 with a stray byte late", utf8Start + "\xFF\n" + utf8Start, SourceEncoding::utf8,
         utf8Back + "\xEF\xBF\xBD\n" + utf8Back, 1},
        {"GBK after a UTF-8 start", utf8Start + gbkBody, SourceEncoding::gbk, "", 0},
        {"GBK after ASCII", asciiStart + "\n" + gbkBody, SourceEncoding::gbk,
         asciiStart + "\n" + gbkBack, 0},
        {"ASCII, then UTF-8", asciiStart + "\n" + utf8Start, SourceEncoding::utf8,
         asciiStart + "\n" + utf8Back, 0},
    };
    for (const Case& c : cases) {
        for (const unsigned threads : {1u, 2u}) {
            InputFile file(c.bytes);
            const Read read = readPieces(file.fd, kInputPieceSize, threads);
            EXPECT_EQ(read.encoding, c.encoding) << c.id;
            EXPECT_EQ(read.invalid, c.invalid) << c.id;
            ASSERT_EQ(read.pieces.size(), 1u) << c.id;
            // The GBK body read after its UTF-8 start: every GBK character
            // comes back (the UTF-8 start is no GBK text, so only the end
            // is compared).
            if (c.utf8.empty())
                EXPECT_TRUE(joined(read).ends_with(gbkBack)) << c.id;
            else
                EXPECT_EQ(joined(read), c.utf8) << c.id;
        }
    }
}

// A text with more distinct characters outside GBK than one piece's codes
// hold, on as many threads as asked: every character comes back, and where
// the pieces end does not depend on the threads.
TEST(InputPieces, AnyNumberOfCharactersOutsideGbkOnAnyThreads) {
    std::string text;
    char32_t n = 0;
    // Long enough to be decoded in parts at once.
    while (text.size() < kPartedMinimum + 100000) {
        for (int k = 0; k < 40; ++k)
            text += utf8Of(0x20000 + n++ % 40000);
        text += "\xE4\xB8\xAD\n";
    }
    std::vector<std::vector<std::string>> byThreads;
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        InputFile file(text);
        const Read read = readPieces(file.fd, kInputPieceSize, threads);
        EXPECT_EQ(joined(read), text) << threads;
        byThreads.push_back(read.pieces);
    }
    for (const auto& pieces : byThreads)
        EXPECT_EQ(pieces, byThreads[0]);
    EXPECT_GT(byThreads[0].size(), 1u);
}

// The input is read as it is converted: the first piece comes while the
// writer at the other end of the pipe has not finished.
TEST(InputPieces, AStreamIsReadPieceByPiece) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::atomic<bool> firstPieceTaken = false;
    std::thread writer([&] {
        const std::string block(4096, 'x');
        for (int i = 0; i < 64; ++i)
            if (::write(ends[1], block.data(), block.size()) < 0) break;
        // Nothing more until the reader has a piece (or the wait gives up).
        for (int waited = 0; !firstPieceTaken && waited < 2000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (::write(ends[1], "\n", 1) < 0) {
        }
        ::close(ends[1]);
    });
    InputPieces input(ends[0], InputEncoding::detect, 1, 16384);
    GbkText piece;
    ASSERT_TRUE(input.next(piece));
    firstPieceTaken = true;
    EXPECT_EQ(piece.bytes.size(), 16384u);
    std::size_t total = piece.bytes.size();
    while (input.next(piece))
        total += piece.bytes.size();
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(total, 64u * 4096 + 2);  // the final LF as CR LF
}

// A file that shrinks while it is read ends where it now ends; one that
// cannot be read says why.
TEST(InputPieces, AFileThatShrinksOrCannotBeRead) {
    std::string lines;
    while (lines.size() < (std::size_t{3} << 20))
        lines += std::string(99, 'a') + "\n";
    InputFile file(lines);
    InputPieces input(file.fd, InputEncoding::detect, 1, 4096);
    GbkText piece;
    ASSERT_TRUE(input.next(piece));
    ASSERT_EQ(::truncate((file.dir.path() / "input").c_str(), 5000), 0);
    std::size_t total = piece.bytes.size();
    while (input.next(piece))
        total += piece.bytes.size();
    EXPECT_EQ(input.error(), 0);
    EXPECT_LT(total, lines.size());

    TempDir folder;
    const int fd = ::open(folder.path().c_str(), O_RDONLY);
    InputPieces fromFolder(fd, InputEncoding::detect, 1);
    EXPECT_FALSE(fromFolder.next(piece));
    EXPECT_EQ(fromFolder.error(), EISDIR);
    ::close(fd);
}

// Pieces cut at line ends convert, one after the other, to what the whole
// text converts to, in every layout, with segmentation and line wrap too;
// a piece that starts a line converts as that line does in the whole text.
TEST(InputPieces, PiecesConvertAsTheWholeText) {
    const std::filesystem::path startFolder = std::filesystem::path(ORVALIS_DAT_DIR).parent_path();
    const std::string lines =
        "银行行长说：你好，中国！\n" + kEmoji +
        "开头的一行，一个七天八个不对\n"
        "　全角空格开头的中国人民\n，逗号开头\r\n\nabc 中文 def 一一\n看一看好不好" +
        kEmoji + "\n";
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += lines;
    // Lines that together take more codes than one piece has.
    std::string outside;
    for (char32_t cp = 0x20000; cp < 0x20000 + 1500;) {
        for (int k = 0; k < 300; ++k)
            outside += utf8Of(cp++);
        outside += "中国\n";
    }
    const std::uint32_t flagSets[] = {
        0,
        flag::toneDigits | flag::spaces,
        flag::segmentation | flag::spaces,
        flag::segmentation | flag::readingAbove | flag::spaces,
        flag::hanziAbove | flag::toneMarks,
        flag::hanziLeft,
        flag::hanziOnly,
        0xFFFF,
    };
    ConverterCore core(CoreEnvironment{startFolder});
    core.readSettings();
    core.loadReplacementRules();
    SilentReporter reporter;
    core.loadDictionaries(reporter);
    for (const auto& [input, pieceSize] :
         {std::pair{text, std::size_t{64}}, std::pair{outside, std::size_t{1300 * 4}}}) {
        for (const std::uint32_t flags : flagSets) {
            for (const bool wrap : {false, true}) {
                core.settings().lineWrapOn = wrap ? 1 : 0;
                core.settings().splitLine = 9;
                auto convert = [&](std::size_t size) {
                    InputFile file(input);
                    InputPieces pieces(file.fd, InputEncoding::detect, 1, size);
                    GbkText piece;
                    std::string result;
                    std::size_t count = 0;
                    for (bool after = false; pieces.next(piece); after = pieces.endedLine()) {
                        ConvertOptions options;
                        options.afterLineEnd = after;
                        result += gbkToUtf8(core.convert(piece.bytes, flags, options),
                                            piece.placeholders);
                        ++count;
                    }
                    return std::pair{result, count};
                };
                const auto [whole, one] = convert(kInputPieceSize);
                const auto [parted, many] = convert(pieceSize);
                EXPECT_EQ(parted, whole) << std::hex << flags << (wrap ? " wrapped" : "");
                // The text fits one piece; the characters outside GBK, whose
                // lines take more codes than a piece has, do not.
                EXPECT_EQ(one, input == text ? 1u : 2u);
                EXPECT_GT(many, input == text ? 3u : 1u);
            }
        }
    }
}

// Every notation in every layout: a text long enough to be parted over two
// threads gives the same whole as parted as when it is read in pieces, each
// converted in one part after the one before.
TEST(InputPieces, EveryNotationAndLayoutConvertsInPiecesAsTheWholeText) {
    const std::filesystem::path startFolder = std::filesystem::path(ORVALIS_DAT_DIR).parent_path();
    const std::string lines[] = {
        "银行行长说：重要的事情要说三遍。\n",
        "他长大以后当了音乐老师，每天都很快乐。\n",
        "The 2nd edition was printed in 2019 年 10 月。\n",
        "　全角空格开头的一行，一个七天八个不对\n",
    };
    // Just over the size the engine parts a text at, counted in the GBK the
    // engine converts.
    std::string text;
    while (utf8ToGbk(text).bytes.size() < kPartedMinimum + kPartedMinimum / 16)
        for (int k = 0; k < 400; ++k)
            text += lines[k % 4];
    ConverterCore core(CoreEnvironment{startFolder});
    core.readSettings();
    core.loadReplacementRules();
    SilentReporter reporter;
    core.loadDictionaries(reporter);
    core.settings().lineWrapOn = 0;

    const struct {
        const char* name;
        std::uint32_t flags;
        ModeSwitches modes;
        int wubiVersion;
    } notations[] = {
        {"tone digits", flag::toneDigits, {}, 1},
        {"tone marks", flag::toneMarks, {}, 1},
        {"bopomofo", flag::bopomofo | flag::toneMarks, {}, 1},
        {"alternative notation", 0, {true, false}, 1},
        {"Wubi-86", 0, {false, true}, 1},
        {"Wubi-98", 0, {false, true}, 2},
    };
    const std::uint32_t layouts[] = {0, flag::readingAbove, flag::hanziAbove, flag::hanziLeft,
                                     flag::readingLeft};
    for (const auto& notation : notations) {
        core.modes = notation.modes;
        core.settings().wubiVer = notation.wubiVersion;
        for (const std::uint32_t layout : layouts) {
            const std::uint32_t flags = notation.flags | layout | flag::spaces;
            auto convert = [&](std::size_t pieceSize, unsigned threads) {
                InputFile file(text);
                InputPieces pieces(file.fd, InputEncoding::detect, 1, pieceSize);
                GbkText piece;
                std::string result;
                for (bool after = false; pieces.next(piece); after = pieces.endedLine()) {
                    ConvertOptions options;
                    options.afterLineEnd = after;
                    options.threads = threads;
                    result +=
                        gbkToUtf8(core.convert(piece.bytes, flags, options), piece.placeholders);
                }
                return result;
            };
            // Pieces too short to be parted against the whole text parted.
            EXPECT_TRUE(convert(kPartedMinimum / 3, 2) == convert(kInputPieceSize, 2))
                << notation.name << std::hex << " 0x" << flags;
        }
    }
}

}  // namespace
}  // namespace orv::cli
