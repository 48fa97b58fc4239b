// The word lists of one data folder, read the first time a conversion asks
// for them and kept from then on (a reload of the dictionaries leaves them).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "segmentation/word_lists.h"

namespace orv {

class WordListStore {
  public:
    explicit WordListStore(std::filesystem::path startFolder);

    // The loaded lists; nullptr while a list file is missing or unreadable,
    // in which case the next call reads the files again. Safe to call from
    // several threads; the lists handed out never change.
    std::shared_ptr<const SegmentationLists> lists();

  private:
    std::filesystem::path startFolder_;
    std::mutex mutex_;
    std::shared_ptr<const SegmentationLists> lists_;
};

}  // namespace orv
