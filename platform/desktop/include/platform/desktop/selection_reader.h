// The text the user has selected (highlighted) in any window: X11's PRIMARY
// selection, which stands in for "the word under the mouse".
#pragma once

#include <optional>
#include <string>

namespace orv {

class SelectionReader {
  public:
    virtual ~SelectionReader() = default;
    // The selected text as UTF-8; nothing when no window has a selection,
    // the owner does not answer in time, or it is no text.
    virtual std::optional<std::string> selectedText() = 0;
};

class NoSelectionReader final : public SelectionReader {
  public:
    std::optional<std::string> selectedText() override { return std::nullopt; }
};

}  // namespace orv
