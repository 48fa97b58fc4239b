// Check box 1035: clipboard watching and the replacement hotkey.
#include <QAbstractButton>

#include "core/converter_core.h"
#include "desktop/clipboard_watch.h"
#include "dialogs/hotkey_dialog.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "widgets/prompts.h"

namespace orv {

using namespace Qt::StringLiterals;

void MainDialog::setReplacementServices(const ReplacementServices& services) {
    stopClipboardWatch();
    watch_.reset();
    auto* box = static_cast<QAbstractButton*>(control(control::clipboardWatch));
    box->setChecked(false);
    if (services.clipboard && services.keys && services.windows)
        watch_ = std::make_unique<ClipboardWatch>(*this, core_, services);
    box->setEnabled(watch_ != nullptr);
}

void MainDialog::setDesktopUnavailable(const QString& why) {
    for (int id : {control::screenCapture, control::clipboardWatch}) {
        auto* box = static_cast<QAbstractButton*>(control(id));
        box->setChecked(false);
        box->setEnabled(false);
        box->setToolTip(why);
    }
}

void MainDialog::onClipboardWatchClicked() {
    if (!watch_) return;
    if (static_cast<QAbstractButton*>(control(control::clipboardWatch))->isChecked()) {
        watch_->start();
        if (capture_) {
            capture_->setHotkey(core_.settings().hotkey);
            if (!capture_->setHotkeyOn(true)) {
                hotkeyTaken();
                return;
            }
        }
    } else {
        stopClipboardWatch();
    }
    convertText();
}

void MainDialog::hotkeyTaken() {
    auto* box = static_cast<QAbstractButton*>(control(control::clipboardWatch));
    stopClipboardWatch();
    if (watch_) watch_->stop();
    box->setChecked(false);
    const AppSettings& s = core_.settings();
    const QString question =
        u"快捷键 %1 已被别的程序（或本程序的另一个窗口）占用，“检测剪贴板”没有打开。\n"
        u"要换一个快捷键吗？"_s.arg(hotkeyText(s.hotkey));
    if (!prompts().askYesNo(question, u"澜星注式"_s) || !hasCommandHandler(command::hotkey)) return;
    const Hotkey before = s.hotkey;
    runCommand(command::hotkey);
    // Another key chosen: try again with it.
    if (s.hotkey != before) box->click();
}

void MainDialog::stopClipboardWatch() {
    if (!watch_ || !watch_->watching()) return;
    if (capture_) capture_->setHotkeyOn(false);
    watch_->stop();
}

void MainDialog::replaceSelectionNow() {
    if (watch_) watch_->hotkeyPressed(false);
}

void MainDialog::showSelectionReadingNow() {
    const AppSettings& s = core_.settings();
    if (capture_) capture_->showReadingOnce(CaptureLook{s.bkColor, s.textColor, s.fontSize});
}

long MainDialog::onReplaceHotkey(bool captureOnly) {
    if (watch_ && watch_->watching()) watch_->hotkeyPressed(captureOnly);
    return 0;
}

}  // namespace orv
