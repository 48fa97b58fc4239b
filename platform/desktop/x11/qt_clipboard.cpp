#include "platform/desktop/x11/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>

namespace orv {

namespace {

class QtClipboard final : public Clipboard {
  public:
    explicit QtClipboard(std::function<void()> beforeAccess)
        : beforeAccess_(std::move(beforeAccess)) {}
    ~QtClipboard() override { QObject::disconnect(connection_); }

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
            QGuiApplication::clipboard()->setText(
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                QClipboard::Clipboard);
        }
        ownText_ = QGuiApplication::clipboard()->ownsClipboard();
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
                                           ownText_ = false;
                                           notify();
                                       });
    }

  private:
    // Qt's own signals for the program's own change are swallowed: each
    // change is reported exactly once, before setText() or clear() return.
    struct Own {
        explicit Own(QtClipboard& c) : c_(c) { c_.changing_ = true; }
        ~Own() { c_.changing_ = false; }
        QtClipboard& c_;
    };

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
};

}  // namespace

std::unique_ptr<Clipboard> makeQtClipboard(std::function<void()> beforeAccess) {
    return std::make_unique<QtClipboard>(std::move(beforeAccess));
}

}  // namespace orv
