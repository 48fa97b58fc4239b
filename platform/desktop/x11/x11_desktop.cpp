// The desktop services on X11. Each service speaks to the server over a
// connection of its own, apart from Qt's, so that none of them waits on
// the program's event loop; the hotkey's connection is watched by the loop.
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/desktop/x11/qt_clipboard.h"
#include "platform/desktop/x11/x11_desktop.h"

// Xlib last: its macros (None, Bool, KeyPress, ...) would spoil Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace orv {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct DisplayCloser {
    void operator()(Display* display) const {
        if (display) XCloseDisplay(display);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr openDisplay() {
    return DisplayPtr(XOpenDisplay(nullptr));
}

// Collects the protocol errors of the requests made while it lives, instead
// of Xlib's default of ending the program.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        errors() = 0;
        previous_ = XSetErrorHandler(&ErrorTrap::handle);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed() {
        XSync(display_, False);
        return errors() != 0;
    }

  private:
    static int& errors() {
        static int count = 0;
        return count;
    }
    static int handle(Display*, XErrorEvent*) {
        ++errors();
        return 0;
    }

    Display* display_;
    XErrorHandler previous_;
};

// Waits for an event that `match` accepts, up to `limit`; the event is
// taken off the queue.
template <typename Match>
bool waitForEvent(Display* display, XEvent& event, Match match, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (match(event)) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left <= 0ms) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// A window of our own that nobody sees: selections are delivered to it,
// and the server's time is read from its property changes.
Window makeHiddenWindow(Display* display) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                         CopyFromParent, CWEventMask, &attributes);
}

