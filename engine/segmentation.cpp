#include "segmentation.h"

namespace orv {

bool segmentText(SegmentationLists&, const std::filesystem::path&, std::string_view, std::string&) {
    return false;
}

}  // namespace orv
