#include "desktop/desktop_services.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <optional>

#include "core/converter_core.h"

#include "desktop/clipboard_watch.h"
#include "desktop/desktop_capture.h"
#include "dialogs/hotkey_dialog.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "platform/desktop/x11/x11_desktop.h"
#ifdef ORVALIS_WITH_WAYLAND
#include <QDBusConnection>
#include <QDir>

#include "desktop/portal_keys_watch.h"
#include "desktop/wayland_features.h"
#include "platform/desktop/portal/portal_desktop.h"
#include "platform/desktop/wayland/wayland_desktop.h"
#endif

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// Owns the services; a child of the dialog, so that it goes after the
// dialog's own members (the clipboard watch among them).
class DesktopHolder final : public QObject {
  public:
    DesktopHolder(MainDialog& dialog, DesktopServices services)
        : QObject(&dialog), services_(std::move(services)) {
        capture_ = std::make_unique<DesktopCapture>(dialog.captureReceiver(), *services_.hotkey,
                                                    *services_.keys, *services_.selection);
    }
    ~DesktopHolder() override { capture_.reset(); }

    DesktopCapture& capture() { return *capture_; }
    const DesktopServices& services() const { return services_; }

  private:
    DesktopServices services_;
    std::unique_ptr<DesktopCapture> capture_;
};

// The check box's tooltip names the hotkey in use at the moment it shows:
// the default Ctrl+0 is taken from every other program while watching.
class HotkeyTooltip final : public QObject {
  public:
    HotkeyTooltip(QAbstractButton& box, ConverterCore& core)
        : QObject(&box), box_(box), core_(core) {
        box.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const AppSettings& s = core_.settings();
            box_.setToolTip(
                u"把别的程序里复制的文字转换；选中文字后按 %1 替换它"_s.arg(hotkeyText(s.hotkey)));
        }
        return false;
    }

  private:
    QAbstractButton& box_;
    ConverterCore& core_;
};

#ifdef ORVALIS_WITH_WAYLAND
// Where the RemoteDesktop portal's restore token is kept between starts:
// the user's state folder, never a shared one.
std::filesystem::path remoteDesktopTokenFile() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + u"/.local/state"_s;
    return std::filesystem::path(state.toStdString()) / "orvalis" / "remote-desktop-token";
}

// The services the compositor offers, and where it lacks them those of the
// desktop's portal; each feature enabled by its own. False when no
// compositor answers.
bool installWaylandServices(MainDialog& dialog) {
    // The portal is asked only where the compositor leaves something out.
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::optional<PortalOffer> portal;
    auto offer = [&] {
        if (!portal) portal = portalOffer(bus);
        return *portal;
    };
    PortalKeys* portalKeys = nullptr;
    WaylandOpening opening = openWaylandDesktop({}, [&]() -> std::unique_ptr<KeySimulator> {
        if (offer().remoteDesktop == 0) return nullptr;
        std::unique_ptr<PortalKeys> keys =
            makePortalKeys(bus, offer().remoteDesktop, remoteDesktopTokenFile());
        portalKeys = keys.get();
        return keys;
    });
    if (!opening.services) return false;
    PortalFeatures features;
    if (portalKeys) {
        features.keys = true;
        opening.services->windows =
            knownOnlyWithKeys(std::move(opening.services->windows), *portalKeys);
    }
    if (opening.offered.clipboard && offer().globalShortcuts != 0) {
        features.shortcuts = true;
        opening.services->hotkey = makePortalHotkey(
            bus, QCoreApplication::translate("DesktopServices", "把选中的文字替换为它的读音"));
    }
    auto* holder = new DesktopHolder(dialog, std::move(*opening.services));
    const DesktopServices& services = holder->services();
    dialog.setCaptureService(&holder->capture());
    if (opening.offered.clipboard)
        dialog.setReplacementServices(
            ReplacementServices{services.clipboard.get(), services.keys.get(),
                                services.windows.get(), services.selection.get()});
    applyWaylandFeatures(dialog, waylandFeatures(opening.offered, features));
    if (portalKeys)
        startPortalKeysWithWatching(
            *static_cast<QAbstractButton*>(dialog.control(control::clipboardWatch)), *portalKeys,
            *holder);
    return true;
}
#endif

}  // namespace

void installDesktopServices(MainDialog& dialog, ConverterCore& core) {
    installHotkeyDialog(dialog, core);
    DesktopOpening opening = openX11Desktop();
#ifdef ORVALIS_WITH_WAYLAND
    if (!opening.services && opening.wayland && installWaylandServices(dialog)) return;
#endif
    if (!opening.services) {
        dialog.setDesktopUnavailable(
            opening.wayland
                ? QCoreApplication::translate(
                      "DesktopServices",
                      "Wayland 桌面不让程序读取别的窗口里选中的文字、模拟按键或使用全局快捷键，"
                      "此功能只能在 X11 桌面（X.Org 会话）上使用")
                : QCoreApplication::translate("DesktopServices",
                                              "此功能需要 X11 显示（及 XTest 扩展），现在没有"));
        return;
    }
    auto* holder = new DesktopHolder(dialog, std::move(*opening.services));
    const DesktopServices& services = holder->services();
    dialog.setCaptureService(&holder->capture());
    new HotkeyTooltip(*static_cast<QAbstractButton*>(dialog.control(control::clipboardWatch)),
                      core);
    dialog.setReplacementServices(ReplacementServices{services.clipboard.get(), services.keys.get(),
                                                      services.windows.get(),
                                                      services.selection.get()});
}

}  // namespace orv
