#include "html_export.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include "box_text.h"
#include "control_ids.h"
#include "core/converter_core.h"
#include "export/ruby_page.h"
#include "export_options_dialog.h"
#include "main_dialog.h"
#include "prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

QString caption(QWidget* parent) {
    return parent ? parent->window()->windowTitle() : QGuiApplication::applicationDisplayName();
}

void tell(Prompts& prompts, QWidget* parent, const QString& text) {
    prompts.showMessage(text.toStdString(), caption(parent).toStdString());
}

QString chooseWithFileDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(u"html"_s);
    dialog.selectFile(u"Orvalis.html"_s);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

}  // namespace

HtmlExportServices standardHtmlExportServices() {
    HtmlExportServices services;
    services.chooseOptions = [](QWidget* parent, ConverterCore& core) {
        return runExportOptions(parent, core.settings(), core.settingsFile(),
                                ExportOptionsDialog::Purpose::html);
    };
    services.chooseFile = chooseWithFileDialog;
    services.open = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return services;
}

HtmlExportOutcome runHtmlExport(QWidget* parent, const QString& resultText, std::uint32_t flags,
                                ConverterCore& core, Prompts& prompts,
                                const HtmlExportServices& services) {
    switch (checkRubyExport(flags)) {
        case RubyExportCheck::notStacked:
            tell(prompts, parent, u"请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"_s);
            return HtmlExportOutcome::refused;
        case RubyExportCheck::noSpaces:
            tell(prompts, parent, u"请选择\"加上空格\"!\n\t墨河生"_s);
            return HtmlExportOutcome::refused;
        case RubyExportCheck::ok:
            break;
    }
    if (!services.chooseOptions(parent, core)) return HtmlExportOutcome::cancelled;
    const QString path = services.chooseFile(parent);
    if (path.isEmpty()) return HtmlExportOutcome::cancelled;

    const GbkText result = engineTextFromBox(resultText);
    const RubyPage page =
        makeRubyPage(result.bytes, *stackedLayout(flags), core.settings().exportOptions);
    const QByteArray name = QFile::encodeName(path);
    if (!writeRubyPageFile(std::string(name.constData(), std::size_t(name.size())),
                           rubyPageFileBytes(page, result.placeholders))) {
        tell(prompts, parent, u"产生失败!\n\t墨河生"_s);
        return HtmlExportOutcome::failed;
    }
    if (!prompts.askYesNo(u"产生成功,要打开此文件吗?"_s, caption(parent)))
        return HtmlExportOutcome::written;
    services.open(path);
    return HtmlExportOutcome::opened;
}

void installHtmlExport(MainDialog& dialog, ConverterCore& core) {
    MainDialog* d = &dialog;
    ConverterCore* c = &core;
    dialog.setCommandHandler(command::exportHtml, [d, c] {
        runHtmlExport(d, d->resultText(), c->lastFlags(), *c, d->prompts(),
                      standardHtmlExportServices());
    });
}

}  // namespace orv
