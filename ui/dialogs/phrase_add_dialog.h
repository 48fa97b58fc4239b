// The dialog "加入多音字词组": the user gives a polyphonic character, one of
// its readings and phrases in which it has that reading. Each press of 添加
// adds them to the dictionary at once (later conversions and the polyphone
// tip use them); what to do with the dialog's OK (save) is the caller's.
#pragma once

#include <QDialog>
#include <map>

#include "main/control_map.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class ConverterCore;
class Prompts;

class PhraseAddDialog final : public QDialog {
    Q_OBJECT
  public:
    // Messages about single phrases go to `prompts`.
    PhraseAddDialog(ConverterCore& core, Prompts& prompts, QWidget* parent = nullptr);

    // The controls by their numbers: 1096 the character, 1097 the reading,
    // 1098 the phrases, 1042 the status line, 1099 添加, 1 OK, 2 Cancel.
    QWidget* control(int id) const;

    // Button 1099: checks the fields and adds the phrases.
    void addPhrases();

  private:
    ConverterCore& core_;
    Prompts& prompts_;
    ControlMap controls_;
    QLineEdit* character_ = nullptr;
    QLineEdit* reading_ = nullptr;
    QPlainTextEdit* phrases_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace orv
