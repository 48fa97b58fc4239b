#include "segmentation/word_list_store.h"

#include <utility>

namespace orv {

WordListStore::WordListStore(std::filesystem::path startFolder)
    : startFolder_(std::move(startFolder)) {}

std::shared_ptr<const SegmentationLists> WordListStore::lists() {
    std::lock_guard lock(mutex_);
    if (!lists_) {
        auto fresh = std::make_shared<SegmentationLists>();
        if (loadSegmentationLists(*fresh, startFolder_)) lists_ = std::move(fresh);
    }
    return lists_;
}

}  // namespace orv
