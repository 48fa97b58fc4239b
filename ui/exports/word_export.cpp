#include "exports/word_export.h"

#include <unistd.h>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <optional>

#include "core/converter_core.h"
#include "exports/export_prompts.h"
#include "exports/unopened_document.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "widgets/box_text.h"
#include "widgets/prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

const QString kFailed = u"产生失败!\n\t墨河生"_s;

// The preconditions every export shares, then the options dialog.
std::optional<WordCommandOutcome> refusedOrCancelled(QWidget* parent, std::uint32_t flags,
                                                     ConverterCore& core, Prompts& prompts,
                                                     const WordExportServices& services,
                                                     ExportOptionsDialog::Purpose purpose) {
    if (refusedAsNoRuby(flags, core.settings().kanaMode, prompts, parent))
        return WordCommandOutcome::refused;
    if (!services.chooseOptions(parent, core, purpose)) return WordCommandOutcome::cancelled;
    return std::nullopt;
}

// A new file of its own in the temporary folder ("Orvalis-XXXXXX.docx"),
// created empty; nothing when none could be made.
std::optional<std::filesystem::path> newTemporaryDocx() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string name = (folder / "Orvalis-XXXXXX.docx").string();
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return std::filesystem::path(name);
}

// The field documents have no name of their own: they are opened at once,
// as the word processor would have shown them, from a temporary file.
WordCommandOutcome openedAtOnce(WordDocumentKind kind, const QString& resultText,
                                std::uint32_t flags, const ExportOptions& options, QWidget* parent,
                                Prompts& prompts, const WordExportServices& services) {
    const std::optional<std::filesystem::path> file = newTemporaryDocx();
    if (!file || !writeWordDocument(kind, engineTextFromBox(resultText), *stackedLayout(flags),
                                    options, *file, (flags & flag::segmentation) != 0)) {
        if (file) {
            std::error_code ec;
            std::filesystem::remove(*file, ec);
        }
        tellExport(prompts, parent, kFailed);
        return WordCommandOutcome::failed;
    }
    const QString path = QFile::decodeName(file->c_str());
    if (services.canOpen && !services.canOpen(path)) {
        offerUnopenedDocument(parent, prompts, path, services.chooseFile);
        return WordCommandOutcome::written;
    }
    services.open(path);
    return WordCommandOutcome::opened;
}

}  // namespace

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
    services.canOpen = desktopCanOpen;
    return services;
}

WordCommandOutcome WordExports::runWord(QWidget* parent, const QString& resultText,
                                        std::uint32_t flags, ConverterCore& core,
                                        Prompts& prompts) {
    if (auto early = refusedOrCancelled(parent, flags, core, prompts, services_,
                                        ExportOptionsDialog::Purpose::word))
        return *early;
    const ExportOptions& options = core.settings().exportOptions;
    if (!options.fastExport)
        return openedAtOnce(WordDocumentKind::wordFields, resultText, flags, options, parent,
                            prompts, services_);
    const QString path = services_.chooseFile(parent);
    if (path.isEmpty()) return WordCommandOutcome::cancelled;
    const QByteArray name = QFile::encodeName(path);
    if (!writeWordDocument(WordDocumentKind::ruby, engineTextFromBox(resultText),
                           *stackedLayout(flags), options,
                           std::string(name.constData(), std::size_t(name.size())),
                           (flags & flag::segmentation) != 0)) {
        tellExport(prompts, parent, kFailed);
        return WordCommandOutcome::failed;
    }
    if (!wantsToOpen(prompts, parent)) return WordCommandOutcome::written;
    services_.open(path);
    return WordCommandOutcome::opened;
}

WordCommandOutcome WordExports::runWps(QWidget* parent, const QString& resultText,
                                       std::uint32_t flags, ConverterCore& core, Prompts& prompts) {
    if (auto early = refusedOrCancelled(parent, flags, core, prompts, services_,
                                        ExportOptionsDialog::Purpose::wps))
        return *early;
    return openedAtOnce(WordDocumentKind::wpsFields, resultText, flags,
                        core.settings().exportOptions, parent, prompts, services_);
}

void installWordExports(MainDialog& dialog, ConverterCore& core) {
    auto exports = std::make_shared<WordExports>(standardWordExportServices());
    MainDialog* d = &dialog;
    ConverterCore* c = &core;
    dialog.setCommandHandler(command::exportWord, [d, c, exports] {
        exports->runWord(d, d->resultText(), c->lastFlags(), *c, d->prompts());
    });
    dialog.setCommandHandler(command::exportWps, [d, c, exports] {
        exports->runWps(d, d->resultText(), c->lastFlags(), *c, d->prompts());
    });
}

}  // namespace orv
