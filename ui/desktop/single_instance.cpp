#include "desktop/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include "main/main_dialog.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// How long a later start waits for the running program's answer: it may
// still be loading its dictionaries.
constexpr int kAnswerWaitMs = 15000;

QString methodOf(InstanceRequest request) {
    switch (request) {
        case InstanceRequest::replaceSelection:
            return u"ReplaceSelection"_s;
        case InstanceRequest::showReading:
            return u"ShowReading"_s;
        case InstanceRequest::activate:
            break;
    }
    return u"Activate"_s;
}

class InstanceObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvalis.Orvalis")
  public:
    explicit InstanceObject(MainDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

  public Q_SLOTS:
    // Each returns at once and acts from the event loop: the caller waits
    // for nothing of the desktop.
    void Activate() { later(InstanceRequest::activate); }
    void ReplaceSelection() { later(InstanceRequest::replaceSelection); }
    void ShowReading() { later(InstanceRequest::showReading); }

  private:
    void later(InstanceRequest request) {
        QMetaObject::invokeMethod(
            this, [this, request] { carryOut(dialog_, request); }, Qt::QueuedConnection);
    }

    MainDialog& dialog_;
};

}  // namespace

InstanceClaim claimInstance(InstanceRequest request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return InstanceClaim::first;
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!deadline.hasExpired()) {
        if (bus.registerService(QString::fromLatin1(kInstanceService))) return InstanceClaim::first;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kInstanceService), QString::fromLatin1(kInstancePath),
            QString::fromLatin1(kInstanceInterface), methodOf(request));
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage) return InstanceClaim::handedOver;
        // Still starting (its object not there yet), or gone meanwhile (the
        // name is free again): try again.
        QThread::msleep(100);
    }
    return InstanceClaim::noAnswer;
}

void carryOut(MainDialog& dialog, InstanceRequest request) {
    switch (request) {
        case InstanceRequest::activate:
            dialog.showNormal();
            dialog.raise();
            dialog.activateWindow();
            break;
        case InstanceRequest::replaceSelection:
            dialog.replaceSelectionNow();
            break;
        case InstanceRequest::showReading:
            dialog.showSelectionReadingNow();
            break;
    }
}

void serveInstance(MainDialog& dialog) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.registerObject(QString::fromLatin1(kInstancePath), new InstanceObject(dialog),
                       QDBusConnection::ExportAllSlots);
}

}  // namespace orv

#include "single_instance.moc"
