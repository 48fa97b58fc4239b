#include "dialogs/font_size_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "settings/app_settings.h"
#include "settings/settings_writers.h"
#include "widgets/int_field.h"

namespace orv {

FontSizeDialog::FontSizeDialog(const AppSettings& settings, Reporter& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle(QCoreApplication::translate("FontSizeDialog", "输入字体大小"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QCoreApplication::translate("FontSizeDialog", "请输入字体的大小(单位为象素):"), this);
    field_ = new IntField(kMinFontSize, kMaxFontSize, this);
    field_->setValue(settings.fontSize);
    label->setBuddy(field_);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addLayout(dialogButtonRow(*this, QString()));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    addAltKey(*field_, 'S');
    field_->setFocus();
    field_->selectAll();
}

void FontSizeDialog::accept() {
    const std::optional<int> pixels = field_->checkedValue(messages_);
    if (!pixels) return;
    pixels_ = *pixels;
    QDialog::accept();
}

void runFontSize(SmallDialogHost& host, ConverterCore& core, const DialogServices& services) {
    FontSizeDialog dialog(core.settings(), *services.messages, host.window());
    if (dialog.exec() != QDialog::Accepted) return;
    writeFontSize(core.settingsFile(), core.settings(), dialog.pixels());
    host.applyFontSize();
}

}  // namespace orv
