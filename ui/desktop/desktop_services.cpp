#include "desktop/desktop_services.h"

#include <QCoreApplication>
#include <QObject>

#include "desktop/clipboard_watch.h"
#include "desktop/desktop_capture.h"
#include "dialogs/hotkey_dialog.h"
#include "main/main_dialog.h"
#include "platform/desktop/x11/x11_desktop.h"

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

}  // namespace

void installDesktopServices(MainDialog& dialog, ConverterCore& core) {
    installHotkeyDialog(dialog, core);
    DesktopOpening opening = openX11Desktop();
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
    dialog.setReplacementServices(
        ReplacementServices{services.clipboard.get(), services.keys.get(), services.windows.get()});
}

}  // namespace orv
