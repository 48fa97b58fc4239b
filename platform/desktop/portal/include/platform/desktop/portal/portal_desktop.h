// The desktop services a Wayland session gets through the desktop's portal
// (org.freedesktop.portal.Desktop on the session bus) where the compositor
// offers no protocol for them: the replacement hotkey through the
// GlobalShortcuts portal (KDE Plasma, GNOME from 48) and the copy and paste
// keys through the RemoteDesktop portal (KDE Plasma, GNOME). Every call is
// asynchronous: the portal may ask the user first, and the program's window
// must not wait for that.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/desktop/global_hotkey.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/window_finder.h"

namespace orv {

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kGlobalShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char* kRemoteDesktopInterface = "org.freedesktop.portal.RemoteDesktop";

// What the portal offers: each interface's version, 0 where it has none.
struct PortalOffer {
    std::uint32_t globalShortcuts = 0;
    // Only counted when a keyboard is among its device types.
    std::uint32_t remoteDesktop = 0;
};

// Asks the portal on `bus` (a few short calls); nothing offered when no
// portal answers.
PortalOffer portalOffer(const QDBusConnection& bus);

// One shortcut as BindShortcuts takes it and its answer lists it: an id and
// its properties ("description", "preferred_trigger", "trigger_description").
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut);
// Makes both known to Qt's D-Bus; done by every function here that needs it.
void registerPortalTypes();

// The id of the replacement's shortcut.
inline constexpr const char* kReplaceShortcutId = "replace-selection";

// The hotkey as a trigger of the shortcuts format the portal takes:
// "CTRL+0", "CTRL+ALT+F9", "SHIFT+ALT+a"; empty for a key without a name.
QString shortcutTrigger(const Hotkey& hotkey);

// The replacement hotkey through the GlobalShortcuts portal. Turned on, it
// opens a session and binds kReplaceShortcutId with the hotkey as the
// preferred trigger; the desktop may ask the user to confirm or change the
// key, so setKey() and setEnabled() cannot know the outcome and return
// true. A changed key is bound in a new session. The portal's Activated
// signal reaches onPressed while it is on. `description` is what the
// desktop shows the user for the shortcut.
std::unique_ptr<GlobalHotkey> makePortalHotkey(QDBusConnection bus, const QString& description);

enum class PortalKeysState {
    idle,     // start() not called yet
    asking,   // the session is being set up; the user may be asked
    started,  // keys are sent
    refused,  // the user said no: nothing is sent, nothing is asked again
    failed,   // the portal gave an error or no keyboard
};

// The copy and paste keys through the RemoteDesktop portal. Keys pressed
// while not started are dropped. Whether the user holds a key cannot be
// seen through the portal: isHeld() is always false.
class PortalKeys : public KeySimulator {
  public:
    // Opens a session for the keyboard, restored from the token kept in
    // the token file when there is one (the user is then not asked again),
    // and keeps the token the portal gives back (a file only the user may
    // read). Does nothing unless idle.
    virtual void start() = 0;
    virtual PortalKeysState state() const = 0;
    // Called on each change of state after start().
    virtual void onStateChanged(std::function<void(PortalKeysState)> changed) = 0;
};

// `version` is the RemoteDesktop interface's (from portalOffer); from
// version 2 the session is kept across starts through `tokenFile`.
std::unique_ptr<PortalKeys> makePortalKeys(QDBusConnection bus, std::uint32_t version,
                                           std::filesystem::path tokenFile);

// A window finder that reports every window as one of an unknown program
// (so that the replacement reads its selection and sends it no key) unless
// `keys` are started; `keys` must outlive it.
std::unique_ptr<WindowFinder> knownOnlyWithKeys(std::unique_ptr<WindowFinder> finder,
                                                const PortalKeys& keys);

}  // namespace orv

Q_DECLARE_METATYPE(orv::PortalShortcut)
