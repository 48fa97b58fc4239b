#include "dialogs/other_settings_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "settings/app_settings.h"
#include "settings/settings_writers.h"
#include "widgets/int_field.h"

namespace orv {

namespace {

constexpr int minTipTime = 1;
constexpr int maxTipTime = 100000;

QLineEdit* markField(const std::string& gbk, std::size_t fieldSize, QWidget* parent) {
    auto* field = new QLineEdit(fromGbk(gbk), parent);
    // The settings file keeps fieldSize - 1 bytes.
    field->setValidator(new GbkTextValidator(fieldSize - 1, field));
    return field;
}

// A group of two labelled edits side by side.
QGroupBox* markPair(const QString& title, const QString& firstLabel, QLineEdit* first,
                    const QString& secondLabel, QLineEdit* second, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    auto* label1 = new QLabel(firstLabel, group);
    label1->setBuddy(first);
    auto* label2 = new QLabel(secondLabel, group);
    label2->setBuddy(second);
    layout->addWidget(label1);
    layout->addWidget(first, 1);
    layout->addSpacing(12);
    layout->addWidget(label2);
    layout->addWidget(second, 1);
    return group;
}

}  // namespace

OtherSettingsDialog::OtherSettingsDialog(const AppSettings& settings, Reporter& messages,
                                         QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle(QCoreApplication::translate("OtherSettingsDialog", "其他设置"));
    auto* layout = new QVBoxLayout(this);

    auto* timeRow = new QHBoxLayout;
    auto* timeLabel = new QLabel(
        QCoreApplication::translate("OtherSettingsDialog", "多音字对话框显示时间："), this);
    tipTime_ = new IntField(minTipTime, maxTipTime, this);
    tipTime_->setValue(settings.douyinTimer);
    timeLabel->setBuddy(tipTime_);
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(tipTime_, 1);
    layout->addLayout(timeRow);

    // The mnemonic sits on a letter the caption already shows.
    thirdTone_ =
        new QCheckBox(QCoreApplication::translate("OtherSettingsDialog",
                                                  "上声变调:  美好(&MěiHǎo)-->美好(MéiHǎo)"),
                      this);
    thirdTone_->setChecked(settings.shangShengBianDiao != 0);
    yiQiBaBu_ = new QCheckBox(
        QCoreApplication::translate("OtherSettingsDialog", "\"一七八不\"的变调"), this);
    yiQiBaBu_->setChecked(settings.yiQiBaBu != 0);
    showSample_ =
        new QCheckBox(QCoreApplication::translate("OtherSettingsDialog", "启动时显示示例"), this);
    showSample_->setChecked(settings.showSample != 0);
    layout->addWidget(thirdTone_);
    layout->addWidget(yiQiBaBu_);
    layout->addWidget(showSample_);

    markLeft_ = markField(settings.markLeft, field_size::mark, this);
    markRight_ = markField(settings.markRight, field_size::mark, this);
    markFront_ = markField(settings.markFront, field_size::sentenceMark, this);
    markEnd_ = markField(settings.markEnd, field_size::sentenceMark, this);
    layout->addWidget(markPair(
        QCoreApplication::translate("OtherSettingsDialog", "左(右)拼音右(左)汉字分隔符号:(可为空)"),
        QCoreApplication::translate("OtherSettingsDialog", "左"), markLeft_,
        QCoreApplication::translate("OtherSettingsDialog", "右"), markRight_, this));
    layout->addWidget(
        markPair(QCoreApplication::translate("OtherSettingsDialog",
                                             "左(右)拼音右(左)汉字句前后修饰符号:(可为空)"),
                 QCoreApplication::translate("OtherSettingsDialog", "前"), markFront_,
                 QCoreApplication::translate("OtherSettingsDialog", "后"), markEnd_, this));

    layout->addLayout(
        dialogButtonRow(*this, QCoreApplication::translate("OtherSettingsDialog", "退出")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(tipTime_, thirdTone_);
    setTabOrder(thirdTone_, yiQiBaBu_);
    setTabOrder(yiQiBaBu_, showSample_);
    setTabOrder(showSample_, markLeft_);
    setTabOrder(markLeft_, markRight_);
    setTabOrder(markRight_, markFront_);
    setTabOrder(markFront_, markEnd_);
    addAltKey(*tipTime_, 'T');
    addAltKey(*yiQiBaBu_, 'Y');
    addAltKey(*showSample_, 'S');
    addAltKey(*markLeft_, 'L');
    addAltKey(*markRight_, 'R');
    addAltKey(*markFront_, 'F');
    addAltKey(*markEnd_, 'E');
    tipTime_->setFocus();
    tipTime_->selectAll();
}

void OtherSettingsDialog::accept() {
    const std::optional<int> tipTime = tipTime_->checkedValue(messages_);
    if (!tipTime) return;
    acceptedTipTime_ = *tipTime;
    QDialog::accept();
}

OtherSettingsValues OtherSettingsDialog::values() const {
    OtherSettingsValues v;
    v.tipTime = acceptedTipTime_;
    v.thirdToneSandhi = thirdTone_->isChecked();
    v.yiQiBaBu = yiQiBaBu_->isChecked();
    v.showSample = showSample_->isChecked();
    v.markLeft = toGbk(markLeft_->text());
    v.markRight = toGbk(markRight_->text());
    v.markFront = toGbk(markFront_->text());
    v.markEnd = toGbk(markEnd_->text());
    return v;
}

void applyOtherSettings(ConverterCore& core, const OtherSettingsValues& v) {
    AppSettings& s = core.settings();
    SettingsFile& file = core.settingsFile();
    writeTipTime(file, s, v.tipTime);
    writeThirdToneSandhi(file, s, v.thirdToneSandhi ? 1 : 0);
    writeYiQiBaBu(file, s, v.yiQiBaBu ? 1 : 0);
    writeShowSample(file, s, v.showSample ? 1 : 0);
    writeSideBySideMarks(file, s, v.markLeft, v.markRight);
    writeSentenceMarks(file, s, v.markFront, v.markEnd);
    // The list is read at start only while the switch is on.
    if (s.shangShengBianDiao != 0 && core.dictionary()->thirdToneSandhi.empty())
        core.loadThirdToneSandhiList();
}

void runOtherSettings(SmallDialogHost& host, ConverterCore& core, const DialogServices& services) {
    OtherSettingsDialog dialog(core.settings(), *services.messages, host.window());
    if (dialog.exec() != QDialog::Accepted) return;
    applyOtherSettings(core, dialog.values());
    host.convert();
}

}  // namespace orv
