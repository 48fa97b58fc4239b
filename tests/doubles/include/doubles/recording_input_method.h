// An input-method layer held in memory for tests: layouts, descriptions and
// candidate lists are set by hand, and every call is recorded in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kana/input_method.h"

namespace orv {

class RecordingInputMethod final : public InputMethodLayer {
  public:
    struct Layout {
        LayoutId id = 0;
        std::string description;  // GBK; empty: no input method description
        bool inputMethod = true;
    };

    std::vector<Layout> layouts;
    LayoutId active = 0;
    // The layout toggleInputMethod() makes active; 0 leaves it unchanged.
    LayoutId toggledLayout = 0;
    bool contextAvailable = true;
    // Candidate lists by text (GBK). A text that is not here gives no list at
    // all (std::nullopt).
    std::map<std::string, std::vector<std::string>> candidates;

    // Every call in order: "active", "layouts 20", "describe 2", "activate 2",
    // "is-ime 2", "toggle", "open", "release", "reverse <text>".
    std::vector<std::string> calls;
    // The texts asked for, in order.
    std::vector<std::string> queries;

    LayoutId activeLayout() override;
    std::vector<LayoutId> installedLayouts(std::size_t max) override;
    std::string description(LayoutId layout) override;
    void activate(LayoutId layout) override;
    bool isInputMethod(LayoutId layout) override;
    void toggleInputMethod() override;
    bool openContext() override;
    void releaseContext() override;
    std::optional<std::vector<std::string>> reverseConversion(std::string_view text) override;

  private:
    const Layout* find(LayoutId id) const;
};

}  // namespace orv
