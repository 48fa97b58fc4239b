// "替换选项": the user's find-and-replace rules for readings, one list line
// "find-->replacement" per rule.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "dialogs/small_dialogs.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orv {

class SettingsFile;

class ReplacementRulesDialog : public QDialog {
  public:
    // Shows the rules stored in `file`, which OK writes.
    ReplacementRulesDialog(SettingsFile& file, Reporter& messages, QWidget* parent = nullptr);

    // "添加(&A)" (or Return in either field): adds the line of the two edits unless a listed line
    // already begins with it (letter case ignored).
    void addRule();
    // "删除(&D)": removes the selected line and selects the one that takes its
    // place.
    void deleteRule();
    // OK: saves the list (or only switches the rules off) and closes.
    void accept() override;

    // The list's lines, GBK.
    std::vector<std::string> lines() const;

    QCheckBox* enableBox() const { return enable_; }
    QLineEdit* findField() const { return find_; }
    QLineEdit* replacementField() const { return replacement_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void tell(const QString& text);

    SettingsFile& file_;
    Reporter& messages_;
    QCheckBox* enable_;
    QLineEdit* find_;
    QLineEdit* replacement_;
    QPushButton* add_;
    QPushButton* delete_;
    QListWidget* list_;
};

// Command "替换所有拼音(&Y)...": the dialog; after OK the converters take the
// stored rules and the input is converted again.
void runReplacementRules(SmallDialogHost& host, ConverterCore& core,
                         const DialogServices& services);

}  // namespace orv