// The server's time now, as ICCCM asks selection requests to carry: the
// time stamp of a zero-length append to a property of our own window.
Time serverTime(Display* display, Window window, Atom property) {
    static const unsigned char nothing = 0;
    XChangeProperty(display, window, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XFlush(display);
    XEvent event;
    if (waitForEvent(
            display, event,
            [&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == window &&
                       e.xproperty.atom == property;
            },
            500ms))
        return event.xproperty.time;
    return CurrentTime;
}

// --- Qt's clock --------------------------------------------------------------------

// Qt stamps its clipboard requests with the time of the last event it
// received. After a key pressed through another connection (a hotkey, a
// simulated Ctrl+C), the program that took the clipboard holds it since a
// later time: it refuses Qt's stale request for its text, and the server
// ignores Qt's stale claim of the clipboard. A zero-length append to a
// property of one of Qt's windows sends Qt an event with the present time.
class QtClock final : public QAbstractNativeEventFilter {
  public:
    QtClock() : display_(openDisplay()) {
        window_.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        window_.create();
        if (display_) property_ = XInternAtom(display_.get(), "_ORVALIS_TIME", False);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~QtClock() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void advance() {
        if (!display_) return;
        seen_ = false;
        static const unsigned char nothing = 0;
        XChangeProperty(display_.get(), static_cast<Window>(window_.winId()), property_, XA_STRING,
                        8, PropModeAppend, &nothing, 0);
        XSync(display_.get(), False);
        const auto end = Clock::now() + 500ms;
        while (!seen_ && Clock::now() < end) {
            // Qt's X events only: no input, and no hotkey press in the middle.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::ExcludeSocketNotifiers);
            if (!seen_) std::this_thread::sleep_for(1ms);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == window_.winId() && change->atom == property_) seen_ = true;
        return false;  // Qt takes the time from it
    }

  private:
    DisplayPtr display_;
    QWindow window_;
    Atom property_ = 0;
    bool seen_ = false;
};

// --- Keys ---------------------------------------------------------------------------

class X11KeySimulator final : public KeySimulator {
  public:
    explicit X11KeySimulator(DisplayPtr display) : display_(std::move(display)) {}

    void press(SimulatedKey key) override { send(key, True); }
    void release(SimulatedKey key) override { send(key, False); }

    bool isHeld(SimulatedKey key) override {
        char keys[32];
        XQueryKeymap(display_.get(), keys);
        for (KeySym symbol : symbols(key)) {
            const KeyCode code = XKeysymToKeycode(display_.get(), symbol);
            if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) return true;
        }
        return false;
    }

    void flush() override { XSync(display_.get(), False); }

  private:
    static std::vector<KeySym> symbols(SimulatedKey key) {
        switch (key) {
            case SimulatedKey::control:
                return {XK_Control_L, XK_Control_R};
            case SimulatedKey::shift:
                return {XK_Shift_L, XK_Shift_R};
            case SimulatedKey::alt:
                return {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R};
            case SimulatedKey::c:
                return {XK_c};
            case SimulatedKey::v:
                return {XK_v};
            case SimulatedKey::insert:
                return {XK_Insert};
        }
        return {};
    }

    void send(SimulatedKey key, Bool down) {
        Display* d = display_.get();
        std::vector<KeyCode> codes;
        for (KeySym symbol : symbols(key))
            if (const KeyCode code = XKeysymToKeycode(d, symbol); code != 0) codes.push_back(code);
        if (codes.empty()) return;
        if (down) {
            XTestFakeKeyEvent(d, codes.front(), True, CurrentTime);
            return;
        }
        // Releasing a key lets go of whichever of its sides is held.
        char keys[32] = {};
        XQueryKeymap(d, keys);
        bool released = false;
        for (KeyCode code : codes) {
            if (keys[code / 8] & (1 << (code % 8))) {
                XTestFakeKeyEvent(d, code, False, CurrentTime);
                released = true;
            }
        }
        if (!released) XTestFakeKeyEvent(d, codes.front(), False, CurrentTime);
    }

    DisplayPtr display_;
};

// --- Windows -------------------------------------------------------------------------

class X11WindowFinder final : public WindowFinder {
  public:
    explicit X11WindowFinder(DisplayPtr display) : display_(std::move(display)) {
        pidAtom_ = XInternAtom(display_.get(), "_NET_WM_PID", False);
        activeAtom_ = XInternAtom(display_.get(), "_NET_ACTIVE_WINDOW", False);
    }

    std::optional<ForeignWindow> windowUnderPointer() override {
        Display* d = display_.get();
        ErrorTrap trap(d);
        Window current = DefaultRootWindow(d);
        Window topLevel = 0;
        // Down from the root to the first window that names its class: a
        // window manager's frame names none, the program's window inside
        // it does.
        for (int depth = 0; depth < 32; ++depth) {
            Window root = 0, child = 0;
            int rootX, rootY, x, y;
            unsigned int mask;
            if (!XQueryPointer(d, current, &root, &child, &rootX, &rootY, &x, &y, &mask)) break;
            if (child == 0) break;
            current = child;
            if (topLevel == 0) topLevel = child;
            std::vector<std::string> names = classNames(child);
            if (!names.empty()) return ForeignWindow{child, std::move(names), ownProcess(child)};
        }
        if (trap.failed() || topLevel == 0) return std::nullopt;
        return ForeignWindow{topLevel, {}, ownProcess(topLevel)};
    }

    bool activate(ForeignWindowId id) override {
        Display* d = display_.get();
        const auto window = static_cast<Window>(id);
        ErrorTrap trap(d);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, window, &attributes) || trap.failed()) return false;
        // A window manager moves the focus when asked; without one the
        // focus is set directly.
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = activeAtom_;
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2;  // from a pager: obeyed at once
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
        XRaiseWindow(d, window);
        if (attributes.map_state == IsViewable)
            XSetInputFocus(d, window, RevertToParent, CurrentTime);
        return !trap.failed();
    }

    bool hasFocus(ForeignWindowId id) override {
        Display* d = display_.get();
        ErrorTrap trap(d);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        // Up from the focused window: the program may give the focus to a
        // window inside its top-level one.
        for (int depth = 0; depth < 32 && focus > PointerRoot; ++depth) {
            if (focus == static_cast<Window>(id)) return true;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(d, focus, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            if (parent == root) return false;
            focus = parent;
        }
        return false;
    }

  private:
    std::vector<std::string> classNames(Window window) {
        XClassHint hint{};
        if (!XGetClassHint(display_.get(), window, &hint)) return {};
        std::vector<std::string> names;
        for (char* name : {hint.res_name, hint.res_class}) {
            if (name) {
                names.emplace_back(name);
                XFree(name);
            }
        }
        return names;
    }

    bool ownProcess(Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool own = false;
        if (XGetWindowProperty(display_.get(), window, pidAtom_, 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            if (type == XA_CARDINAL && format == 32 && count == 1)
                own = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == ::getpid();
            XFree(data);
        }
        return own;
    }

    DisplayPtr display_;
    Atom pidAtom_ = 0;
    Atom activeAtom_ = 0;
};

// --- The hotkey ------------------------------------------------------------------------

unsigned int modifierMask(unsigned modifiers) {
    unsigned int mask = 0;
    if (modifiers & hotkey_modifier::ctrl) mask |= ControlMask;
    if (modifiers & hotkey_modifier::shift) mask |= ShiftMask;
    if (modifiers & hotkey_modifier::alt) mask |= Mod1Mask;
    return mask;
}

// The hotkey's keys are keysyms by their X11 values.
static_assert(keysym::kp0 == XK_KP_0 && keysym::f1 == XK_F1 && keysym::deleteKey == XK_Delete &&
              keysym::shiftL == XK_Shift_L && keysym::letterA == XK_a &&
              keysym::kpSeparator == XK_KP_Separator);

class X11GlobalHotkey final : public GlobalHotkey {
  public:
    explicit X11GlobalHotkey(DisplayPtr display)
        : display_(std::move(display)),
          notifier_(ConnectionNumber(display_.get()), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
        // Events Xlib has read while it waited for a reply arrive no more on
        // the socket: the loop looks at the queue each time it wakes.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         &notifier_, [this] {
                             if (XEventsQueued(display_.get(), QueuedAlready) > 0) readEvents();
                         });
    }
    ~X11GlobalHotkey() override { ungrab(); }

    bool setKey(const Hotkey& hotkey) override {
        hotkey_ = hotkey;
        if (!on_) return true;
        ungrab();
        on_ = grab();
        return on_;
    }

    bool setEnabled(bool on) override {
        ungrab();
        on_ = on && grab();
        return on_ || !on;
    }

    void onPressed(std::function<void()> pressed) override { pressed_ = std::move(pressed); }

  private:
    unsigned int numLockMask() {
        unsigned int mask = 0;
        const KeyCode numLock = XKeysymToKeycode(display_.get(), XK_Num_Lock);
        XModifierKeymap* map = XGetModifierMapping(display_.get());
        if (!map) return 0;
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (numLock != 0 && map->modifiermap[m * map->max_keypermod + k] == numLock)
                    mask = 1u << m;
        XFreeModifiermap(map);
        return mask;
    }

    bool grab() {
        Display* d = display_.get();
        keycode_ = hotkey_.key != keysym::none ? XKeysymToKeycode(d, hotkey_.key) : 0;
        if (keycode_ == 0) return false;
        modifiers_ = modifierMask(hotkey_.modifiers);
        ignored_ = LockMask | numLockMask();
        ErrorTrap trap(d);
        // The same combination with Caps Lock and Num Lock on is another
        // combination to the server.
        for (unsigned int extra : variants())
            XGrabKey(d, keycode_, modifiers_ | extra, DefaultRootWindow(d), True, GrabModeAsync,
                     GrabModeAsync);
        if (trap.failed()) {
            ungrabKeys();
            return false;
        }
        grabbed_ = true;
        return true;
    }

    std::vector<unsigned int> variants() const {
        const unsigned int numLock = ignored_ & ~static_cast<unsigned int>(LockMask);
        std::vector<unsigned int> v = {0, LockMask};
        if (numLock) v.insert(v.end(), {numLock, numLock | LockMask});
        return v;
    }

    void ungrabKeys() {
        Display* d = display_.get();
        ErrorTrap trap(d);
        for (unsigned int extra : variants())
            XUngrabKey(d, keycode_, modifiers_ | extra, DefaultRootWindow(d));
    }

    void ungrab() {
        if (!grabbed_) return;
        ungrabKeys();
        grabbed_ = false;
    }

    void readEvents() {
        Display* d = display_.get();
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type != KeyPress || !grabbed_) continue;
            if (event.xkey.keycode != keycode_ || (event.xkey.state & ~ignored_) != modifiers_)
                continue;
            // The press made the keyboard ours until the key goes up; the
            // keys the program simulates next must reach the other window.
            XUngrabKeyboard(d, event.xkey.time);
            XSync(d, False);
            // Holding the key down repeats its press.
            if (lastPress_ != 0 && event.xkey.time - lastPress_ < 400) {
                lastPress_ = event.xkey.time;
                continue;
            }
            lastPress_ = event.xkey.time;
            if (std::function<void()> pressed = pressed_) pressed();
        }
    }

    DisplayPtr display_;
    QSocketNotifier notifier_;
    std::function<void()> pressed_;
    Hotkey hotkey_;
    KeyCode keycode_ = 0;
    unsigned int modifiers_ = 0;
    unsigned int ignored_ = LockMask;
    Time lastPress_ = 0;
    bool grabbed_ = false;
    bool on_ = false;
};

