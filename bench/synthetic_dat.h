// A made-up but complete set of data files, so that the benchmarks run before
// (and independently of) the real dictionaries. Every GBK hanzi gets a
// reading; a few hundred characters get phrase blocks; the word lists hold a
// few ten thousand words. Deterministic: the same files every time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orv::bench {

// A plain syllable with tone digit ("zhong1") for the two-byte code `code`.
std::string syntheticReading(unsigned code);

// Whether `code` is a GBK hanzi that the synthetic tables cover.
bool isSyntheticHanzi(unsigned code);

// Writes dat/e1.dat .. dat/e9.dat and the word lists under `startFolder`.
// False when a file cannot be written.
bool writeSyntheticDat(const std::filesystem::path& startFolder);

// About `bytes` of GBK text in which roughly 30 % of the characters are
// hanzi, mixed with ASCII words, punctuation and line ends.
std::string syntheticGbkText(std::size_t bytes);

}  // namespace orv::bench
