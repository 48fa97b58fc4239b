#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>

#include "platform/desktop/portal/portal_desktop.h"
#include "portal_request.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

class PortalHotkey final : public QObject, public GlobalHotkey {
    Q_OBJECT
  public:
    PortalHotkey(QDBusConnection bus, QString description)
        : bus_(std::move(bus)), description_(std::move(description)) {
        bus_.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                     QString::fromLatin1(kGlobalShortcutsInterface), u"Activated"_s, this,
                     SLOT(onActivated(QDBusMessage)));
    }
    ~PortalHotkey() override { closeSession(); }

    bool setKey(const Hotkey& hotkey) override {
        const QString trigger = shortcutTrigger(hotkey);
        if (trigger == trigger_) return true;
        trigger_ = trigger;
        // The key a session binds is not changed afterwards: a new key
        // gets a new session.
        if (!session_.isEmpty() || opening_) {
            closeSession();
            if (on_) openSession();
        }
        return true;
    }

    // The session stays while off: a new one would ask the user again on
    // some desktops. Presses are only not passed on.
    bool setEnabled(bool on) override {
        on_ = on;
        if (on_ && session_.isEmpty() && !opening_) openSession();
        return true;
    }

    void onPressed(std::function<void()> pressed) override { pressed_ = std::move(pressed); }

  public Q_SLOTS:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options).
    void onActivated(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (!on_ || arguments.size() < 2) return;
        if (arguments[0].value<QDBusObjectPath>().path() != session_ ||
            arguments[1].toString() != QLatin1String(kReplaceShortcutId))
            return;
        if (pressed_) pressed_();
    }

  private:
    void openSession() {
        if (trigger_.isEmpty()) return;
        opening_ = true;
        const int attempt = ++attempt_;
        callPortal(
            bus_, QString::fromLatin1(kGlobalShortcutsInterface), u"CreateSession"_s, {},
            {{u"session_handle_token"_s, portalToken()}},
            [this, attempt](unsigned response, const QVariantMap& results) {
                if (attempt != attempt_) return;  // a later key's session came
                opening_ = false;
                if (response != kPortalSuccess) return;
                session_ = sessionHandleOf(results);
                bind();
            },
            this);
    }

    void bind() {
        if (session_.isEmpty()) return;
        const PortalShortcuts shortcuts{
            {QString::fromLatin1(kReplaceShortcutId),
             {{u"description"_s, description_}, {u"preferred_trigger"_s, trigger_}}}};
        callPortal(
            bus_, QString::fromLatin1(kGlobalShortcutsInterface), u"BindShortcuts"_s,
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
             QString()},
            {}, [](unsigned, const QVariantMap&) {}, this);
    }

    void closeSession() {
        ++attempt_;
        opening_ = false;
        if (session_.isEmpty()) return;
        bus_.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session_,
                                                 u"org.freedesktop.portal.Session"_s, u"Close"_s));
        session_.clear();
    }

    QDBusConnection bus_;
    QString description_;
    QString trigger_;
    QString session_;
    bool on_ = false;
    bool opening_ = false;
    int attempt_ = 0;
    std::function<void()> pressed_;
};

}  // namespace

std::unique_ptr<GlobalHotkey> makePortalHotkey(QDBusConnection bus, const QString& description) {
    registerPortalTypes();
    return std::make_unique<PortalHotkey>(std::move(bus), description);
}

}  // namespace orv

#include "portal_hotkey.moc"
