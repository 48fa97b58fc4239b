// A recording fake of the desktop's portal (org.freedesktop.portal.Desktop)
// on a session bus of a test's own (dbus-daemon, stopped by its process
// id): it answers the methods the program uses as the real portal does,
// each request with its Response signal, and keeps every call.
#pragma once

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <filesystem>
#include <memory>
#include <vector>

#include "child_process.h"
#include "platform/desktop/portal/portal_desktop.h"

namespace orv::test {

using namespace Qt::StringLiterals;

// One call the portal received, its arguments demarshalled.
struct PortalCall {
    QString interface;
    QString method;
    QString path;
    QVariantList arguments;
};

inline QVariant plain(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return value;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() == u"a{sv}"_s) return qdbus_cast<QVariantMap>(argument);
    if (argument.currentSignature() == u"a(sa{sv})"_s)
        return QVariant::fromValue(qdbus_cast<PortalShortcuts>(argument));
    return value;
}

// What the fake answers: the interfaces' versions and, for RemoteDesktop's
// Start, the response code and the token it gives.
struct PortalScript {
    std::uint32_t shortcutsVersion = 1;
    std::uint32_t remoteVersion = 2;
    std::uint32_t deviceTypes = 7;
    unsigned startResponse = 0;
    QString restoreToken = u"token-1"_s;
};

// org.freedesktop.portal.Desktop with the methods the program uses. It
// lives on a thread of its own, so that a blocking call of the test's
// thread still gets its answer.
class FakePortal final : public QDBusVirtualObject {
  public:
    explicit FakePortal(PortalScript script) : script_(std::move(script)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        PortalScript script;
        {
            QMutexLocker lock(&mutex_);
            script = script_;
        }
        QVariantList arguments;
        for (const QVariant& argument : message.arguments())
            arguments.append(plain(argument));
        {
            QMutexLocker lock(&mutex_);
            calls_.push_back({message.interface(), message.member(), message.path(), arguments});
        }
        const QString method = message.member();
        if (method == u"Get"_s) return answerProperty(script, message, connection, arguments);
        if (method == u"NotifyKeyboardKeysym"_s || method == u"Close"_s) {
            connection.send(message.createReply());
            return true;
        }
        // Every other method is a request: its path now, its Response after.
        const QVariantMap options = arguments.last().toMap();
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = u"/org/freedesktop/portal/desktop/request/%1/%2"_s.arg(
            sender, options.value(u"handle_token"_s).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        unsigned response = 0;
        QVariantMap results;
        if (method == u"CreateSession"_s) {
            results.insert(u"session_handle"_s,
                           u"/org/freedesktop/portal/desktop/session/%1/%2"_s.arg(
                               sender, options.value(u"session_handle_token"_s).toString()));
        } else if (method == u"Start"_s) {
            response = script.startResponse;
            if (response == 0) {
                results.insert(u"devices"_s, 1u);
                if (!script.restoreToken.isEmpty())
                    results.insert(u"restore_token"_s, script.restoreToken);
            }
        }
        QDBusMessage answer = QDBusMessage::createTargetedSignal(
            message.service(), request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        answer.setArguments({response, results});
        connection.send(answer);
        return true;
    }

    void setScript(PortalScript script) {
        QMutexLocker lock(&mutex_);
        script_ = std::move(script);
    }

    std::vector<PortalCall> calls(const QString& method) const {
        QMutexLocker lock(&mutex_);
        std::vector<PortalCall> found;
        for (const PortalCall& call : calls_)
            if (call.method == method) found.push_back(call);
        return found;
    }

  private:
    bool answerProperty(const PortalScript& script, const QDBusMessage& message,
                        const QDBusConnection& connection, const QVariantList& arguments) {
        const QString interface = arguments.value(0).toString();
        const QString name = arguments.value(1).toString();
        std::uint32_t value = 0;
        if (interface == QLatin1String(kGlobalShortcutsInterface) && name == u"version"_s)
            value = script.shortcutsVersion;
        else if (interface == QLatin1String(kRemoteDesktopInterface) && name == u"version"_s)
            value = script.remoteVersion;
        else if (interface == QLatin1String(kRemoteDesktopInterface) &&
                 name == u"AvailableDeviceTypes"_s)
            value = script.deviceTypes;
        if (value == 0) {
            connection.send(message.createErrorReply(QDBusError::UnknownProperty, name));
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }

    PortalScript script_;
    mutable QMutex mutex_;
    std::vector<PortalCall> calls_;
};

template <typename Condition>
bool waitFor(Condition condition, int limitMs = 5000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The bus, the test's connection to it ("client") and the fake, which runs
// on a thread of its own so that a blocking call of the test's thread still
// gets its answer.
class PortalBus {
  public:
    // False when no bus could be started.
    bool open(const std::filesystem::path& log) {
        bus_ = startSessionBus(log);
        if (bus_.address.empty()) return false;
        registerPortalTypes();
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(bus_.address), u"client"_s));
        return client_->isConnected();
    }
    ~PortalBus() {
        if (thread_.isRunning()) {
            QMetaObject::invokeMethod(
                &owner_, [] { QDBusConnection::disconnectFromBus(u"portal"_s); },
                Qt::BlockingQueuedConnection);
            thread_.quit();
            thread_.wait();
        }
        portal_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(u"client"_s);
        stop(bus_.pid);
    }

    QDBusConnection& client() { return *client_; }

    // Puts a portal acting on `script` on the bus; null when it cannot.
    FakePortal* startPortal(PortalScript script = {}) {
        portal_ = std::make_unique<FakePortal>(std::move(script));
        thread_.start();
        owner_.moveToThread(&thread_);
        portal_->moveToThread(&thread_);
        bool registered = false;
        const QString address = QString::fromStdString(bus_.address);
        QMetaObject::invokeMethod(
            &owner_,
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, u"portal"_s);
                registered = bus.registerVirtualObject(QString::fromLatin1(kPortalPath),
                                                       portal_.get(), QDBusConnection::SubPath) &&
                             bus.registerService(QString::fromLatin1(kPortalService));
            },
            Qt::BlockingQueuedConnection);
        return registered ? portal_.get() : nullptr;
    }

    // Sends the portal's Activated signal and lets it arrive.
    void activate(const QString& session, const QString& id) {
        QMetaObject::invokeMethod(
            &owner_,
            [&] {
                QDBusMessage signal = QDBusMessage::createSignal(
                    QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kGlobalShortcutsInterface), u"Activated"_s);
                signal.setArguments({QVariant::fromValue(QDBusObjectPath(session)), id,
                                     qulonglong(1), QVariantMap()});
                QDBusConnection(u"portal"_s).send(signal);
            },
            Qt::BlockingQueuedConnection);
        QDeadlineTimer settle(300);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

  private:
    SessionBus bus_;
    std::unique_ptr<QDBusConnection> client_;
    QThread thread_;
    QObject owner_;
    std::unique_ptr<FakePortal> portal_;
};

}  // namespace orv::test
