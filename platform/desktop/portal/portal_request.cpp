#include "portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <atomic>

#include "platform/desktop/portal/portal_desktop.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

const QString kRequestInterface = u"org.freedesktop.portal.Request"_s;

// The path the portal gives a request of this connection with `token`: the
// Response can then be listened for before the call is sent, so that a
// quick answer is not missed.
QString expectedRequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return u"/org/freedesktop/portal/desktop/request/%1/%2"_s.arg(sender, token);
}

}  // namespace

QString portalToken() {
    static std::atomic<int> next{0};
    return u"orvalis%1"_s.arg(++next);
}

QString sessionHandleOf(const QVariantMap& results) {
    const QVariant handle = results.value(u"session_handle"_s);
    if (handle.canConvert<QDBusObjectPath>() &&
        handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
}

PortalRequest::PortalRequest(QDBusConnection bus, PortalResponse done, QObject* context)
    : QObject(context), bus_(std::move(bus)), done_(std::move(done)) {}

void PortalRequest::listen(const QString& path) {
    if (path == path_) return;
    stopListening();
    path_ = path;
    bus_.connect(QString::fromLatin1(kPortalService), path_, kRequestInterface, u"Response"_s, this,
                 SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening() {
    if (path_.isEmpty()) return;
    bus_.disconnect(QString::fromLatin1(kPortalService), path_, kRequestInterface, u"Response"_s,
                    this, SLOT(onResponse(uint, QVariantMap)));
    path_.clear();
}

void PortalRequest::finish(unsigned response, const QVariantMap& results) {
    stopListening();
    PortalResponse done = std::move(done_);
    done_ = nullptr;
    deleteLater();
    if (done) done(response, results);
}

void PortalRequest::onResponse(uint response, const QVariantMap& results) {
    finish(response, results);
}

void callPortal(QDBusConnection bus, const QString& interface, const QString& method,
                const QVariantList& arguments, QVariantMap options, PortalResponse done,
                QObject* context) {
    registerPortalTypes();
    const QString token = portalToken();
    options.insert(u"handle_token"_s, token);
    auto* request = new PortalRequest(bus, std::move(done), context);
    request->listen(expectedRequestPath(bus, token));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath), interface, method);
    call.setArguments(arguments + QVariantList{options});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request,
                     [request](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                         if (reply.isError()) {
                             request->finish(kPortalFailed, {});
                             return;
                         }
                         // A portal older than the handle_token option
                         // names another path.
                         request->listen(reply.value().path());
                     });
}

}  // namespace orv
