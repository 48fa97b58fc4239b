// What every micro-benchmark works on: a start folder holding dat/, the
// dictionary loaded from it, and a GBK text to convert.
//
// ORVALIS_BENCH_START names a folder that holds the real dat/ folder;
// without it a synthetic one is written to a temporary folder (removed at
// exit). ORVALIS_BENCH_TEXT names a GBK text file (the first 1 MB is used);
// without it a synthetic mixed text of 1 MB is used.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/char_dictionary.h"

namespace orv::bench {

const std::filesystem::path& startFolder();
const CharDictionary& loadedDictionary();
const std::string& gbkText();

// Distinct readings ("zhong1") taken from the loaded character table.
const std::vector<std::string>& sampleSyllables();

}  // namespace orv::bench
