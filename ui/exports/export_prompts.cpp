#include "exports/export_prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

#include "ruby/ruby_page.h"
#include "widgets/prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

QString caption(QWidget* parent) {
    return parent ? parent->window()->windowTitle() : QGuiApplication::applicationDisplayName();
}

}  // namespace

void tellExport(Prompts& prompts, QWidget* parent, const QString& text) {
    prompts.showMessage(text.toStdString(), caption(parent).toStdString());
}

bool refusedAsNoRuby(std::uint32_t flags, bool kanaMode, Prompts& prompts, QWidget* parent) {
    switch (checkRubyExport(flags, kanaMode)) {
        case RubyExportCheck::notStacked:
            tellExport(
                prompts, parent,
                QCoreApplication::translate(
                    "ExportPrompts", "请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"));
            return true;
        case RubyExportCheck::noSpaces:
            tellExport(
                prompts, parent,
                QCoreApplication::translate("ExportPrompts", "请选择\"加上空格\"!\n\t墨河生"));
            return true;
        case RubyExportCheck::romajiLines:
            tellExport(prompts, parent, u"罗马字注音是三行, 不能导出, 请改用假名注音!\n\t墨河生"_s);
            return true;
        case RubyExportCheck::ok:
            break;
    }
    return false;
}

QString chooseSaveFile(QWidget* parent, const QString& suffix, const QString& proposedName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

bool wantsToOpen(Prompts& prompts, QWidget* parent) {
    return prompts.askYesNo(
        QCoreApplication::translate("ExportPrompts", "产生成功,要打开此文件吗?"), caption(parent));
}

}  // namespace orv
