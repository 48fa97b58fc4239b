#include "dialogs/line_wrap_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "settings/app_settings.h"
#include "settings/settings_writers.h"
#include "widgets/int_field.h"

namespace orv {

LineWrapDialog::LineWrapDialog(const AppSettings& settings, Reporter& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle(QCoreApplication::translate("LineWrapDialog", "模拟自动换行"));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    auto* before = new QLabel(QCoreApplication::translate("LineWrapDialog", "每隔"), this);
    field_ = new IntField(1, 1000, this);
    field_->setValue(settings.splitLine);
    before->setBuddy(field_);
    row->addWidget(before);
    row->addWidget(field_, 1);
    row->addWidget(
        new QLabel(QCoreApplication::translate("LineWrapDialog", "字符加入换行符"), this));
    layout->addLayout(row);
    layout->addWidget(new QLabel(
        QCoreApplication::translate("LineWrapDialog", "注：按取消按钮则取消自动换行"), this));
    layout->addLayout(
        dialogButtonRow(*this, QCoreApplication::translate("LineWrapDialog", "退出")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    addAltKey(*field_, 'W');
    field_->setFocus();
    field_->selectAll();
}

void LineWrapDialog::accept() {
    const std::optional<int> columns = field_->checkedValue(messages_);
    if (!columns) return;
    columns_ = *columns;
    QDialog::accept();
}

void runLineWrap(SmallDialogHost& host, ConverterCore& core, const DialogServices& services) {
    AppSettings& settings = core.settings();
    LineWrapDialog dialog(settings, *services.messages, host.window());
    if (dialog.exec() == QDialog::Accepted) {
        settings.lineWrapOn = 1;
        writeSplitLine(core.settingsFile(), settings, dialog.columns());
    } else {
        settings.lineWrapOn = 0;
    }
    host.convert();
}

}  // namespace orv
