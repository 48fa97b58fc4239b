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
    // `changed` is called after every change of the content, the program's
    // own included, on the thread that owns the clipboard; an empty function
    // stops the calls.
    virtual void watch(std::function<void()> changed) = 0;
};

// No clipboard: never holds text, keeps nothing.
class NoClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override { return std::nullopt; }
    bool setText(std::string_view) override { return false; }
    void clear() override {}
    bool holdsOwnText() override { return false; }
    void watch(std::function<void()>) override {}
};

// An in-memory clipboard for tests: what the program put on it, what other
// programs put on it (putForeignText), and the order of it all.
class RecordingClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override;
    bool setText(std::string_view utf8) override;
    void clear() override;
    bool holdsOwnText() override { return ownText_; }
    void watch(std::function<void()> changed) override { changed_ = std::move(changed); }

    // Another program puts `utf8` on the clipboard (nothing: non-text data).
    void putForeignText(std::optional<std::string> utf8);
    // setText() fails from now on (another program keeps the clipboard).
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }

    bool watching() const { return static_cast<bool>(changed_); }
    const std::optional<std::string>& content() const { return content_; }
    // "set <text>", "clear", "foreign <text>", "read".
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

  private:
    void notify();

    std::optional<std::string> content_;
    bool ownText_ = false;
    bool refuseWrites_ = false;
    std::function<void()> changed_;
    std::vector<std::string> log_;
};

}  // namespace orv
