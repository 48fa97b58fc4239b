#include "dialogs/hotkey_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "dialogs/small_dialogs.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "settings/settings_writers.h"

namespace orv {

using namespace Qt::StringLiterals;

QString virtualKeyName(int vk) {
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) return QString(QChar(vk));
    if (vk >= 0x60 && vk <= 0x69)
        return QCoreApplication::translate("HotkeyDialog", "数字%1").arg(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return u"F%1"_s.arg(vk - 0x6F);
    switch (vk) {
        case 0x1B:
            return u"Esc"_s;
        case 0x20:
            return QCoreApplication::translate("HotkeyDialog", "空格");
        case 0x21:
            return u"PageUp"_s;
        case 0x22:
            return u"PageDown"_s;
        case 0x23:
            return u"End"_s;
        case 0x24:
            return u"Home"_s;
        case 0x25:
            return QCoreApplication::translate("HotkeyDialog", "箭头左");
        case 0x26:
            return QCoreApplication::translate("HotkeyDialog", "箭头上");
        case 0x27:
            return QCoreApplication::translate("HotkeyDialog", "箭头右");
        case 0x28:
            return QCoreApplication::translate("HotkeyDialog", "箭头下");
        case 0x2D:
            return u"Insert"_s;
        case 0x2E:
            return u"Delete"_s;
        case 0x6A:
        case 0x6C:
            return u"*"_s;
        case 0x6B:
            return u"+"_s;
        case 0x6D:
            return u"-"_s;
        case 0x6E:
            return u"."_s;
        case 0x6F:
            return u"/"_s;
        case 0x90:
            return u"Num Lock"_s;
        case 0xA0:
            return u"L-Shift"_s;
        case 0xA1:
            return u"R-Shift"_s;
        case 0xA2:
            return u"L-Ctrl"_s;
        case 0xA3:
            return u"R-Ctrl"_s;
        case 0xBA:
            return u";"_s;
        case 0xBB:
            return u"="_s;
        case 0xBC:
            return u","_s;
        case 0xBD:
            return u"-"_s;
        case 0xBE:
            return u"."_s;
        case 0xBF:
            return u"/"_s;
        case 0xC0:
        case 0xDE:
            return u"`"_s;
        case 0xDB:
            return u"["_s;
        case 0xDC:
            return u"\\"_s;
        case 0xDD:
            return u"]"_s;
        default:
            return QString();
    }
}

namespace {

const QString& modifierCaption(int index) {
    static const QString captions[] = {u"Ctrl+"_s, u"Ctrl+Shift+"_s, u"Ctrl+Alt+"_s,
                                       u"Alt+Shift+"_s};
    return captions[index >= 0 && index < 4 ? index : 0];
}

}  // namespace

QString hotkeyText(int virtualKey, int modifierIndex) {
    return modifierCaption(modifierIndex) + virtualKeyName(virtualKey);
}

int virtualKeyFromQt(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    if (keypad) {
        switch (key) {
            case Qt::Key_Asterisk:
                return 0x6A;
            case Qt::Key_Plus:
                return 0x6B;
            case Qt::Key_Comma:
                return 0x6C;
            case Qt::Key_Minus:
                return 0x6D;
            case Qt::Key_Period:
                return 0x6E;
            case Qt::Key_Slash:
                return 0x6F;
            default:
                break;
        }
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        // The digits' shifted symbols on the common layouts.
        case Qt::Key_ParenRight:
            return 0x30;
        case Qt::Key_Exclam:
            return 0x31;
        case Qt::Key_At:
            return 0x32;
        case Qt::Key_NumberSign:
            return 0x33;
        case Qt::Key_Dollar:
            return 0x34;
        case Qt::Key_Percent:
            return 0x35;
        case Qt::Key_AsciiCircum:
            return 0x36;
        case Qt::Key_Ampersand:
            return 0x37;
        case Qt::Key_Asterisk:
            return 0x38;
        case Qt::Key_ParenLeft:
            return 0x39;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 0xBA;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 0xBB;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 0xBC;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 0xBD;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 0xBE;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 0xBF;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 0xC0;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 0xDB;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 0xDC;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 0xDD;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 0xDE;
        default:
            return 0;
    }
}

HotkeyEdit::HotkeyEdit(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void HotkeyEdit::setVirtualKey(int virtualKey) {
    virtualKey_ = virtualKey;
    setText(virtualKeyName(virtualKey));
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
    // Every key is the hotkey's, Tab and Return included: the mouse leaves.
    setVirtualKey(virtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier));
    event->accept();
}

void HotkeyEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

bool HotkeyEdit::event(QEvent* event) {
    // Tab and the dialog's shortcuts would otherwise be taken before the
    // key reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

QDialog* makeHotkeyDialog(MainDialog& main, ConverterCore& core) {
    auto* dialog = new QDialog(&main);
    dialog->setObjectName(u"HotkeyDialog"_s);
    dialog->setWindowTitle(QCoreApplication::translate("HotkeyDialog", "设置快捷键"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(
        new QLabel(QCoreApplication::translate("HotkeyDialog", "替换选中文字的快捷键:"), dialog));
    // The key in use, so that a user who meets it in another program knows
    // whose it is.
    auto* current =
        new QLabel(QCoreApplication::translate("HotkeyDialog", "现在的快捷键: %1")
                       .arg(hotkeyText(core.settings().acceKey, core.settings().ctrlKey)),
                   dialog);
    current->setObjectName(u"currentHotkey"_s);
    layout->addWidget(current);

    auto* row = new QHBoxLayout;
    auto* modifiers = new QButtonGroup(dialog);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(modifierCaption(i), dialog);
        radio->setObjectName(u"control%1"_s.arg(hotkey_control::ctrl + i));
        modifiers->addButton(radio, i);
        row->addWidget(radio);
    }
    auto* edit = new HotkeyEdit(dialog);
    edit->setObjectName(u"control%1"_s.arg(hotkey_control::keyEdit));
    edit->setToolTip(QCoreApplication::translate("HotkeyDialog", "在这里按下快捷键的按键"));
    row->addWidget(edit);
    layout->addLayout(row);
    layout->addLayout(
        dialogButtonRow(*dialog, QCoreApplication::translate("HotkeyDialog", "取消")));

    const int index = core.settings().ctrlKey;
    if (QAbstractButton* radio = modifiers->button(index)) radio->setChecked(true);
    edit->setVirtualKey(core.settings().acceKey);

    QObject::connect(dialog, &QDialog::accepted, dialog, [&main, &core, modifiers, edit] {
        AppSettings& settings = core.settings();
        const int checked = modifiers->checkedId();
        const int modifier = checked >= 0 ? checked : settings.ctrlKey;
        // A key without a name (a modifier alone) cannot be a hotkey: the
        // one before stays.
        const int key =
            virtualKeyName(edit->virtualKey()).isEmpty() ? settings.acceKey : edit->virtualKey();
        writeHotkey(core.settingsFile(), settings, key, modifier);
        if (CaptureService* capture = main.captureService();
            capture && !capture->setHotkey(key, modifier))
            main.hotkeyTaken();
    });
    return dialog;
}

void installHotkeyDialog(MainDialog& dialog, ConverterCore& core) {
    dialog.setCommandHandler(command::hotkey, [&dialog, &core] {
        QDialog* hotkey = makeHotkeyDialog(dialog, core);
        hotkey->exec();
        delete hotkey;
    });
}

}  // namespace orv
