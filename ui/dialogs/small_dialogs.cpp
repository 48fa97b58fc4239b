#include "dialogs/small_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <memory>

#include "core/converter_core.h"
#include "dialogs/about_dialog.h"
#include "dialogs/colour_commands.h"
#include "dialogs/font_size_dialog.h"
#include "dialogs/line_wrap_dialog.h"
#include "dialogs/other_settings_dialog.h"
#include "dialogs/replacement_rules_dialog.h"
#include "exports/export_prompts.h"
#include "exports/text_export.h"
#include "main/main_dialog.h"
#include "widgets/box_text.h"
#include "widgets/prompts.h"

namespace orv {

namespace {

std::optional<QColor> chooseWithColourDialog(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

// The main dialog as the commands see it.
class MainDialogHost final : public SmallDialogHost {
  public:
    explicit MainDialogHost(MainDialog& dialog) : dialog_(dialog) {}
    QWidget* window() override { return &dialog_; }
    void convert() override { dialog_.convertText(); }
    void applyColours() override { dialog_.applyColours(); }
    void applyFontSize() override { dialog_.applyFontSize(); }
    QString resultText() override { return dialog_.resultText(); }
    QString droppedFilePath() override { return dialog_.sourcePath(); }

  private:
    MainDialog& dialog_;
};

// The main dialog's prompts of the moment (a test may swap them).
class MainDialogMessages final : public Reporter {
  public:
    explicit MainDialogMessages(MainDialog& dialog) : dialog_(dialog) {}
    void showMessage(std::string_view text, std::string_view caption) override {
        dialog_.prompts().showMessage(text, caption);
    }

  private:
    MainDialog& dialog_;
};

// What the handlers of one main dialog share; they keep it alive.
struct Installation {
    Installation(MainDialog& dialog, DialogServices chosen)
        : host(dialog), messages(dialog), services(std::move(chosen)) {
        services.messages = &messages;
    }
    MainDialogHost host;
    MainDialogMessages messages;
    DialogServices services;
};

}  // namespace

void tell(Reporter& messages, const QString& text) {
    messages.showMessage(text.toStdString(),
                         QGuiApplication::applicationDisplayName().toStdString());
}

DialogServices standardServices() {
    DialogServices services;
    services.chooseColour = chooseWithColourDialog;
    services.chooseSaveFile = [](QWidget* parent, const QString& proposedName) {
        return chooseSaveFile(parent, QStringLiteral("txt"), proposedName);
    };
    return services;
}

std::vector<std::pair<int, std::function<void()>>> smallDialogCommands(
    SmallDialogHost& host, ConverterCore& core, const DialogServices& services) {
    SmallDialogHost* h = &host;
    ConverterCore* c = &core;
    const DialogServices* s = &services;
    auto colour = [=](ColourSetting which) { return [=] { runColourCommand(which, *h, *c, *s); }; };
    return {
        {command::lineWrap, [=] { runLineWrap(*h, *c, *s); }},
        {command::saveText, [=] { runTextExport(*h, *s); }},
        {command::textColour, colour(ColourSetting::dialogText)},
        {command::backgroundColour, colour(ColourSetting::dialogBackground)},
        {command::polyphoneColour, colour(ColourSetting::polyphone)},
        {command::fontSize, [=] { runFontSize(*h, *c, *s); }},
        {command::otherSettings, [=] { runOtherSettings(*h, *c, *s); }},
        {command::replacementRules, [=] { runReplacementRules(*h, *c, *s); }},
        {command::about, [=] { runAbout(*h); }},
    };
}

void installSmallDialogs(MainDialog& dialog, ConverterCore& core) {
    installSmallDialogs(dialog, core, standardServices());
}

void installSmallDialogs(MainDialog& dialog, ConverterCore& core, DialogServices services) {
    auto shared = std::make_shared<Installation>(dialog, std::move(services));
    for (auto& [id, run] : smallDialogCommands(shared->host, core, shared->services))
        dialog.setCommandHandler(id, [shared, run = std::move(run)] { run(); });
}

QHBoxLayout* dialogButtonRow(QDialog& dialog, const QString& cancelText) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QCoreApplication::translate("SmallDialogs", "确定"), &dialog);
    ok->setIcon(dialog.style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(ok);
    if (!cancelText.isEmpty()) {
        auto* cancel = new QPushButton(cancelText, &dialog);
        cancel->setIcon(dialog.style()->standardIcon(QStyle::SP_DialogCancelButton));
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        row->addWidget(cancel);
    }
    return row;
}

void addAltKey(QWidget& control, char letter) {
    Q_ASSERT(letter >= 'A' && letter <= 'Z');
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (letter - 'A'))),
                              control.window());
    QWidget* target = &control;
    QObject::connect(key, &QShortcut::activated, target, [target] {
        if (auto* button = qobject_cast<QAbstractButton*>(target)) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        } else {
            target->setFocus(Qt::ShortcutFocusReason);
        }
    });
    control.setToolTip(QStringLiteral("Alt+") + QChar::fromLatin1(letter));
}

QString fromGbk(std::string_view gbk) {
    return boxTextFromEngine(gbk);
}

std::string toGbk(const QString& text) {
    return engineTextFromBox(text).bytes;
}

bool fitsGbk(const QString& text) {
    const GbkText gbk = engineTextFromBox(text);
    return gbk.complete && gbk.placeholders.empty();
}

}  // namespace orv
