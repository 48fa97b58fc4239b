#include "exports/html_export.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include "core/converter_core.h"
#include "dialogs/export_options_dialog.h"
#include "exports/export_prompts.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "ruby/ruby_page.h"
#include "widgets/box_text.h"
#include "widgets/prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

HtmlExportServices standardHtmlExportServices() {
    HtmlExportServices services;
    services.chooseOptions = [](QWidget* parent, ConverterCore& core) {
        return runExportOptions(parent, core.settings(), core.settingsFile(),
                                ExportOptionsDialog::Purpose::html);
    };
    services.chooseFile = [](QWidget* parent) {
        return chooseSaveFile(parent, u"html"_s, u"Orvalis.html"_s);
    };
    services.open = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return services;
}

HtmlExportOutcome runHtmlExport(QWidget* parent, const QString& resultText, std::uint32_t flags,
                                ConverterCore& core, Prompts& prompts,
                                const HtmlExportServices& services) {
    if (refusedAsNoRuby(flags, core.settings().kanaMode, prompts, parent))
        return HtmlExportOutcome::refused;
    if (!services.chooseOptions(parent, core)) return HtmlExportOutcome::cancelled;
    const QString path = services.chooseFile(parent);
    if (path.isEmpty()) return HtmlExportOutcome::cancelled;

    // The page is written as it is made, never held whole.
    const GbkText result = engineTextFromBox(resultText);
    bool handed = false;
    const NextResultPiece wholeResult = [&](const GbkText*& piece) {
        piece = handed ? nullptr : &result;
        handed = true;
        return true;
    };
    const QByteArray name = QFile::encodeName(path);
    if (!writeRubyPageFile(std::string(name.constData(), std::size_t(name.size())),
                           *stackedLayout(flags), core.settings().exportOptions, wholeResult,
                           (flags & flag::segmentation) != 0)) {
        tellExport(prompts, parent,
                   QCoreApplication::translate("HtmlExport", "产生失败!\n\t墨河生"));
        return HtmlExportOutcome::failed;
    }
    if (!wantsToOpen(prompts, parent)) return HtmlExportOutcome::written;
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
