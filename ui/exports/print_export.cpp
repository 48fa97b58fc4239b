#include "exports/print_export.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShortcut>
#include <QWidget>
#include <memory>

#include "core/converter_core.h"
#include "dialogs/export_options_dialog.h"
#include "exports/export_prompts.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "print/ruby_typesetter.h"
#include "widgets/box_text.h"
#include "widgets/prompts.h"

namespace orv {

PrintServices standardPrintServices() {
    PrintServices services;
    services.chooseOptions = [](QWidget* parent, ConverterCore& core) {
        return runExportOptions(parent, core.settings(), core.settingsFile(),
                                ExportOptionsDialog::Purpose::html);
    };
    services.choosePrinter = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    services.preview = [](QWidget* parent, QPrinter& printer,
                          const std::function<void(QPrinter&)>& paint) {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* p) { paint(*p); });
        dialog.exec();
    };
    return services;
}

PrintOutcome runPrint(QWidget* parent, const QString& resultText, std::uint32_t flags,
                      ConverterCore& core, Prompts& prompts, const PrintServices& services,
                      QPrinter& printer, bool preview) {
    if (refusedAsNoRuby(flags, core.settings().kanaMode, prompts, parent))
        return PrintOutcome::refused;
    if (!services.chooseOptions(parent, core)) return PrintOutcome::cancelled;

    const GbkText result = engineTextFromBox(resultText);
    const StackedLayout layout = *stackedLayout(flags);
    const ExportOptions options = core.settings().exportOptions;
    bool painted = true;
    const auto paint = [&](QPrinter& target) {
        painted = typesetRuby(target, result, layout, options).painted && painted;
    };
    if (preview) {
        services.preview(parent, printer, paint);
    } else {
        if (!services.choosePrinter(parent, printer)) return PrintOutcome::cancelled;
        paint(printer);
    }
    if (!painted) {
        tellExport(prompts, parent, QCoreApplication::translate("PrintExport", "打印失败!"));
        return PrintOutcome::failed;
    }
    return PrintOutcome::printed;
}

void installPrint(MainDialog& dialog, ConverterCore& core) {
    MainDialog* d = &dialog;
    ConverterCore* c = &core;
    // One printer for the dialog's life, so that the paper and the printer
    // chosen last are offered again.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    for (const bool preview : {false, true}) {
        dialog.setCommandHandler(preview ? command::printPreview : command::print,
                                 [d, c, printer, preview] {
                                     runPrint(d, d->resultText(), c->lastFlags(), *c, d->prompts(),
                                              standardPrintServices(), *printer, preview);
                                 });
    }
    auto* key = new QShortcut(QKeySequence::Print, &dialog);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &dialog, [d] { d->runCommand(command::print); });
}

}  // namespace orv
