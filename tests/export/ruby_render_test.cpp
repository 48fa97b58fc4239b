// The exported page as a browser lays it out: headless Chromium loads the
// file and its boxes are read back through the DevTools protocol (over the
// pipe of --remote-debugging-pipe, so no network port is opened). The ruby
// text must stand above its base, centred on it, in the sizes and colours
// of the style block, with the parentheses for older browsers hidden; a
// reading wider than its characters keeps a gap to the next one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/atomic_file.h"
#include "ruby/ruby_page.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

extern char** environ;

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

// ORVALIS_CHROMIUM, else Debian's binary behind its launcher script (which
// could close the pipe's descriptors), else chromium on the PATH.
std::optional<std::string> chromiumBinary() {
    if (const char* given = std::getenv("ORVALIS_CHROMIUM")) return std::string(given);
    for (const char* candidate :
         {"/usr/lib/chromium/chromium", "/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (::access(candidate, X_OK) == 0) return std::string(candidate);
    return std::nullopt;
}

// One headless Chromium, in a process group of its own, spoken to through
// descriptors 3 (commands in) and 4 (answers out), NUL after each message.
class Chromium {
  public:
    Chromium(const std::string& binary, const std::filesystem::path& profile,
             const std::filesystem::path& log) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 3);
        posix_spawn_file_actions_adddup2(&actions, out[1], 4);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        std::vector<std::string> args = {binary,
                                         "--headless",
                                         "--no-sandbox",  // the tests may run as root
                                         "--disable-gpu",
                                         "--no-first-run",
                                         "--remote-debugging-pipe",
                                         "--user-data-dir=" + profile.string(),
                                         "about:blank"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &actions, &attr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(in[0]);
        ::close(out[1]);
        toBrowser_ = in[1];
        fromBrowser_ = out[0];
    }

    ~Chromium() {
        if (pid_ > 0) {
            // Asked to close first; whatever of its group is still there
            // after a few seconds is killed.
            send(R"({"id":999999,"method":"Browser.close"})");
            const auto deadline = Clock::now() + std::chrono::seconds(5);
            int status = 0;
            bool ended = false;
            while (!(ended = ::waitpid(pid_, &status, WNOHANG) == pid_) && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(-pid_, SIGKILL);
            if (!ended) ::waitpid(pid_, &status, 0);
        }
        if (toBrowser_ >= 0) ::close(toBrowser_);
        if (fromBrowser_ >= 0) ::close(fromBrowser_);
    }

    bool running() const { return pid_ > 0; }

    void send(const std::string& message) {
        std::string bytes = message + '\0';
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(toBrowser_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // The next message holding `needle`; the others are dropped. Empty when
    // none came in time or the browser went away.
    std::string waitFor(const std::string& needle, std::chrono::seconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            for (std::size_t end; (end = buffer_.find('\0')) != std::string::npos;) {
                std::string message = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (message.find(needle) != std::string::npos) return message;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return {};
            pollfd fd{fromBrowser_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[65536];
            const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Sends a command and waits for its answer.
    std::string call(int id, const std::string& method, const std::string& params,
                     const std::string& session = {}) {
        std::string message = "{\"id\":" + std::to_string(id);
        if (!session.empty()) message += ",\"sessionId\":\"" + session + "\"";
        message += ",\"method\":\"" + method + "\",\"params\":" + params + "}";
        send(message);
        return waitFor("\"id\":" + std::to_string(id) + ",", std::chrono::seconds(60));
    }

  private:
    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    std::string buffer_;
};

// The string value of "key" in a message (values here hold no quotes).
std::string field(const std::string& message, const std::string& key) {
    const std::string open = "\"" + key + "\":\"";
    const std::size_t at = message.find(open);
    if (at == std::string::npos) return {};
    const std::size_t start = at + open.size();
    return message.substr(start, message.find('"', start) - start);
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double centre() const { return (left + right) / 2; }
    double middle() const { return (top + bottom) / 2; }
};

struct RenderedRuby {
    std::string base, annotation;
    Box baseBox, annotationBox;
    std::string baseSize, annotationSize, annotationColour;
};

struct Rendering {
    std::vector<RenderedRuby> rubies;
    int visibleParentheses = -1;
    std::string text;  // the paragraph's text as shown
};

// Measures every ruby of the loaded page. Texts are percent-encoded and
// fields separated by "|", so that the answer is plain ASCII.
constexpr const char* kMeasure = R"JS(
(() => {
  const enc = encodeURIComponent;
  const box = e => { const r = e.getBoundingClientRect();
                     return [r.left, r.top, r.right, r.bottom].join(' '); };
  const items = Array.from(document.querySelectorAll('ruby')).map(ruby => {
    const rb = ruby.querySelector('rb'), rt = ruby.querySelector('rt');
    return [enc(rb.textContent), enc(rt.textContent), box(rb), box(rt),
            getComputedStyle(rb).fontSize, getComputedStyle(rt).fontSize,
            enc(getComputedStyle(rt).color)].join('|');
  });
  const visible = Array.from(document.querySelectorAll('rp'))
                       .filter(rp => getComputedStyle(rp).display !== 'none').length;
  const p = document.querySelector('p.orvalis');
  return [visible, enc(p ? p.innerText : '')].concat(items).join(';');
})()
)JS";

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

Box parseBox(const std::string& text) {
    Box b;
    std::istringstream(text) >> b.left >> b.top >> b.right >> b.bottom;
    return b;
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// Loads `page` in a fresh tab of `browser`: the tab's session.
std::optional<std::string> openPage(Chromium& browser, const std::filesystem::path& page) {
    const std::string target =
        field(browser.call(1, "Target.createTarget", R"({"url":"about:blank"})"), "targetId");
    if (target.empty()) return std::nullopt;
    const std::string session =
        field(browser.call(2, "Target.attachToTarget",
                           R"({"targetId":")" + target + R"(","flatten":true})"),
              "sessionId");
    if (session.empty()) return std::nullopt;
    browser.call(3, "Page.enable", "{}", session);
    browser.call(4, "Page.navigate", R"({"url":"file://)" + page.string() + R"("})", session);
    if (browser.waitFor("\"Page.loadEventFired\"", std::chrono::seconds(60)).empty())
        return std::nullopt;
    return session;
}

// Loads `page` in a fresh tab of `browser` and measures it.
std::optional<Rendering> render(Chromium& browser, const std::filesystem::path& page) {
    const std::optional<std::string> session = openPage(browser, page);
    if (!session) return std::nullopt;
    const std::string answer = browser.call(
        5, "Runtime.evaluate",
        R"({"returnByValue":true,"expression":)" + jsonString(kMeasure) + "}", *session);
    const std::vector<std::string> parts = split(field(answer, "value"), ';');
    if (parts.size() < 2) {
        ADD_FAILURE() << "no measurements: " << answer;
        return std::nullopt;
    }
    Rendering r;
    r.visibleParentheses = std::stoi(parts[0]);
    r.text = percentDecoded(parts[1]);
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::vector<std::string> f = split(parts[i], '|');
        if (f.size() != 7) {
            ADD_FAILURE() << "bad item: " << parts[i];
            continue;
        }
        r.rubies.push_back({percentDecoded(f[0]), percentDecoded(f[1]), parseBox(f[2]),
                            parseBox(f[3]), f[4], f[5], percentDecoded(f[6])});
    }
    return r;
}

class RubyRender : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::optional<std::string> binary = chromiumBinary();
        if (!binary)
            GTEST_SKIP() << "chromium is not installed (bash .ci/install-deps installs it)";
        browser_ = std::make_unique<Chromium>(*binary, dir_.path() / "profile",
                                              dir_.path() / "chromium.log");
        ASSERT_TRUE(browser_->running()) << "cannot start " << *binary;
    }

    std::optional<Rendering> renderPage(const std::string& resultUtf8, StackedLayout layout,
                                        const ExportOptions& options) {
        const std::filesystem::path page = dir_.path() / "Orvalis.html";
        EXPECT_TRUE(writeRubyPageFile(page, rubyPageFileFromUtf8(resultUtf8, layout, options)));
        std::optional<Rendering> r = render(*browser_, page);
        if (!r)
            ADD_FAILURE() << "no rendering; Chromium said:\n"
                          << readFileBytes(dir_.path() / "chromium.log").value_or("");
        return r;
    }

    TempDir dir_;
    std::unique_ptr<Chromium> browser_;
};

struct Expected {
    std::string base, annotation;
};

// The ruby text sits above its base, its centre over the base's centre.
void expectAbove(const Rendering& r, const std::vector<Expected>& expected) {
    ASSERT_EQ(r.rubies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RenderedRuby& ruby = r.rubies[i];
        SCOPED_TRACE(ruby.base);
        EXPECT_EQ(ruby.base, expected[i].base);
        EXPECT_EQ(ruby.annotation, expected[i].annotation);
        EXPECT_GT(ruby.annotationBox.bottom - ruby.annotationBox.top, 0);
        EXPECT_GT(ruby.baseBox.right - ruby.baseBox.left, 0);
        // The boxes are the fonts' whole heights, which overlap where a
        // face's ascent holds much leading (the CJK faces'): the ruby text
        // starts above the base, its bottom above the base's middle.
        EXPECT_LT(ruby.annotationBox.top, ruby.baseBox.top);
        EXPECT_LT(ruby.annotationBox.bottom, ruby.baseBox.middle());
        EXPECT_LT(std::abs(ruby.annotationBox.centre() - ruby.baseBox.centre()), 2.0);
    }
    EXPECT_EQ(r.visibleParentheses, 0);
}

TEST_F(RubyRender, ReadingsStandAboveTheCharacters) {
    ExportOptions options;
    options.fontSizeHz = 36;     // 48 px
    options.fontSizePy = 10.5f;  // 14 px
    options.colorPy = 0x800000;  // navy
    const std::optional<Rendering> r = renderPage(
        "yín háng háng zhǎng shuō ： “ nǐ hǎo ， zhōng guó ！ ” \r\n"
        "银  行   行   长    说   ： “ 你 好  ， 中    国  ！ ” \r\n"
        "Ni3 <b>&amp; \r\n"
        "你  <b>&amp; \r\n",
        StackedLayout::readingAbove, options);
    ASSERT_TRUE(r);
    expectAbove(*r, {{"银", "yín"},
                     {"行", "háng"},
                     {"行", "háng"},
                     {"长", "zhǎng"},
                     {"说", "shuō"},
                     {"你", "nǐ"},
                     {"好", "hǎo"},
                     {"中", "zhōng"},
                     {"国", "guó"},
                     {"你", "Ni3"}});
    for (const RenderedRuby& ruby : r->rubies) {
        EXPECT_EQ(ruby.baseSize, "48px");
        EXPECT_EQ(ruby.annotationSize, "14px");
        EXPECT_EQ(ruby.annotationColour, "rgb(0, 0, 128)");
    }
    // The second pair starts a new line below the first (the CJK faces'
    // boxes hold their leading, so two lines' boxes may touch).
    EXPECT_GE(r->rubies[9].baseBox.top, r->rubies[0].baseBox.bottom);
    EXPECT_LT(std::abs(r->rubies[9].baseBox.left - r->rubies[0].baseBox.left), 1.0);
    // Mark-up in the result shows as text.
    EXPECT_NE(r->text.find("<b>&amp;"), std::string::npos) << r->text;
    EXPECT_NE(r->text.find("：“"), std::string::npos) << r->text;
}

TEST_F(RubyRender, HanziAboveTheReadings) {
    ExportOptions options;
    options.fontSizeHz = 12;  // 16 px
    options.fontSizePy = 24;  // 32 px
    options.alignMode = 1;    // " auto": the rule still applies
    const std::optional<Rendering> r =
        renderPage("你  好  \r\nNi3 Hao3 \r\n", StackedLayout::hanziAbove, options);
    ASSERT_TRUE(r);
    expectAbove(*r, {{"Ni3", "你"}, {"Hao3", "好"}});
    for (const RenderedRuby& ruby : r->rubies) {
        EXPECT_EQ(ruby.baseSize, "32px");
        EXPECT_EQ(ruby.annotationSize, "16px");
        EXPECT_EQ(ruby.annotationColour, "rgb(255, 0, 0)");
    }
}

// The readings' own texts (not their boxes, which the padding widens) and
// the bases' boxes, with the ruby text's size in pixels.
constexpr const char* kMeasureTexts = R"JS(
(() => {
  const box = r => [r.left, r.top, r.right, r.bottom].join(' ');
  return Array.from(document.querySelectorAll('ruby')).map(ruby => {
    const rt = ruby.querySelector('rt'), text = document.createRange();
    text.selectNodeContents(rt);
    return [box(text.getBoundingClientRect()),
            box(ruby.querySelector('rb').getBoundingClientRect()),
            parseFloat(getComputedStyle(rt).fontSize)].join('|');
  }).join(';');
})()
)JS";

std::string base64Decoded(const std::string& text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= 'A' && c <= 'Z') digit = c - 'A';
        if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
        if (c >= '0' && c <= '9') digit = c - '0' + 52;
        if (c == '+') digit = 62;
        if (c == '/') digit = 63;
        if (digit < 0) continue;
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

struct Neighbours {
    Box reading, base;
    double readingPx = 0;
};

// Readings far wider than their characters, 注音符号 and Wubi codes, in
// the sizes where they crowded most: each reading must end before the next
// one on its line begins, by a visible gap, and the characters likewise.
// The page as drawn is kept beside the test's binary.
TEST_F(RubyRender, WideReadingsKeepAGapBetweenThem) {
    ExportOptions options;
    options.fontSizeHz = 24;
    options.fontSizePy = 18;
    const std::filesystem::path page = dir_.path() / "Orvalis.html";
    ASSERT_TRUE(writeRubyPageFile(
        page, rubyPageFileFromUtf8("háng háng zhǎng shuō ， cháng chéng zhēn cháng \r\n"
                                   "行   行   长    说   ， 长    城    真   长    \r\n"
                                   "ㄏㄤˊ ㄏㄤˊ ㄓㄤˇ ㄕㄨㄛ \r\n"
                                   "行   行   长   说   \r\n"
                                   "tfhh tfhh tayi yukq \r\n"
                                   "行   行   长   说   \r\n",
                                   StackedLayout::readingAbove, options)));
    Chromium& browser = *browser_;
    const std::optional<std::string> session = openPage(browser, page);
    ASSERT_TRUE(session) << readFileBytes(dir_.path() / "chromium.log").value_or("");
    const std::string answer = browser.call(
        13, "Runtime.evaluate",
        R"({"returnByValue":true,"expression":)" + jsonString(kMeasureTexts) + "}", *session);
    std::vector<Neighbours> rubies;
    for (const std::string& item : split(field(answer, "value"), ';')) {
        const std::vector<std::string> f = split(item, '|');
        ASSERT_EQ(f.size(), 3u) << answer;
        rubies.push_back({parseBox(f[0]), parseBox(f[1]), std::stod(f[2])});
    }
    ASSERT_EQ(rubies.size(), 16u) << answer;
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < rubies.size(); ++i) {
        const Neighbours& a = rubies[i];
        const Neighbours& b = rubies[i + 1];
        if (std::abs(a.base.top - b.base.top) > 1) continue;  // a new line
        SCOPED_TRACE(i);
        ++pairs;
        EXPECT_GE(b.reading.left - a.reading.right, 0.2 * a.readingPx);
        EXPECT_LE(a.base.right, b.base.left + 0.5);
    }
    EXPECT_GT(pairs, 12);

    const std::string shot =
        browser.call(14, "Page.captureScreenshot", R"({"format":"png"})", *session);
    const std::string png = base64Decoded(field(shot, "data"));
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_TRUE(replaceFileAtomically(
        std::filesystem::path(ORVALIS_ARTEFACTS) / "wide-readings-page.png", png));
}

}  // namespace
}  // namespace orv
