#include "platform/desktop/x11/qt_clipboard.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>
#include <cstdlib>
#include <vector>

namespace orv {

namespace {

// A kept format bigger than this is left out: putting back a whole
// screenshot is not worth holding it in memory until the paste is taken.
constexpr qsizetype kKeptFormatLimit = 32 * 1024 * 1024;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

class QtClipboard final : public Clipboard, private QAbstractNativeEventFilter {
  public:
    explicit QtClipboard(std::function<void()> beforeAccess)
        : beforeAccess_(std::move(beforeAccess)) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
            clipboardAtom_ = internAtom(connection, "CLIPBOARD");
            for (const char* name : {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"})
                notText_.push_back(internAtom(connection, name));
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
    ~QtClipboard() override {
        QObject::disconnect(connection_);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    std::optional<std::string> text() override {
        prepare();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasText()) return std::nullopt;
        const QByteArray utf8 = data->text().toUtf8();
        return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }

    bool setText(std::string_view utf8) override {
        prepare();
        {
            Own own(*this);
            QGuiApplication::clipboard()->setText(qString(utf8), QClipboard::Clipboard);
        }
        ownText_ = QGuiApplication::clipboard()->ownsClipboard();
        startCounting(clipboardAtom_);
        notify();
        return ownText_;
    }

    void clear() override {
        prepare();
        {
            Own own(*this);
            QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        }
        ownText_ = false;
        notify();
    }

    bool holdsOwnText() override {
        return ownText_ && QGuiApplication::clipboard()->ownsClipboard();
    }

    void watch(std::function<void()> changed) override {
        changed_ = std::move(changed);
        QObject::disconnect(connection_);
        if (!changed_) return;
        connection_ = QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                                       [this](QClipboard::Mode mode) {
                                           if (mode != QClipboard::Clipboard || changing_) return;
                                           // The program's own copy (a copy command, the
                                           // tip's copy): never new input.
                                           if (QGuiApplication::clipboard()->ownsClipboard())
                                               return;
                                           ownText_ = false;
                                           notify();
                                       });
    }

    bool offerSelection(std::string_view utf8) override {
        prepare();
        QGuiApplication::clipboard()->setText(qString(utf8), QClipboard::Selection);
        startCounting(XCB_ATOM_PRIMARY);
        return QGuiApplication::clipboard()->ownsSelection();
    }

    int ownTextRequests() override { return requests_; }

    void keepContent() override {
        prepare();
        kept_.reset();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!data) return;
        auto copy = std::make_unique<QMimeData>();
        for (const QString& format : data->formats()) {
            const QByteArray bytes = data->data(format);
            if (bytes.size() <= kKeptFormatLimit) copy->setData(format, bytes);
        }
        if (!copy->formats().isEmpty()) kept_ = std::move(copy);
    }

    void restoreContent() override {
        prepare();
        {
            Own own(*this);
            if (kept_)
                QGuiApplication::clipboard()->setMimeData(kept_.release(), QClipboard::Clipboard);
            else
                QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        }
        ownText_ = false;
    }

  private:
    // Qt's own signals for the program's own change are swallowed: each
    // change is reported exactly once, before setText() or clear() return.
    struct Own {
        explicit Own(QtClipboard& c) : c_(c) { c_.changing_ = true; }
        ~Own() { c_.changing_ = false; }
        QtClipboard& c_;
    };

    static QString qString(std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    void startCounting(xcb_atom_t selection) {
        countedSelection_ = selection;
        requests_ = 0;
    }

    // Another program asking for the text (not merely for its formats)
    // is the paste taking it.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        if (request->selection != countedSelection_ || countedSelection_ == XCB_ATOM_NONE)
            return false;
        for (xcb_atom_t atom : notText_)
            if (request->target == atom) return false;
        ++requests_;
        return false;  // Qt answers it
    }

    void prepare() {
        if (beforeAccess_) beforeAccess_();
    }
    void notify() {
        if (std::function<void()> changed = changed_) changed();
    }

    std::function<void()> beforeAccess_;
    std::function<void()> changed_;
    QMetaObject::Connection connection_;
    bool changing_ = false;
    bool ownText_ = false;
    std::unique_ptr<QMimeData> kept_;
    xcb_atom_t clipboardAtom_ = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> notText_;
    xcb_atom_t countedSelection_ = XCB_ATOM_NONE;
    int requests_ = 0;
};

}  // namespace

std::unique_ptr<Clipboard> makeQtClipboard(std::function<void()> beforeAccess) {
    return std::make_unique<QtClipboard>(std::move(beforeAccess));
}

}  // namespace orv
