// The desktop services on Wayland. All of them share one connection to the
// compositor, watched by the event loop; a service that needs an answer
// (another program's clipboard text, the focused window) waits on the
// connection itself, with a limit, instead of the loop.
#include "platform/desktop/wayland/wayland_desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace orv {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long another program has to hand over its clipboard text.
constexpr auto kReceiveLimit = 1000ms;
// A compositor that does not answer a sync in this time is taken as gone.
constexpr auto kSyncLimit = 1000ms;
// Texts longer than this are not read from another program.
constexpr std::size_t kTextLimit = 16u * 1024 * 1024;
// Selected texts longer than this are not read (nobody wants the reading
// of a whole page in a floating window).
constexpr std::size_t kSelectionLimit = 64u * 1024;
// What keepContent() keeps of all formats together.
constexpr std::size_t kKeptLimit = 64u * 1024 * 1024;

constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                      "STRING", "TEXT"};

// --- The connection ------------------------------------------------------------------

class Connection {
  public:
    explicit Connection(wl_display* display)
        : display_(display), notifier_(wl_display_get_fd(display), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
            pollOnce(-1, 0);
            // A compositor that went away leaves the socket readable for ever.
            if (broken()) notifier_.setEnabled(false);
        });
    }
    ~Connection() { wl_display_disconnect(display_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return display_; }
    bool broken() const { return wl_display_get_error(display_) != 0; }

    // Sends the requests made, reads what the compositor sent in up to
    // `timeoutMs` and runs its handlers; true when `extraFd` can be read.
    bool pollOnce(int extraFd, int timeoutMs) {
        if (broken()) return false;
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        wl_display_flush(display_);
        pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {extraFd, POLLIN, 0}};
        const int ready = ::poll(fds, extraFd >= 0 ? 2 : 1, timeoutMs);
        if (ready > 0 && (fds[0].revents & POLLIN))
            wl_display_read_events(display_);
        else
            wl_display_cancel_read(display_);
        wl_display_dispatch_pending(display_);
        return extraFd >= 0 && ready > 0 && fds[1].revents != 0;
    }

    // Waits until the compositor has handled every request made so far
    // and sent their events; false when it did not answer in time.
    bool sync() {
        bool done = false;
        static const wl_callback_listener listener = {
            [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
        wl_callback* callback = wl_display_sync(display_);
        wl_callback_add_listener(callback, &listener, &done);
        const auto end = Clock::now() + kSyncLimit;
        while (!done && !broken() && Clock::now() < end)
            pollOnce(-1, remainingMs(end));
        wl_callback_destroy(callback);
        return done;
    }

    void flush() { wl_display_flush(display_); }

    static int remainingMs(Clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        return static_cast<int>(std::max<std::int64_t>(0, left.count()));
    }

  private:
    wl_display* display_;
    QSocketNotifier notifier_;
};

// The compositor's globals this program binds.
struct Globals {
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* dataControl = nullptr;
    zwp_virtual_keyboard_manager_v1* virtualKeyboard = nullptr;
    // Bound only once its listener is ready: it names the toplevels at once.
    uint32_t toplevelsName = 0;
    uint32_t toplevelsVersion = 0;
    std::vector<WaylandGlobal> offered;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    globals.offered.push_back(WaylandGlobal{interface, version});
    const std::string_view offered(interface);
    auto bind = [&](const wl_interface& type, uint32_t highest) {
        return wl_registry_bind(registry, name, &type, std::min(version, highest));
    };
    if (offered == wl_seat_interface.name && !globals.seat)
        globals.seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
    else if (offered == zwlr_data_control_manager_v1_interface.name)
        globals.dataControl = static_cast<zwlr_data_control_manager_v1*>(
            bind(zwlr_data_control_manager_v1_interface, 2));
    else if (offered == zwp_virtual_keyboard_manager_v1_interface.name)
        globals.virtualKeyboard = static_cast<zwp_virtual_keyboard_manager_v1*>(
            bind(zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (offered == zwlr_foreign_toplevel_manager_v1_interface.name) {
        globals.toplevelsName = name;
        globals.toplevelsVersion = std::min(version, 3u);
    }
}

// --- Data control: the clipboard and the selected text ---------------------------------

// Writes `data` to `fd` and closes it, on a thread of its own: a reader
// that takes its time must not hold up the program.
void sendData(std::shared_ptr<const std::string> data, int fd) {
    std::thread([data = std::move(data), fd] {
        // A reader that goes away makes the write fail, not the program end.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        std::size_t written = 0;
        while (written < data->size()) {
            const ssize_t n = ::write(fd, data->data() + written, data->size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }).detach();
}

class DataControl {
  public:
    // One format of a clipboard's content.
    using Content = std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>;

    DataControl(std::shared_ptr<Connection> connection, zwlr_data_control_manager_v1* manager,
                wl_seat* seat)
        : connection_(std::move(connection)),
          manager_(manager),
          primary_(zwlr_data_control_manager_v1_get_version(manager) >= 2) {
        device_ = zwlr_data_control_manager_v1_get_data_device(manager, seat);
        static const zwlr_data_control_device_v1_listener listener = {
            &DataControl::onDataOffer, &DataControl::onSelection, &DataControl::onFinished,
            &DataControl::onPrimarySelection};
        zwlr_data_control_device_v1_add_listener(device_, &listener, this);
        connection_->sync();
        changed_ = false;
    }
    ~DataControl() {
        for (auto& [offer, types] : offers_)
            zwlr_data_control_offer_v1_destroy(offer);
        for (zwlr_data_control_source_v1* source : {clipboardSource_, primarySource_})
            if (source) zwlr_data_control_source_v1_destroy(source);
        if (device_) zwlr_data_control_device_v1_destroy(device_);
        zwlr_data_control_manager_v1_destroy(manager_);
        connection_->flush();
    }
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    bool hasPrimary() const { return primary_; }

    void watch(std::function<void()> changed) {
        watcher_ = std::move(changed);
        changed_ = false;
    }

    std::optional<std::string> clipboardText() {
        connection_->sync();
        if (clipboardSource_) return ownText(clipboardContent_);
        return readText(clipboardOffer_, kTextLimit);
    }

    std::optional<std::string> selectedText() {
        if (!primary_) return std::nullopt;
        connection_->sync();
        if (primarySource_) return ownText(primaryContent_);
        return readText(primaryOffer_, kSelectionLimit);
    }

    // Puts `content` on the clipboard (nothing: empties it); `report`:
    // the change reaches the watcher before this returns, else never.
    bool setClipboard(Content content, bool ownText, bool report) {
        if (!device_) return false;
        zwlr_data_control_source_v1* source = makeSource(content);
        zwlr_data_control_device_v1_set_selection(device_, source);
        replaceSource(clipboardSource_, source);
        clipboardContent_ = std::move(content);
        ownTextSource_ = ownText ? source : nullptr;
        requests_ = 0;
        const bool answered = connection_->sync();
        changed_ = false;
        if (report && watcher_) watcher_();
        return answered && clipboardSource_ == source;
    }

    bool offerSelection(std::string_view utf8) {
        if (!device_ || !primary_) return false;
        Content content = textContent(utf8);
        zwlr_data_control_source_v1* source = makeSource(content);
        zwlr_data_control_device_v1_set_primary_selection(device_, source);
        replaceSource(primarySource_, source);
        primaryContent_ = std::move(content);
        requests_ = 0;
        return connection_->sync() && primarySource_ == source;
    }

    bool holdsOwnText() const { return clipboardSource_ && clipboardSource_ == ownTextSource_; }
    int ownTextRequests() const { return requests_; }

    // Every format of the clipboard now, read from its owner.
    Content currentContent() {
        connection_->sync();
        if (clipboardSource_) return clipboardContent_;
        Content content;
        const zwlr_data_control_offer_v1* offer = clipboardOffer_;
        if (!offer) return content;
        std::size_t total = 0;
        const std::vector<std::string> types = offers_[clipboardOffer_];
        for (const std::string& type : types) {
            if (clipboardOffer_ != offer) break;  // replaced meanwhile
            std::optional<std::string> data = receive(clipboardOffer_, type, kKeptLimit - total);
            if (!data) continue;
            total += data->size();
            content.emplace_back(type, std::make_shared<const std::string>(std::move(*data)));
        }
        return content;
    }

    static Content textContent(std::string_view utf8) {
        auto text = std::make_shared<const std::string>(utf8);
        Content content;
        for (const char* type : kTextTypes)
            content.emplace_back(type, text);
        return content;
    }

  private:
    static std::optional<std::string> ownText(const Content& content) {
        for (const auto& [type, data] : content)
            for (const char* textType : kTextTypes)
                if (type == textType) return *data;
        return std::nullopt;
    }

    std::optional<std::string> readText(zwlr_data_control_offer_v1* offer, std::size_t limit) {
        if (!offer) return std::nullopt;
        const std::vector<std::string>& types = offers_[offer];
        for (const char* textType : kTextTypes)
            for (const std::string& type : types)
                if (type == textType) return receive(offer, type, limit);
        return std::nullopt;
    }

    // The owner's data in `type`; nothing when it is longer than `limit`
    // or not all there in time.
    std::optional<std::string> receive(zwlr_data_control_offer_v1* offer, const std::string& type,
                                       std::size_t limit) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
        zwlr_data_control_offer_v1_receive(offer, type.c_str(), ends[1]);
        ::close(ends[1]);
        connection_->flush();
        std::string data;
        const auto end = Clock::now() + kReceiveLimit;
        bool complete = false;
        while (Clock::now() < end && !connection_->broken()) {
            if (!connection_->pollOnce(ends[0], Connection::remainingMs(end))) continue;
            char buffer[65536];
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            if (n == 0) {
                complete = true;
                break;
            }
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                break;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            if (data.size() > limit) break;
        }
        ::close(ends[0]);
        if (!complete) return std::nullopt;
        return data;
    }

    zwlr_data_control_source_v1* makeSource(const Content& content) {
        if (content.empty()) return nullptr;
        zwlr_data_control_source_v1* source =
            zwlr_data_control_manager_v1_create_data_source(manager_);
        static const zwlr_data_control_source_v1_listener listener = {&DataControl::onSend,
                                                                      &DataControl::onCancelled};
        zwlr_data_control_source_v1_add_listener(source, &listener, this);
        for (const auto& [type, data] : content)
            zwlr_data_control_source_v1_offer(source, type.c_str());
        return source;
    }

    static void replaceSource(zwlr_data_control_source_v1*& slot,
                              zwlr_data_control_source_v1* source) {
        if (slot && slot != source) zwlr_data_control_source_v1_destroy(slot);
        slot = source;
    }

    // An offer neither selection uses any more is given back.
    void release(zwlr_data_control_offer_v1* offer) {
        if (!offer || offer == clipboardOffer_ || offer == primaryOffer_) return;
        offers_.erase(offer);
        zwlr_data_control_offer_v1_destroy(offer);
    }

    void deliver() {
        if (!changed_) return;
        changed_ = false;
        // A copy in one of this program's own windows is no text from
        // another program.
        if (QGuiApplication::clipboard() && QGuiApplication::clipboard()->ownsClipboard()) return;
        if (std::function<void()> watcher = watcher_) watcher();
    }

    static void onDataOffer(void* data, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControl*>(data);
        self->offers_[offer];
        static const zwlr_data_control_offer_v1_listener listener = {
            [](void* data, zwlr_data_control_offer_v1* offer, const char* type) {
                static_cast<DataControl*>(data)->offers_[offer].emplace_back(type);
            }};
        zwlr_data_control_offer_v1_add_listener(offer, &listener, self);
    }

    static void onSelection(void* data, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControl*>(data);
        zwlr_data_control_offer_v1* previous = self->clipboardOffer_;
        self->clipboardOffer_ = offer;
        self->release(previous);
        self->changed_ = true;
        // Never from inside the connection's dispatch (the watcher reads
        // the clipboard, which dispatches again): once the loop is back.
        QTimer::singleShot(0, [weak = std::weak_ptr<bool>(self->alive_), self] {
            if (!weak.expired()) self->deliver();
        });
    }

    static void onPrimarySelection(void* data, zwlr_data_control_device_v1*,
                                   zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControl*>(data);
        zwlr_data_control_offer_v1* previous = self->primaryOffer_;
        self->primaryOffer_ = offer;
        self->release(previous);
    }

    static void onFinished(void* data, zwlr_data_control_device_v1* device) {
        auto* self = static_cast<DataControl*>(data);
        zwlr_data_control_device_v1_destroy(device);
        self->device_ = nullptr;
    }

    static void onSend(void* data, zwlr_data_control_source_v1* source, const char* type,
                       int32_t fd) {
        auto* self = static_cast<DataControl*>(data);
        const Content& content =
            source == self->primarySource_ ? self->primaryContent_ : self->clipboardContent_;
        for (const auto& [offered, bytes] : content) {
            if (offered == type) {
                ++self->requests_;
                sendData(bytes, fd);
                return;
            }
        }
        ::close(fd);
    }

    static void onCancelled(void* data, zwlr_data_control_source_v1* source) {
        auto* self = static_cast<DataControl*>(data);
        if (source == self->clipboardSource_) self->clipboardSource_ = nullptr;
        if (source == self->primarySource_) self->primarySource_ = nullptr;
        if (source == self->ownTextSource_) self->ownTextSource_ = nullptr;
        zwlr_data_control_source_v1_destroy(source);
    }

    std::shared_ptr<Connection> connection_;
    zwlr_data_control_manager_v1* manager_;
    zwlr_data_control_device_v1* device_ = nullptr;
    bool primary_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> offers_;
    zwlr_data_control_offer_v1* clipboardOffer_ = nullptr;
    zwlr_data_control_offer_v1* primaryOffer_ = nullptr;

    zwlr_data_control_source_v1* clipboardSource_ = nullptr;
    zwlr_data_control_source_v1* primarySource_ = nullptr;
    zwlr_data_control_source_v1* ownTextSource_ = nullptr;
    Content clipboardContent_;
    Content primaryContent_;
    int requests_ = 0;

    std::function<void()> watcher_;
    bool changed_ = false;
};

// A text on the clipboard from one of this program's own windows: Qt's
// (which cannot answer while the services wait for it on the same thread).
std::optional<std::string> ownWindowsText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard()) return std::nullopt;
    const QByteArray text = clipboard->text().toUtf8();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

class DataControlClipboard final : public Clipboard {
  public:
    explicit DataControlClipboard(std::shared_ptr<DataControl> control)
        : control_(std::move(control)) {}

    std::optional<std::string> text() override {
        if (std::optional<std::string> own = ownWindowsText()) return own;
        return control_->clipboardText();
    }
    bool setText(std::string_view utf8) override {
        return control_->setClipboard(DataControl::textContent(utf8), true, true);
    }
    void clear() override { control_->setClipboard({}, false, true); }
    bool holdsOwnText() override { return control_->holdsOwnText(); }
    void watch(std::function<void()> changed) override { control_->watch(std::move(changed)); }
    bool offerSelection(std::string_view utf8) override { return control_->offerSelection(utf8); }
    int ownTextRequests() override { return control_->ownTextRequests(); }
    void keepContent() override {
        const std::optional<std::string> own = ownWindowsText();
        kept_ = own ? DataControl::textContent(*own) : control_->currentContent();
    }
    void restoreContent() override { control_->setClipboard(std::move(kept_), false, false); }

  private:
    std::shared_ptr<DataControl> control_;
    DataControl::Content kept_;
};

class DataControlSelection final : public SelectionReader {
  public:
    explicit DataControlSelection(std::shared_ptr<DataControl> control)
        : control_(std::move(control)) {}

    std::optional<std::string> selectedText() override {
        // Our own windows' selection is Qt's.
        if (QGuiApplication::clipboard() && QGuiApplication::clipboard()->ownsSelection()) {
            const QByteArray text =
                QGuiApplication::clipboard()->text(QClipboard::Selection).toUtf8();
            if (text.isEmpty()) return std::nullopt;
            return std::string(text.constData(), static_cast<std::size_t>(text.size()));
        }
        std::optional<std::string> text = control_->selectedText();
        if (text && text->empty()) return std::nullopt;
        return text;
    }

  private:
    std::shared_ptr<DataControl> control_;
};

// --- The virtual keyboard ----------------------------------------------------------------

// The keyboard's layout, as the compositor is told it: a US keyboard, on
// which the keys sent (C, V, Insert and the modifiers) sit where every
// layout has them.
struct Keymap {
    std::string text;
    std::uint32_t control = 0, shift = 0, alt = 0;
};

std::optional<Keymap> usKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return std::nullopt;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::optional<Keymap> result;
    if (keymap) {
        if (char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
            auto mask = [&](const char* name) {
                const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
                return index == XKB_MOD_INVALID ? 0u : 1u << index;
            };
            result = Keymap{text, mask(XKB_MOD_NAME_CTRL), mask(XKB_MOD_NAME_SHIFT),
                            mask(XKB_MOD_NAME_ALT)};
            std::free(text);
        }
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return result;
}

class VirtualKeyboard final : public KeySimulator {
  public:
    VirtualKeyboard(std::shared_ptr<Connection> connection,
                    zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat, Keymap keymap)
        : connection_(std::move(connection)), manager_(manager), keymap_(std::move(keymap)) {
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
        const std::size_t size = keymap_.text.size() + 1;
        const int fd = ::memfd_create("orvalis-keymap", MFD_CLOEXEC);
        if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0) {
            if (void* map = ::mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
                map != MAP_FAILED) {
                std::memcpy(map, keymap_.text.c_str(), size);
                ::munmap(map, size);
                zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                               static_cast<uint32_t>(size));
            }
        }
        if (fd >= 0) ::close(fd);
        connection_->sync();
    }
    ~VirtualKeyboard() override {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        zwp_virtual_keyboard_manager_v1_destroy(manager_);
        connection_->flush();
    }
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    void press(SimulatedKey key) override { send(key, true); }
    void release(SimulatedKey key) override { send(key, false); }
    // The user's own keys are not told to other programs on Wayland; nor
    // do they reach the window through this keyboard, whose modifiers are
    // its own.
    bool isHeld(SimulatedKey) override { return false; }
    void flush() override { connection_->sync(); }

  private:
    void send(SimulatedKey key, bool down) {
        zwp_virtual_keyboard_v1_key(
            keyboard_, now(), evdevCode(key),
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (const std::uint32_t mask = modifierMask(key)) {
            modifiers_ = down ? (modifiers_ | mask) : (modifiers_ & ~mask);
            zwp_virtual_keyboard_v1_modifiers(keyboard_, modifiers_, 0, 0, 0);
        }
    }

    static std::uint32_t evdevCode(SimulatedKey key) {
        switch (key) {
            case SimulatedKey::control:
                return KEY_LEFTCTRL;
            case SimulatedKey::shift:
                return KEY_LEFTSHIFT;
            case SimulatedKey::alt:
                return KEY_LEFTALT;
            case SimulatedKey::c:
                return KEY_C;
            case SimulatedKey::v:
                return KEY_V;
            case SimulatedKey::insert:
                return KEY_INSERT;
        }
        return KEY_RESERVED;
    }

    std::uint32_t modifierMask(SimulatedKey key) const {
        switch (key) {
            case SimulatedKey::control:
                return keymap_.control;
            case SimulatedKey::shift:
                return keymap_.shift;
            case SimulatedKey::alt:
                return keymap_.alt;
            default:
                return 0;
        }
    }

    static std::uint32_t now() {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
                .count());
    }

    std::shared_ptr<Connection> connection_;
    zwp_virtual_keyboard_manager_v1* manager_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    Keymap keymap_;
    std::uint32_t modifiers_ = 0;
};

// --- Windows ------------------------------------------------------------------------------

// Other programs' windows as foreign toplevels. Wayland tells no program
// where the pointer is over another's window: the one with the focus
// stands in for it (a command bound to a key runs while the focus is in
// the window the user works in).
class ToplevelWindows final : public WindowFinder {
  public:
    ToplevelWindows(std::shared_ptr<Connection> connection, const Globals& globals)
        : connection_(std::move(connection)), seat_(globals.seat) {
        manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            globals.registry, globals.toplevelsName, &zwlr_foreign_toplevel_manager_v1_interface,
            globals.toplevelsVersion));
        static const zwlr_foreign_toplevel_manager_v1_listener listener = {
            &ToplevelWindows::onToplevel, [](void*, zwlr_foreign_toplevel_manager_v1*) {}};
        zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
        connection_->sync();
    }
    ~ToplevelWindows() override {
        for (auto& [handle, toplevel] : toplevels_)
            zwlr_foreign_toplevel_handle_v1_destroy(handle);
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
        connection_->flush();
    }
    ToplevelWindows(const ToplevelWindows&) = delete;
    ToplevelWindows& operator=(const ToplevelWindows&) = delete;

    std::optional<ForeignWindow> windowUnderPointer() override {
        connection_->sync();
        for (const auto& [handle, toplevel] : toplevels_) {
            if (!toplevel.activated) continue;
            const QString own = QGuiApplication::desktopFileName();
            return ForeignWindow{toplevel.id,
                                 {toplevel.appId},
                                 !own.isEmpty() && own.toStdString() == toplevel.appId};
        }
        return std::nullopt;
    }

    bool activate(ForeignWindowId id) override {
        zwlr_foreign_toplevel_handle_v1* handle = find(id);
        if (!handle) return false;
        zwlr_foreign_toplevel_handle_v1_activate(handle, seat_);
        connection_->sync();
        return find(id) != nullptr;
    }

    bool hasFocus(ForeignWindowId id) override {
        connection_->sync();
        zwlr_foreign_toplevel_handle_v1* handle = find(id);
        return handle && toplevels_[handle].activated;
    }

  private:
    struct Toplevel {
        ForeignWindowId id = 0;
        std::string appId;
        bool activated = false;
    };

    zwlr_foreign_toplevel_handle_v1* find(ForeignWindowId id) {
        for (const auto& [handle, toplevel] : toplevels_)
            if (toplevel.id == id) return handle;
        return nullptr;
    }

    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle) {
        auto* self = static_cast<ToplevelWindows*>(data);
        self->toplevels_[handle].id = ++self->lastId_;
        static const zwlr_foreign_toplevel_handle_v1_listener listener = {
            [](void*, zwlr_foreign_toplevel_handle_v1*, const char*) {},
            [](void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId) {
                static_cast<ToplevelWindows*>(data)->toplevels_[handle].appId = appId;
            },
            [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            &ToplevelWindows::onState,
            [](void*, zwlr_foreign_toplevel_handle_v1*) {},
            [](void* data, zwlr_foreign_toplevel_handle_v1* handle) {
                static_cast<ToplevelWindows*>(data)->toplevels_.erase(handle);
                zwlr_foreign_toplevel_handle_v1_destroy(handle);
            },
            [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}};
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
    }

    static void onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
        bool activated = false;
        const auto* state = static_cast<const uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) activated = true;
        static_cast<ToplevelWindows*>(data)->toplevels_[handle].activated = activated;
    }

    std::shared_ptr<Connection> connection_;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    wl_seat* seat_;
    std::map<zwlr_foreign_toplevel_handle_v1*, Toplevel> toplevels_;
    ForeignWindowId lastId_ = 0;
};

