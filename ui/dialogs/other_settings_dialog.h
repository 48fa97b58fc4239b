// "其他设置": the polyphone tip's time, the sandhi switches, the sample text
// at start and the marks of the side-by-side layouts.
#pragma once

#include <QDialog>
#include <string>

#include "dialogs/small_dialogs.h"

class QCheckBox;
class QLineEdit;

namespace orv {

struct AppSettings;
class IntField;

// What the dialog's OK hands over; texts are GBK.
struct OtherSettingsValues {
    int tipTime = 5000;  // "DouyinTimer", milliseconds
    bool thirdToneSandhi = false;
    bool yiQiBaBu = true;
    bool showSample = true;
    std::string markLeft, markRight;  // between a character and its reading
    std::string markFront, markEnd;   // around the whole result
};

class OtherSettingsDialog : public QDialog {
  public:
    OtherSettingsDialog(const AppSettings& settings, Reporter& messages, QWidget* parent = nullptr);

    // Closes only when the tip time is valid.
    void accept() override;
    // The values shown; valid after the dialog was accepted.
    OtherSettingsValues values() const;

    IntField* tipTimeField() const { return tipTime_; }
    QCheckBox* thirdToneBox() const { return thirdTone_; }
    QCheckBox* yiQiBaBuBox() const { return yiQiBaBu_; }
    QCheckBox* showSampleBox() const { return showSample_; }
    QLineEdit* markLeftField() const { return markLeft_; }
    QLineEdit* markRightField() const { return markRight_; }
    QLineEdit* markFrontField() const { return markFront_; }
    QLineEdit* markEndField() const { return markEnd_; }

  private:
    Reporter& messages_;
    IntField* tipTime_;
    QCheckBox* thirdTone_;
    QCheckBox* yiQiBaBu_;
    QCheckBox* showSample_;
    QLineEdit* markLeft_;
    QLineEdit* markRight_;
    QLineEdit* markFront_;
    QLineEdit* markEnd_;
    int acceptedTipTime_ = 0;
};

// Stores the values through the writers (each key at once) and, when
// third-tone sandhi is on and its word list is empty, loads the list.
void applyOtherSettings(ConverterCore& core, const OtherSettingsValues& values);

// Command "其它设置(&O)": the dialog, then on OK the values are applied and
// the input converted again.
void runOtherSettings(SmallDialogHost& host, ConverterCore& core, const DialogServices& services);

}  // namespace orv
