// The input-method layer as the kana annotator sees it: keyboard layouts
// with descriptions, one input context, switching the active layout, and the
// reverse conversion of a text (kanji to the readings that type it) as a
// candidate list. Texts cross this interface as GBK; an implementation that
// works in another encoding converts at its own edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Names a keyboard layout for as long as the layer lives; never 0.
using LayoutId = std::uint32_t;

class InputMethodLayer {
  public:
    virtual ~InputMethodLayer() = default;

    // The layout active for the process now.
    virtual LayoutId activeLayout() = 0;
    // The installed layouts in the system's order, at most `max` of them.
    virtual std::vector<LayoutId> installedLayouts(std::size_t max) = 0;
    // The description of the layout's input method (GBK); empty for a layout
    // without one.
    virtual std::string description(LayoutId layout) = 0;
    // Makes `layout` the active layout of the process.
    virtual void activate(LayoutId layout) = 0;
    // Whether `layout` is an input-method layout (one that converts).
    virtual bool isInputMethod(LayoutId layout) = 0;
    // The input-method / non-input-method toggle on the active layout;
    // afterwards activeLayout() tells which layout is active.
    virtual void toggleInputMethod() = 0;

    // Takes the input context the conversions go through; false when there
    // is none.
    virtual bool openContext() = 0;
    // Gives the context back after a conversion; the next conversion may
    // still use it.
    virtual void releaseContext() = 0;

    // The reverse conversion of `text` (GBK): candidate readings (GBK), most
    // likely first. std::nullopt when the list cannot be had at all; an empty
    // list when the input method knows no reading.
    virtual std::optional<std::vector<std::string>> reverseConversion(std::string_view text) = 0;
};

}  // namespace orv
