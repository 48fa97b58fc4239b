#include "word_export.h"

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include "box_text.h"
#include "control_ids.h"
#include "core/converter_core.h"
#include "export_prompts.h"
#include "main_dialog.h"
#include "prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

// The preconditions every export shares, then the options dialog.
std::optional<WordCommandOutcome> refusedOrCancelled(QWidget* parent, std::uint32_t flags,
                                                     ConverterCore& core, Prompts& prompts,
                                                     const WordExportServices& services,
                                                     ExportOptionsDialog::Purpose purpose) {
    if (refusedAsNoRuby(flags, prompts, parent)) return WordCommandOutcome::refused;
    if (!services.chooseOptions(parent, core, purpose)) return WordCommandOutcome::cancelled;
    return std::nullopt;
}

// Opened at once: the document the word processor would have left open.
WordCommandOutcome shownOrFailed(WordExportOutcome outcome, const QString& noWordProcessor,
                                 QWidget* parent, Prompts& prompts) {
    switch (outcome) {
        case WordExportOutcome::noWordProcessor:
            tellExport(prompts, parent, noWordProcessor);
            return WordCommandOutcome::noWordProcessor;
        case WordExportOutcome::failed:
            tellExport(prompts, parent, u"产生失败!\n\t墨河生"_s);
            return WordCommandOutcome::failed;
        case WordExportOutcome::done:
            break;
    }
    return WordCommandOutcome::opened;
}

const QString kNoWord = u"请确认你安装了OfficeXP"_s;
const QString kNoWps = u"请确认你已经安装了WPS2005以上的版本！\n\t墨河生"_s;

// What the dialog keeps for the two commands.
class DialogWordProcessor final : public QObject {
  public:
    explicit DialogWordProcessor(MainDialog* dialog)
        : QObject(dialog),
          viewer(standardWordExportServices().open,
                 [dialog](const QString& path) {
                     offerUnopenedDocument(dialog, dialog->prompts(), path,
                                           standardWordExportServices().chooseFile);
                 }),
          servers(clipboard, viewer),
          exports(servers, clipboard, standardWordExportServices()) {}

    HtmlClipboard clipboard;
    DesktopDocumentViewer viewer;
    WordProcessorServers servers;
    WordExports exports;  // last: it quits WPS through the servers
};

}  // namespace

bool DesktopDocumentViewer::show(const Document& document) {
    const std::optional<std::filesystem::path> file = writeDocxToNewTemporaryFile(document);
    if (!file) return false;
    const QString path = QFile::decodeName(file->c_str());
    if (unopened_ && !canOpen_(path))
        unopened_(path);
    else
        open_(path);
    return true;
}

WordExportServices standardWordExportServices() {
    WordExportServices services;
    services.chooseOptions = [](QWidget* parent, ConverterCore& core,
                                ExportOptionsDialog::Purpose purpose) {
        return runExportOptions(parent, core.settings(), core.settingsFile(), purpose);
    };
    services.chooseFile = [](QWidget* parent) {
        return chooseSaveFile(parent, u"docx"_s, u"Orvalis.docx"_s);
    };
    services.open = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return services;
}

WordCommandOutcome WordExports::runWord(QWidget* parent, const QString& resultText,
                                        std::uint32_t flags, ConverterCore& core,
                                        Prompts& prompts) {
    if (auto early = refusedOrCancelled(parent, flags, core, prompts, services_,
                                        ExportOptionsDialog::Purpose::word))
        return *early;
    const ExportOptions& options = core.settings().exportOptions;
    const StackedLayout layout = *stackedLayout(flags);
    if (!options.fastExport) {
        const WordExportOutcome outcome =
            fieldWordExport(engineTextFromBox(resultText), layout, options, servers_);
        return shownOrFailed(outcome, kNoWord, parent, prompts);
    }
    const QString path = services_.chooseFile(parent);
    if (path.isEmpty()) return WordCommandOutcome::cancelled;
    const QByteArray name = QFile::encodeName(path);
    const WordExportOutcome outcome = fastWordExport(
        engineTextFromBox(resultText), layout, options,
        std::string(name.constData(), std::size_t(name.size())), servers_, clipboard_);
    if (outcome != WordExportOutcome::done) return shownOrFailed(outcome, kNoWord, parent, prompts);
    if (!wantsToOpen(prompts, parent)) return WordCommandOutcome::written;
    services_.open(path);
    return WordCommandOutcome::opened;
}

WordCommandOutcome WordExports::runWps(QWidget* parent, const QString& resultText,
                                       std::uint32_t flags, ConverterCore& core, Prompts& prompts) {
    if (auto early = refusedOrCancelled(parent, flags, core, prompts, services_,
                                        ExportOptionsDialog::Purpose::wps))
        return *early;
    const WordExportOutcome outcome = wps_.run(engineTextFromBox(resultText), *stackedLayout(flags),
                                               core.settings().exportOptions);
    return shownOrFailed(outcome, kNoWps, parent, prompts);
}

void installWordExports(MainDialog& dialog, ConverterCore& core) {
    auto* kept = new DialogWordProcessor(&dialog);
    MainDialog* d = &dialog;
    ConverterCore* c = &core;
    dialog.setCommandHandler(command::exportWord, [d, c, kept] {
        kept->exports.runWord(d, d->resultText(), c->lastFlags(), *c, d->prompts());
    });
    dialog.setCommandHandler(command::exportWps, [d, c, kept] {
        kept->exports.runWps(d, d->resultText(), c->lastFlags(), *c, d->prompts());
    });
}

}  // namespace orv
