#include "desktop/wayland_features.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "main/control_ids.h"
#include "main/main_dialog.h"

namespace orv {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("DesktopServices", text);
}

void apply(QAbstractButton& box, const FeatureState& state) {
    if (!state.enabled) box.setChecked(false);
    box.setEnabled(state.enabled);
    box.setToolTip(state.toolTip);
}

}  // namespace

WaylandFeatures waylandFeatures(const WaylandCapabilities& offered, const PortalFeatures& portal) {
    WaylandFeatures features;
    const bool keys = offered.virtualKeyboard || portal.keys;
    if (!offered.clipboard) {
        features.clipboardWatch.toolTip = translated(QT_TRANSLATE_NOOP(
            "DesktopServices",
            "这个 Wayland 桌面不提供数据控制协议（zwlr_data_control_manager_v1，GNOME 没有），"
            "程序看不到别的程序复制的文字；把文字粘贴到对话框里仍可转换"));
    } else if (!keys || !offered.toplevels) {
        features.clipboardWatch.enabled = true;
        features.clipboardWatch.toolTip = translated(QT_TRANSLATE_NOOP(
            "DesktopServices",
            "把别的程序里复制的文字转换。这个桌面不提供虚拟键盘或窗口列表协议"
            "（zwp_virtual_keyboard_manager_v1、zwlr_foreign_toplevel_manager_v1），"
            "orvalis --replace-selection 只把选中的文字读进对话框转换，不替换它"));
    } else if (!offered.virtualKeyboard) {
        features.clipboardWatch.enabled = true;
        features.clipboardWatch.toolTip = translated(QT_TRANSLATE_NOOP(
            "DesktopServices",
            "把别的程序里复制的文字转换；替换时的复制、粘贴按键经桌面的远程桌面门户"
            "（RemoteDesktop）发送，第一次打开时桌面会问你是否允许"));
    } else {
        features.clipboardWatch.enabled = true;
        features.clipboardWatch.toolTip = translated(QT_TRANSLATE_NOOP(
            "DesktopServices",
            "把别的程序里复制的文字转换；选中文字后运行 orvalis --replace-selection"
            "（在桌面的键盘设置里绑定一个快捷键）替换它"));
    }
    // A global Ctrl press reaches no Wayland program: the reading is shown
    // by the command only.
    features.screenCapture.toolTip =
        offered.primarySelection
            ? translated(QT_TRANSLATE_NOOP(
                  "DesktopServices",
                  "Wayland 桌面不让程序看到全局的 Ctrl 键；选中文字后运行 orvalis --show-reading"
                  "（在桌面的键盘设置里绑定一个快捷键）显示它的读音"))
            : translated(QT_TRANSLATE_NOOP(
                  "DesktopServices",
                  "Wayland 桌面不让程序看到全局的 Ctrl 键，这个桌面也不让程序读取选中的文字"
                  "（数据控制协议第 2 版），屏幕抓词不能用"));
    // The hotkey acts on the clipboard watching: without it there is
    // nothing for a key to do.
    if (portal.shortcuts && offered.clipboard) {
        features.hotkeyDialog.enabled = true;
        features.hotkeyDialog.toolTip = translated(QT_TRANSLATE_NOOP(
            "DesktopServices",
            "快捷键登记在桌面的全局快捷键门户（GlobalShortcuts）里，桌面可能请你确认或另选按键；"
            "orvalis --replace-selection 也仍可使用"));
    } else {
        features.hotkeyDialog.toolTip = translated(
            QT_TRANSLATE_NOOP("DesktopServices",
                              "Wayland 桌面不让程序占用全局快捷键；请在桌面的键盘设置里把 orvalis "
                              "--replace-selection 绑定到一个快捷键"));
    }
    return features;
}

QString portalKeysRefusedTip(bool refused) {
    return refused ? translated(QT_TRANSLATE_NOOP(
                         "DesktopServices",
                         "把别的程序里复制的文字转换。你没有允许远程桌面门户发送按键，"
                         "替换只把选中的文字读进对话框转换；程序下次启动后打开此项时会再问一次"))
                   : translated(QT_TRANSLATE_NOOP(
                         "DesktopServices",
                         "把别的程序里复制的文字转换。桌面的远程桌面门户不能发送按键，"
                         "替换只把选中的文字读进对话框转换"));
}

void applyWaylandFeatures(MainDialog& dialog, const WaylandFeatures& features) {
    apply(*static_cast<QAbstractButton*>(dialog.control(control::clipboardWatch)),
          features.clipboardWatch);
    apply(*static_cast<QAbstractButton*>(dialog.control(control::screenCapture)),
          features.screenCapture);
    if (!features.hotkeyDialog.enabled) dialog.setCommandHandler(command::hotkey, {});
    if (QAction* action = dialog.menuAction(command::hotkey)) {
        action->setToolTip(features.hotkeyDialog.toolTip);
        dialog.contextMenu()->setToolTipsVisible(true);
    }
}

}  // namespace orv