// Where the compositor does not say which program has the focus: some
// window of an unknown program, so that the replacement reads its selected
// text and sends it no key.
class UnknownFocus final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override { return ForeignWindow{1, {}}; }
    bool activate(ForeignWindowId) override { return true; }
    bool hasFocus(ForeignWindowId) override { return true; }
};

// There is no global hotkey on these desktops: the user binds a key to the
// command in the desktop's settings, so the key is never "taken" here.
class BoundCommandHotkey final : public GlobalHotkey {
  public:
    bool setKey(const Hotkey&) override { return true; }
    bool setEnabled(bool) override { return true; }
    void onPressed(std::function<void()>) override {}
};

// Owns the seat and the registry, and is destroyed after the services that
// use them.
struct ConnectionWithGlobals {
    std::shared_ptr<Connection> connection;
    Globals globals;
};

}  // namespace

WaylandOpening openWaylandDesktop(const std::string& displayName,
                                  const KeysWithoutVirtualKeyboard& otherKeys) {
    WaylandOpening opening;
    wl_display* display = wl_display_connect(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) return opening;
    auto connection = std::make_shared<Connection>(display);
    // The registry and seat live as long as the connection: the services
    // hold it.
    auto globals = std::shared_ptr<Globals>(new Globals, [connection](Globals* g) {
        if (g->seat) wl_seat_destroy(g->seat);
        if (g->registry) wl_registry_destroy(g->registry);
        delete g;
    });
    globals->registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {&onGlobal, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(globals->registry, &listener, globals.get());
    if (!connection->sync()) return opening;
    opening.offered = capabilitiesOf(globals->offered);
    // Every service keeps the seat (and so the connection) alive.
    std::shared_ptr<Connection> shared(connection.get(), [connection, globals](Connection*) {});

    DesktopServices services;
    services.clipboard = std::make_unique<NoClipboard>();
    services.selection = std::make_unique<NoSelectionReader>();
    services.keys = std::make_unique<NoKeySimulator>();
    services.windows = std::make_unique<UnknownFocus>();
    services.hotkey = std::make_unique<BoundCommandHotkey>();
    if (opening.offered.clipboard && globals->dataControl) {
        auto control = std::make_shared<DataControl>(shared, globals->dataControl, globals->seat);
        globals->dataControl = nullptr;
        services.clipboard = std::make_unique<DataControlClipboard>(control);
        if (control->hasPrimary())
            services.selection = std::make_unique<DataControlSelection>(control);
    } else if (globals->dataControl) {
        zwlr_data_control_manager_v1_destroy(globals->dataControl);
    }
    std::optional<Keymap> keymap;
    if (opening.offered.virtualKeyboard && globals->virtualKeyboard && (keymap = usKeymap())) {
        services.keys = std::make_unique<VirtualKeyboard>(shared, globals->virtualKeyboard,
                                                          globals->seat, std::move(*keymap));
        // Without keys to send, a known program's window is of no use: the
        // replacement reads the selection as for an unknown one.
        if (opening.offered.toplevels && globals->toplevelsName != 0)
            services.windows = std::make_unique<ToplevelWindows>(shared, *globals);
    } else {
        opening.offered.virtualKeyboard = false;
        if (globals->virtualKeyboard)
            zwp_virtual_keyboard_manager_v1_destroy(globals->virtualKeyboard);
        if (std::unique_ptr<KeySimulator> keys = otherKeys ? otherKeys() : nullptr) {
            services.keys = std::move(keys);
            if (opening.offered.toplevels && globals->toplevelsName != 0)
                services.windows = std::make_unique<ToplevelWindows>(shared, *globals);
        }
    }
    connection->flush();
    opening.services = std::move(services);
    return opening;
}

}  // namespace orv