// --- The PRIMARY selection ----------------------------------------------------------------

// Selected texts longer than this are not read (nobody wants the reading
// of a whole page in a floating window).
constexpr long kSelectionLimit = 64 * 1024;

class X11SelectionReader final : public SelectionReader {
  public:
    explicit X11SelectionReader(DisplayPtr display) : display_(std::move(display)) {
        Display* d = display_.get();
        window_ = makeHiddenWindow(d);
        property_ = XInternAtom(d, "_ORVALIS_SELECTION", False);
        timeProperty_ = XInternAtom(d, "_ORVALIS_TIME", False);
        utf8_ = XInternAtom(d, "UTF8_STRING", False);
        incr_ = XInternAtom(d, "INCR", False);
    }
    ~X11SelectionReader() override { XDestroyWindow(display_.get(), window_); }

    std::optional<std::string> selectedText() override {
        // Our own windows cannot answer while this waits: Qt knows their
        // selection.
        if (QGuiApplication::clipboard()->ownsSelection()) {
            const QByteArray text =
                QGuiApplication::clipboard()->text(QClipboard::Selection).toUtf8();
            if (text.isEmpty()) return std::nullopt;
            return std::string(text.constData(), static_cast<std::size_t>(text.size()));
        }
        Display* d = display_.get();
        if (XGetSelectionOwner(d, XA_PRIMARY) == 0) return std::nullopt;
        for (Atom target : {utf8_, static_cast<Atom>(XA_STRING)}) {
            if (std::optional<std::string> text = convert(target)) return text;
        }
        return std::nullopt;
    }

