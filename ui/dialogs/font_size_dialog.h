// "输入字体大小": the pixel height of the boxes' font.
#pragma once

#include <QDialog>

#include "dialogs/small_dialogs.h"

namespace orv {

struct AppSettings;
class IntField;

class FontSizeDialog : public QDialog {
  public:
    FontSizeDialog(const AppSettings& settings, Reporter& messages, QWidget* parent = nullptr);

    // Closes only when the size is valid.
    void accept() override;
    int pixels() const { return pixels_; }

    IntField* sizeField() const { return field_; }

  private:
    Reporter& messages_;
    IntField* field_;
    int pixels_ = 0;
};

// Command "设置字体大小(&C)...": on OK "FontSize" is stored and the window
// recreates its fonts. The dialog has only an OK button; closing it any
// other way changes nothing.
void runFontSize(SmallDialogHost& host, ConverterCore& core, const DialogServices& services);

}  // namespace orv
