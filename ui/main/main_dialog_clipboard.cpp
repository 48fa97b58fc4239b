// Check box 1035: clipboard watching and the replacement hotkey.
#include <QAbstractButton>

#include "core/converter_core.h"
#include "desktop/clipboard_watch.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"

namespace orv {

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
            capture_->setHotkey(core_.settings().acceKey, core_.settings().ctrlKey);
            capture_->setHotkeyOn(true);
        }
    } else {
        stopClipboardWatch();
    }
    convertText();
}

void MainDialog::stopClipboardWatch() {
    if (!watch_ || !watch_->watching()) return;
    if (capture_) capture_->setHotkeyOn(false);
    watch_->stop();
}

long MainDialog::onReplaceHotkey(bool captureOnly) {
    if (watch_ && watch_->watching()) watch_->hotkeyPressed(captureOnly);
    return 0;
}

}  // namespace orv
