// A portal call whose answer comes later: the method returns a request
// object's path at once, and the request's Response signal carries the
// outcome once the portal (and perhaps the user) has decided.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace orv {

// Response codes of the portal's requests.
inline constexpr unsigned kPortalSuccess = 0;
inline constexpr unsigned kPortalCancelled = 1;
inline constexpr unsigned kPortalFailed = 2;

using PortalResponse = std::function<void(unsigned response, const QVariantMap& results)>;

// Calls `method` of `interface` on the portal with `arguments` and then
// `options` (given a handle_token here). `done` is called once, on the
// calling thread: with the Response's code and results, or with
// kPortalFailed when the call itself fails. Nothing is called once
// `context` is gone.
void callPortal(QDBusConnection bus, const QString& interface, const QString& method,
                const QVariantList& arguments, QVariantMap options, PortalResponse done,
                QObject* context);

// A token for a request or session handle, unique in this process.
QString portalToken();

// The session handle from a CreateSession's results (the portal gives it
// as a string, older ones as an object path); empty when missing.
QString sessionHandleOf(const QVariantMap& results);

// Waits for one request's Response.
class PortalRequest final : public QObject {
    Q_OBJECT
  public:
    PortalRequest(QDBusConnection bus, PortalResponse done, QObject* context);
    // Listens on `path`, and on no other.
    void listen(const QString& path);
    void finish(unsigned response, const QVariantMap& results);

  public Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

  private:
    void stopListening();

    QDBusConnection bus_;
    PortalResponse done_;
    QString path_;
};

}  // namespace orv
