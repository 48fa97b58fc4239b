#include "dialogs/replacement_rules_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "settings/replacement_rules.h"
#include "widgets/int_field.h"

namespace orv {

namespace {

const QString arrow = QStringLiteral("-->");

QLineEdit* ruleField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // A rule's part is read back with at most ruleFieldSize - 1 bytes.
    field->setValidator(new GbkTextValidator(ruleFieldSize - 1, field));
    return field;
}

}  // namespace

ReplacementRulesDialog::ReplacementRulesDialog(SettingsFile& file, Reporter& messages,
                                               QWidget* parent)
    : QDialog(parent), file_(file), messages_(messages) {
    setWindowTitle(QCoreApplication::translate("ReplacementRulesDialog", "替换选项"));
    auto* layout = new QVBoxLayout(this);

    enable_ =
        new QCheckBox(QCoreApplication::translate("ReplacementRulesDialog",
                                                  "启用替换功能(只有选择了此项替换功能才有效"),
                      this);
    layout->addWidget(enable_);

    auto* edits = new QGridLayout;
    auto* findLabel =
        new QLabel(QCoreApplication::translate("ReplacementRulesDialog", "把所有的"), this);
    find_ = ruleField(this);
    findLabel->setBuddy(find_);
    auto* replacementLabel =
        new QLabel(QCoreApplication::translate("ReplacementRulesDialog", "替换成"), this);
    replacement_ = ruleField(this);
    replacementLabel->setBuddy(replacement_);
    add_ = new QPushButton(QCoreApplication::translate("ReplacementRulesDialog", "添加(&A)"), this);
    add_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    delete_ =
        new QPushButton(QCoreApplication::translate("ReplacementRulesDialog", "删除(&D)"), this);
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    edits->addWidget(findLabel, 0, 0);
    edits->addWidget(find_, 0, 1);
    edits->addWidget(replacementLabel, 1, 0);
    edits->addWidget(replacement_, 1, 1);
    edits->addWidget(add_, 0, 2);
    edits->addWidget(delete_, 1, 2);
    layout->addLayout(edits);

    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);
    layout->addLayout(
        dialogButtonRow(*this, QCoreApplication::translate("ReplacementRulesDialog", "退出")));

    connect(add_, &QPushButton::clicked, this, [this] { addRule(); });
    // Return in a field adds the rule being typed instead of closing the
    // dialog without it; OK still closes.
    for (QLineEdit* field : {find_, replacement_})
        field->installEventFilter(this);
    connect(delete_, &QPushButton::clicked, this, [this] { deleteRule(); });

    setTabOrder(enable_, find_);
    setTabOrder(find_, replacement_);
    setTabOrder(replacement_, add_);
    setTabOrder(add_, delete_);
    setTabOrder(delete_, list_);

    addAltKey(*enable_, 'E');
    addAltKey(*find_, 'F');
    addAltKey(*replacement_, 'R');
    addAltKey(*list_, 'L');

    enable_->setChecked(loadReplacementRules(file_).replacementOn);
    for (const std::string& line : ruleListLines(file_))
        list_->addItem(fromGbk(line));

    resize(sizeHint().expandedTo(QSize(360, 320)));
}

bool ReplacementRulesDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == find_ || watched == replacement_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isReturn && !(key->modifiers() & ~Qt::KeypadModifier)) {
            addRule();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReplacementRulesDialog::tell(const QString& text) {
    orv::tell(messages_, text);
}

std::vector<std::string> ReplacementRulesDialog::lines() const {
    std::vector<std::string> gbkLines;
    gbkLines.reserve(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i)
        gbkLines.push_back(toGbk(list_->item(i)->text()));
    return gbkLines;
}

void ReplacementRulesDialog::addRule() {
    if (!enable_->isChecked()) {
        tell(QCoreApplication::translate("ReplacementRulesDialog",
                                         "请先选择启用替换功能! \n\t墨河生"));
        return;
    }
    const QString find = find_->text();
    if (find.isEmpty()) {
        tell(QCoreApplication::translate("ReplacementRulesDialog",
                                         "请先输入要替换的内容! \n\t墨河生"));
        return;
    }
    const QString line = find + arrow + replacement_->text();
    if (listHasLineStartingWith(lines(), toGbk(line))) {
        tell(QCoreApplication::translate("ReplacementRulesDialog",
                                         "已经添加过了, 呵呵! \n\t墨河生"));
        return;
    }
    list_->addItem(line);
}

void ReplacementRulesDialog::deleteRule() {
    list_->setFocus(Qt::OtherFocusReason);
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        tell(QCoreApplication::translate("ReplacementRulesDialog",
                                         "没有选择可以删除的项, 呵呵! \n\t墨河生"));
        return;
    }
    const int row = list_->row(selected.front());
    delete list_->takeItem(row);
    // The line that moved up into the place is selected; after the last
    // line nothing is.
    list_->clearSelection();
    list_->setCurrentRow(row < list_->count() ? row : -1);
}

void ReplacementRulesDialog::accept() {
    saveReplacementRules(file_, enable_->isChecked(), lines());
    QDialog::accept();
}

void runReplacementRules(SmallDialogHost& host, ConverterCore& core,
                         const DialogServices& services) {
    ReplacementRulesDialog dialog(core.settingsFile(), *services.messages, host.window());
    if (dialog.exec() != QDialog::Accepted) return;
    core.setReplacement(loadReplacementRules(core.settingsFile()));
    host.convert();
}

}  // namespace orv
