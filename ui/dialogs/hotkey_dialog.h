// The hotkey dialog "设置快捷键" (command 32786): the modifiers of the
// replacement hotkey as four radio buttons and its key in a HotkeyEdit.
// Keys are Windows virtual-key codes, as the settings file keeps them.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

class QDialog;

namespace orv {

class ConverterCore;
class MainDialog;

// The name shown for a virtual-key code: the letter or digit itself, "F5",
// "数字3" (keypad), "箭头左", ...; empty for a code without one (0x11, Ctrl
// alone). 0xDE shows "`" as 0xC0 does.
QString virtualKeyName(int virtualKey);

// The hotkey as the user reads it: "Ctrl+0", "Ctrl+Alt+F9".
QString hotkeyText(int virtualKey, int modifierIndex);

// The virtual-key code of a Qt key; `keypad` for keys of the numeric
// keypad. Shifted symbols give their key's code (Qt::Key_Exclam → 0x31 on
// the common layouts); 0 for a key without a code.
int virtualKeyFromQt(int qtKey, bool keypad);

// An edit that shows the name of the last key pressed in it and nothing
// else: typed characters, pasted or dropped text never reach it.
class HotkeyEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit HotkeyEdit(QWidget* parent = nullptr);

    // The code of the last key pressed (or the one set).
    int virtualKey() const { return virtualKey_; }
    void setVirtualKey(int virtualKey);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int virtualKey_ = 0;
};

// Control ids of the dialog.
namespace hotkey_control {
inline constexpr int ctrl = 1084;
inline constexpr int ctrlShift = 1085;
inline constexpr int ctrlAlt = 1086;
inline constexpr int altShift = 1087;
inline constexpr int keyEdit = 1074;
}  // namespace hotkey_control

// Builds the dialog showing "CtrlKey" and "AcceKey" (not yet run). OK
// writes both and hands them to the dialog's capture service.
QDialog* makeHotkeyDialog(MainDialog& dialog, ConverterCore& core);

// Command 32786 runs the dialog.
void installHotkeyDialog(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
