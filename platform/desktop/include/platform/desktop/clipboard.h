// The system clipboard as clipboard watching needs it: its text, and a call
// whenever its content changes. Texts are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // The text on the clipboard now; nothing when it holds no text.
    virtual std::optional<std::string> text() = 0;
    // Puts `utf8` on the clipboard; false when another program kept it.
    // The change notification of this change arrives before this returns.
    virtual bool setText(std::string_view utf8) = 0;
    // Empties the clipboard; its change notification arrives before this
    // returns.
    virtual void clear() = 0;
    // Whether the text on it now is the one this program put there.
    virtual bool holdsOwnText() = 0;
    // `changed` is called after every change of the content made by another
    // program or through setText() and clear(), on the thread that owns the
    // clipboard; a change another part of this program makes (a copy
    // command, restoreContent()) is never reported. An empty function stops
    // the calls.
    virtual void watch(std::function<void()> changed) = 0;

    // Offers `utf8` as the selected text (X11's PRIMARY), the one terminals
    // of the xterm family paste with Shift+Insert; false when another
    // program kept it. The clipboard itself is left alone.
    virtual bool offerSelection(std::string_view utf8) = 0;
    // How often another program has asked for the text of the last
    // setText() or offerSelection() since it was put there.
    virtual int ownTextRequests() = 0;
    // Remembers what the clipboard holds now, in every format its owner
    // offers, for restoreContent().
    virtual void keepContent() = 0;
    // Puts back what keepContent() remembered; an empty clipboard when it
    // held nothing.
    virtual void restoreContent() = 0;
};

// No clipboard: never holds text, keeps nothing.
class NoClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override { return std::nullopt; }
    bool setText(std::string_view) override { return false; }
    void clear() override {}
    bool holdsOwnText() override { return false; }
    void watch(std::function<void()>) override {}
    bool offerSelection(std::string_view) override { return false; }
    int ownTextRequests() override { return 0; }
    void keepContent() override {}
    void restoreContent() override {}
};

}  // namespace orv
