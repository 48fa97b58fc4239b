#include <xkbcommon/xkbcommon.h>

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <array>
#include <mutex>

#include "platform/desktop/portal/portal_desktop.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// Long enough for a portal that the bus starts on the first call.
constexpr int kPropertyTimeoutMs = 5000;

// RemoteDesktop's device type bit of a keyboard.
constexpr std::uint32_t kKeyboardDevice = 1;

std::uint32_t portalProperty(const QDBusConnection& bus, const char* interface,
                             const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({QString::fromLatin1(interface), name});
    const QDBusMessage reply = bus.call(get, QDBus::Block, kPropertyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

void registerPortalTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
    });
}

PortalOffer portalOffer(const QDBusConnection& bus) {
    PortalOffer offer;
    if (!bus.isConnected()) return offer;
    offer.globalShortcuts = portalProperty(bus, kGlobalShortcutsInterface, u"version"_s);
    const std::uint32_t remote = portalProperty(bus, kRemoteDesktopInterface, u"version"_s);
    if (remote != 0 && (portalProperty(bus, kRemoteDesktopInterface, u"AvailableDeviceTypes"_s) &
                        kKeyboardDevice) != 0)
        offer.remoteDesktop = remote;
    return offer;
}

QString shortcutTrigger(const Hotkey& hotkey) {
    std::array<char, 64> name{};
    if (hotkey.key == keysym::none ||
        xkb_keysym_get_name(hotkey.key, name.data(), name.size()) <= 0)
        return {};
    QString trigger;
    if (hotkey.modifiers & hotkey_modifier::ctrl) trigger += u"CTRL+"_s;
    if (hotkey.modifiers & hotkey_modifier::shift) trigger += u"SHIFT+"_s;
    if (hotkey.modifiers & hotkey_modifier::alt) trigger += u"ALT+"_s;
    return trigger + QString::fromLatin1(name.data());
}

}  // namespace orv
