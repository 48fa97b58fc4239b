#include "doubles/recording_desktop.h"

#include <algorithm>

namespace orv {

// --- Clipboard ------------------------------------------------------------------

std::optional<std::string> RecordingClipboard::text() {
    log_.push_back("read");
    return content_;
}

bool RecordingClipboard::setText(std::string_view utf8) {
    if (refuseWrites_) {
        log_.push_back("refused " + std::string(utf8));
        return false;
    }
    content_ = std::string(utf8);
    ownText_ = true;
    requests_ = 0;
    log_.push_back("set " + *content_);
    notify();
    return true;
}

void RecordingClipboard::clear() {
    content_.reset();
    ownText_ = false;
    log_.push_back("clear");
    notify();
}

bool RecordingClipboard::offerSelection(std::string_view utf8) {
    if (refuseWrites_) return false;
    selection_ = std::string(utf8);
    requests_ = 0;
    log_.push_back("offer selection " + *selection_);
    return true;
}

void RecordingClipboard::keepContent() {
    kept_ = content_;
    log_.push_back("keep");
}

void RecordingClipboard::restoreContent() {
    content_ = kept_;
    ownText_ = false;
    log_.push_back("restore " + content_.value_or("<nothing>"));
}

void RecordingClipboard::putForeignText(std::optional<std::string> utf8) {
    content_ = std::move(utf8);
    ownText_ = false;
    log_.push_back("foreign " + content_.value_or("<no text>"));
    notify();
}

void RecordingClipboard::notify() {
    // A copy: the handler may stop the watching while it runs.
    if (std::function<void()> changed = changed_) changed();
}

// --- Keys ------------------------------------------------------------------------

void RecordingKeySimulator::press(SimulatedKey key) {
    events_.push_back(std::string(simulatedKeyName(key)) + " down");
}

void RecordingKeySimulator::release(SimulatedKey key) {
    events_.push_back(std::string(simulatedKeyName(key)) + " up");
    setHeld(key, false);
}

bool RecordingKeySimulator::isHeld(SimulatedKey key) {
    return std::find(held_.begin(), held_.end(), key) != held_.end();
}

void RecordingKeySimulator::setHeld(SimulatedKey key, bool held) {
    std::erase(held_, key);
    if (held) held_.push_back(key);
}

// --- Windows -------------------------------------------------------------------------

std::optional<ForeignWindow> RecordingWindowFinder::windowUnderPointer() {
    ++lookups_;
    return under_;
}

bool RecordingWindowFinder::activate(ForeignWindowId window) {
    if (std::find(closed_.begin(), closed_.end(), window) != closed_.end()) return false;
    activated_.push_back(window);
    return true;
}

}  // namespace orv
