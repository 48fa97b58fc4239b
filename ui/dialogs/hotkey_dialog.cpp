#include "dialogs/hotkey_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "core/converter_core.h"
#include "dialogs/small_dialogs.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "settings/settings_writers.h"

namespace orv {

using namespace Qt::StringLiterals;

QString keyName(std::uint32_t key) {
    if (key >= keysym::digit0 && key <= keysym::digit0 + 9) return QString(QChar(key));
    if (key >= keysym::letterA && key < keysym::letterA + 26) return QString(QChar(key).toUpper());
    if (key >= keysym::kp0 && key <= keysym::kp0 + 9)
        return QCoreApplication::translate("HotkeyDialog", "数字%1").arg(key - keysym::kp0);
    if (key >= keysym::f1 && key < keysym::f1 + 24) return u"F%1"_s.arg(key - keysym::f1 + 1);
    switch (key) {
        case keysym::escape:
            return u"Esc"_s;
        case keysym::space:
            return QCoreApplication::translate("HotkeyDialog", "空格");
        case keysym::pageUp:
            return u"PageUp"_s;
        case keysym::pageDown:
            return u"PageDown"_s;
        case keysym::end:
            return u"End"_s;
        case keysym::home:
            return u"Home"_s;
        case keysym::left:
            return QCoreApplication::translate("HotkeyDialog", "箭头左");
        case keysym::up:
            return QCoreApplication::translate("HotkeyDialog", "箭头上");
        case keysym::right:
            return QCoreApplication::translate("HotkeyDialog", "箭头右");
        case keysym::down:
            return QCoreApplication::translate("HotkeyDialog", "箭头下");
        case keysym::insert:
            return u"Insert"_s;
        case keysym::deleteKey:
            return u"Delete"_s;
        case keysym::kpMultiply:
        case keysym::kpSeparator:
            return u"*"_s;
        case keysym::kpAdd:
            return u"+"_s;
        case keysym::kpSubtract:
            return u"-"_s;
        case keysym::kpDecimal:
            return u"."_s;
        case keysym::kpDivide:
            return u"/"_s;
        case keysym::numLock:
            return u"Num Lock"_s;
        case keysym::shiftL:
            return u"L-Shift"_s;
        case keysym::shiftR:
            return u"R-Shift"_s;
        case keysym::controlL:
            return u"L-Ctrl"_s;
        case keysym::controlR:
            return u"R-Ctrl"_s;
        case keysym::semicolon:
            return u";"_s;
        case keysym::equal:
            return u"="_s;
        case keysym::comma:
            return u","_s;
        case keysym::minus:
            return u"-"_s;
        case keysym::period:
            return u"."_s;
        case keysym::slash:
            return u"/"_s;
        case keysym::grave:
        case keysym::apostrophe:
            return u"`"_s;
        case keysym::bracketLeft:
            return u"["_s;
        case keysym::backslash:
            return u"\\"_s;
        case keysym::bracketRight:
            return u"]"_s;
        default:
            return QString();
    }
}

namespace {

// The caption of one of the dialog's modifier choices, by its index.
const QString& modifierCaption(int index) {
    static const QString captions[] = {u"Ctrl+"_s, u"Ctrl+Shift+"_s, u"Ctrl+Alt+"_s,
                                       u"Alt+Shift+"_s};
    return captions[index >= 0 && index < 4 ? index : 0];
}

int modifierChoice(unsigned modifiers) {
    for (int i = 0; i < static_cast<int>(std::size(kHotkeyModifierChoices)); ++i)
        if (kHotkeyModifierChoices[i] == modifiers) return i;
    return -1;
}

}  // namespace

QString hotkeyText(const Hotkey& hotkey) {
    return modifierCaption(modifierChoice(hotkey.modifiers)) + keyName(hotkey.key);
}

std::uint32_t keysymFromQt(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? keysym::kp0 : keysym::digit0) +
               static_cast<std::uint32_t>(key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return keysym::letterA + static_cast<std::uint32_t>(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return keysym::f1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    if (keypad) {
        switch (key) {
            case Qt::Key_Asterisk:
                return keysym::kpMultiply;
            case Qt::Key_Plus:
                return keysym::kpAdd;
            case Qt::Key_Comma:
                return keysym::kpSeparator;
            case Qt::Key_Minus:
                return keysym::kpSubtract;
            case Qt::Key_Period:
                return keysym::kpDecimal;
            case Qt::Key_Slash:
                return keysym::kpDivide;
            default:
                break;
        }
    }
    switch (key) {
        case Qt::Key_Backspace:
            return keysym::backSpace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return keysym::tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keysym::returnKey;
        case Qt::Key_Pause:
            return keysym::pause;
        case Qt::Key_Escape:
            return keysym::escape;
        case Qt::Key_Space:
            return keysym::space;
        case Qt::Key_PageUp:
            return keysym::pageUp;
        case Qt::Key_PageDown:
            return keysym::pageDown;
        case Qt::Key_End:
            return keysym::end;
        case Qt::Key_Home:
            return keysym::home;
        case Qt::Key_Left:
            return keysym::left;
        case Qt::Key_Up:
            return keysym::up;
        case Qt::Key_Right:
            return keysym::right;
        case Qt::Key_Down:
            return keysym::down;
        case Qt::Key_Print:
            return keysym::print;
        case Qt::Key_Insert:
            return keysym::insert;
        case Qt::Key_Delete:
            return keysym::deleteKey;
        case Qt::Key_NumLock:
            return keysym::numLock;
        case Qt::Key_ScrollLock:
            return keysym::scrollLock;
        // The digits' shifted symbols on the common layouts.
        case Qt::Key_ParenRight:
            return keysym::digit0;
        case Qt::Key_Exclam:
            return keysym::digit0 + 1;
        case Qt::Key_At:
            return keysym::digit0 + 2;
        case Qt::Key_NumberSign:
            return keysym::digit0 + 3;
        case Qt::Key_Dollar:
            return keysym::digit0 + 4;
        case Qt::Key_Percent:
            return keysym::digit0 + 5;
        case Qt::Key_AsciiCircum:
            return keysym::digit0 + 6;
        case Qt::Key_Ampersand:
            return keysym::digit0 + 7;
        case Qt::Key_Asterisk:
            return keysym::digit0 + 8;
        case Qt::Key_ParenLeft:
            return keysym::digit0 + 9;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return keysym::semicolon;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return keysym::equal;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return keysym::comma;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return keysym::minus;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return keysym::period;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return keysym::slash;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return keysym::grave;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return keysym::bracketLeft;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return keysym::backslash;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return keysym::bracketRight;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return keysym::apostrophe;
        default:
            // Shift, Ctrl, Alt and Caps Lock alone among them.
            return keysym::none;
    }
}

HotkeyEdit::HotkeyEdit(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void HotkeyEdit::setKey(std::uint32_t key) {
    key_ = key;
    setText(keyName(key));
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
    // Every key is the hotkey's, Tab and Return included: the mouse leaves.
    setKey(keysymFromQt(event->key(), event->modifiers() & Qt::KeypadModifier));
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
    auto* current = new QLabel(QCoreApplication::translate("HotkeyDialog", "现在的快捷键: %1")
                                   .arg(hotkeyText(core.settings().hotkey)),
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

    const Hotkey& stored = core.settings().hotkey;
    if (QAbstractButton* radio = modifiers->button(modifierChoice(stored.modifiers)))
        radio->setChecked(true);
    edit->setKey(stored.key);

    QObject::connect(dialog, &QDialog::accepted, dialog, [&main, &core, modifiers, edit] {
        AppSettings& settings = core.settings();
        Hotkey hotkey = settings.hotkey;
        if (const int checked = modifiers->checkedId(); checked >= 0)
            hotkey.modifiers = kHotkeyModifierChoices[checked];
        // A key without a name (a modifier alone) cannot be a hotkey: the
        // one before stays.
        if (!keyName(edit->key()).isEmpty()) hotkey.key = edit->key();
        writeHotkey(core.settingsFile(), settings, hotkey);
        if (CaptureService* capture = main.captureService(); capture && !capture->setHotkey(hotkey))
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
