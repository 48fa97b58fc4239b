#include "doubles/recording_input_method.h"

namespace orv {

const RecordingInputMethod::Layout* RecordingInputMethod::find(LayoutId id) const {
    for (const Layout& layout : layouts)
        if (layout.id == id) return &layout;
    return nullptr;
}

LayoutId RecordingInputMethod::activeLayout() {
    calls.emplace_back("active");
    return active;
}

std::vector<LayoutId> RecordingInputMethod::installedLayouts(std::size_t max) {
    calls.push_back("layouts " + std::to_string(max));
    std::vector<LayoutId> ids;
    for (const Layout& layout : layouts) {
        if (ids.size() == max) break;
        ids.push_back(layout.id);
    }
    return ids;
}

std::string RecordingInputMethod::description(LayoutId layout) {
    calls.push_back("describe " + std::to_string(layout));
    const Layout* found = find(layout);
    return found ? found->description : std::string();
}

void RecordingInputMethod::activate(LayoutId layout) {
    calls.push_back("activate " + std::to_string(layout));
    active = layout;
}

bool RecordingInputMethod::isInputMethod(LayoutId layout) {
    calls.push_back("is-ime " + std::to_string(layout));
    const Layout* found = find(layout);
    return found && found->inputMethod;
}

void RecordingInputMethod::toggleInputMethod() {
    calls.emplace_back("toggle");
    if (toggledLayout != 0) active = toggledLayout;
}

bool RecordingInputMethod::openContext() {
    calls.emplace_back("open");
    return contextAvailable;
}

void RecordingInputMethod::releaseContext() {
    calls.emplace_back("release");
}

std::optional<std::vector<std::string>> RecordingInputMethod::reverseConversion(
    std::string_view text) {
    calls.push_back("reverse " + std::string(text));
    queries.emplace_back(text);
    const auto found = candidates.find(std::string(text));
    if (found == candidates.end()) return std::nullopt;
    return found->second;
}

}  // namespace orv
