// The hotkey dialog "设置快捷键" (command 32786): the modifiers of the
// replacement hotkey as four radio buttons and its key in a HotkeyEdit.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <cstdint>

#include "platform/desktop/hotkey.h"

class QDialog;

namespace orv {

class ConverterCore;
class MainDialog;

// The name shown for a key (a keysym): the letter or digit itself, "F5",
// "数字3" (keypad), "箭头左", ...; empty for a key that cannot be the
// hotkey (Tab, Return, keysym::none). The apostrophe shows "`" as the grave
// accent does.
QString keyName(std::uint32_t key);

// The hotkey as the user reads it: "Ctrl+0", "Ctrl+Alt+F9".
QString hotkeyText(const Hotkey& hotkey);

// The keysym of a Qt key; `keypad` for keys of the numeric keypad. Shifted
// symbols give their key's (Qt::Key_Exclam → '1' on the common layouts);
// keysym::none for a modifier alone and keys the hotkey cannot have.
std::uint32_t keysymFromQt(int qtKey, bool keypad);

// An edit that shows the name of the last key pressed in it and nothing
// else: typed characters, pasted or dropped text never reach it.
class HotkeyEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit HotkeyEdit(QWidget* parent = nullptr);

    // The keysym of the last key pressed (or the one set).
    std::uint32_t key() const { return key_; }
    void setKey(std::uint32_t key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;

  private:
    std::uint32_t key_ = keysym::none;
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