  private:
    std::optional<std::string> convert(Atom target) {
        Display* d = display_.get();
        const Time time = serverTime(d, window_, timeProperty_);
        XDeleteProperty(d, window_, property_);
        XConvertSelection(d, XA_PRIMARY, target, property_, window_, time);
        XFlush(d);
        XEvent event;
        if (!waitForEvent(
                d, event,
                [&](const XEvent& e) {
                    return e.type == SelectionNotify && e.xselection.requestor == window_;
                },
                500ms))
            return std::nullopt;
        if (event.xselection.property == 0) return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, window_, property_, 0, kSelectionLimit / 4, True, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success)
            return std::nullopt;
        std::optional<std::string> text;
        // A text sent in pieces (INCR) is longer than anything shown.
        if (data && format == 8 && type != incr_ && after == 0) {
            const std::string_view bytes(reinterpret_cast<const char*>(data), count);
            if (type == utf8_) {
                text = std::string(bytes);
            } else if (type == XA_STRING) {  // ISO 8859-1
                text.emplace();
                for (unsigned char c : bytes) {
                    if (c < 0x80) {
                        text->push_back(static_cast<char>(c));
                    } else {
                        text->push_back(static_cast<char>(0xC0 | (c >> 6)));
                        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
                    }
                }
            }
        }
        if (data) XFree(data);
        XDeleteProperty(d, window_, property_);
        return text;
    }

    DisplayPtr display_;
    Window window_ = 0;
    Atom property_ = 0;
    Atom timeProperty_ = 0;
    Atom utf8_ = 0;
    Atom incr_ = 0;
};

}  // namespace

DesktopOpening openX11Desktop() {
    DesktopOpening opening;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb")) {
        opening.wayland = platform.startsWith(QLatin1String("wayland")) ||
                          qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
        return opening;
    }
    DisplayPtr keys = openDisplay();
    if (!keys) return opening;
    int event, error, major, minor;
    if (!XTestQueryExtension(keys.get(), &event, &error, &major, &minor)) return opening;
    DisplayPtr windows = openDisplay(), hotkey = openDisplay(), selection = openDisplay();
    if (!windows || !hotkey || !selection) return opening;

    DesktopServices services;
    auto clock = std::make_shared<QtClock>();
    services.clipboard = makeQtClipboard([clock] { clock->advance(); });
    services.keys = std::make_unique<X11KeySimulator>(std::move(keys));
    services.windows = std::make_unique<X11WindowFinder>(std::move(windows));
    services.hotkey = std::make_unique<X11GlobalHotkey>(std::move(hotkey));
    services.selection = std::make_unique<X11SelectionReader>(std::move(selection));
    opening.services = std::move(services);
    return opening;
}

}  // namespace orv
