// "模拟自动换行": a line break after every so many characters of the result.
#pragma once

#include <QDialog>

#include "dialogs/small_dialogs.h"

namespace orv {

struct AppSettings;
class IntField;

class LineWrapDialog : public QDialog {
  public:
    LineWrapDialog(const AppSettings& settings, Reporter& messages, QWidget* parent = nullptr);

    // Closes only when the width is valid.
    void accept() override;
    // The width taken by OK.
    int columns() const { return columns_; }

    IntField* columnsField() const { return field_; }

  private:
    Reporter& messages_;
    IntField* field_;
    int columns_ = 0;
};

// Command "模拟自动换行(&L)": OK switches line wrap on at the width entered
// (stored as "SplitLine"); cancelling switches it off. Either way the input
// is converted again.
void runLineWrap(SmallDialogHost& host, ConverterCore& core, const DialogServices& services);

}  // namespace orv
