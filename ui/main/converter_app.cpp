#include "main/converter_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/converter_core.h"
#include "desktop/desktop_services.h"
#include "desktop/single_instance.h"
#include "dialogs/small_dialogs.h"
#include "exports/html_export.h"
#include "exports/print_export.h"
#include "exports/word_export.h"
#include "kana/input_method.h"
#include "main/kana_mode.h"
#include "main/main_dialog.h"
#include "main/reading_corrections.h"
#include "main/ui_language.h"
#include "main/user_folder.h"
#include "platform/system/system_locale.h"
#include "settings/app_settings.h"
#include "settings/ini_text.h"
#include "settings/settings_keys.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace fs = std::filesystem;

namespace {

// The installed dictionaries: beside the program (bin/../share/orvalis/dat,
// so that a moved installation still finds them), else where the build
// installs them.
fs::path installedDat() {
    const QByteArray appDir = QFile::encodeName(QCoreApplication::applicationDirPath());
    const fs::path beside =
        fs::path(std::string(appDir.constData(), static_cast<std::size_t>(appDir.size()))) / ".." /
        "share" / "orvalis" / "dat";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside.lexically_normal();
#ifdef ORVALIS_INSTALLED_DATA
    return fs::path(ORVALIS_INSTALLED_DATA);
#else
    return beside;
#endif
}

int highDpiSetUp() {
    // Fractional scale factors as the screen gives them, not rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return 0;
}

// The settings file's "Language" (empty when the file or the key is missing).
std::string languageSetting(const fs::path& startFolder) {
    std::ifstream in(settingsPath(startFolder), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto value =
        findIniValue(text, settings_key::language.section, settings_key::language.name);
    return value ? std::string(*value) : std::string();
}

// The windows' language: the settings file's choice, else the desktop's
// (a C or POSIX locale names none, and gets the source texts).
void chooseLanguage(QCoreApplication& app, const fs::path& startFolder) {
    const QLocale system = QLocale::system();
    const QStringList wanted =
        system.language() == QLocale::C ? QStringList() : system.uiLanguages();
    const QString language = chooseUiLanguage(languageSetting(startFolder), wanted);
    installUiTranslations(app, language, uiTranslationsFolder());
}

}  // namespace

ConverterApp::ConverterApp(int& argc, char** argv) : application_((highDpiSetUp(), argc), argv) {
    nameApplication();
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--user-folder"_s)
            userFolder_ = true;
        else if (args[i] == u"--replace-selection"_s)
            request_ = static_cast<int>(InstanceRequest::replaceSelection);
        else if (args[i] == u"--show-reading"_s)
            request_ = static_cast<int>(InstanceRequest::showReading);
        else if (args[i] == u"--first-result"_s && i + 1 < args.size())
            firstResultFile_ = args[++i];
    }
    prepareApplication();
}

ConverterApp::~ConverterApp() {
    dialog_.reset();
    core_.reset();
}

void ConverterApp::nameApplication() {
    QApplication::setApplicationName(u"orvalis"_s);
    // No display name: the window system would add it to every title
    // ("编辑当前汉字拼音 — 澜星注式"); each window names itself.
    QGuiApplication::setDesktopFileName(u"orvalis"_s);
}

void ConverterApp::prepareApplication() {
    if (QStyle* fusion = QStyleFactory::create(u"Fusion"_s)) QApplication::setStyle(fusion);
    QFont font = QApplication::font();
    font.setFamilies({u"Noto Sans CJK SC"_s, u"Source Han Sans SC"_s, u"WenQuanYi Micro Hei"_s,
                      u"Droid Sans Fallback"_s, font.family()});
    font.setPointSizeF(9.5);
    QApplication::setFont(font);
}

bool ConverterApp::chooseStartFolder(QString& error) {
    if (!userFolder_) return true;
    const fs::path folder = defaultUserFolder();
    std::string why;
    if (folder.empty()) {
        error = QCoreApplication::translate("ConverterApp", "找不到用户文件夹（HOME 未设置）");
        return false;
    }
    if (!seedUserFolder(folder, installedDat(), why)) {
        error = QString::fromStdString(why);
        return false;
    }
    std::error_code ec;
    fs::current_path(folder, ec);
    if (ec) {
        error = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

int ConverterApp::run() {
    // A second start brings the first to the front, or hands it the
    // command, instead of fighting over the hotkey.
    const auto request = static_cast<InstanceRequest>(request_);
    switch (claimInstance(request)) {
        case InstanceClaim::first:
            break;
        case InstanceClaim::handedOver:
            return 0;
        case InstanceClaim::noAnswer:
            std::fprintf(stderr, "orvalis: the running program does not answer\n");
            return 1;
    }
    QString folderError;
    if (!chooseStartFolder(folderError)) {
        QMessageBox::critical(nullptr, u"澜星注式"_s, folderError);
        return 1;
    }
    std::error_code ec;
    const fs::path startFolder = fs::current_path(ec);
    chooseLanguage(application_, startFolder);

    core_ = std::make_unique<ConverterCore>(
        CoreEnvironment{startFolder, isBig5System(), nullptr, nullptr});
    dialog_ = std::make_unique<MainDialog>(*core_);
    installSmallDialogs(*dialog_, *core_);
    installHtmlExport(*dialog_, *core_);
    installPrint(*dialog_, *core_);
    installWordExports(*dialog_, *core_);
    installReadingCorrections(*dialog_, *core_);
    installDesktopServices(*dialog_, *core_);
    core_->readSettings();
    // The Japanese input method is looked for once the settings name it.
    ime_ = systemInputMethod();
    new KanaMode(*dialog_, *ime_);  // owned by the dialog
    dialog_->applyColours();

    if (!firstResultFile_.isEmpty()) {
        // The start-up conversion of a short text ends inside initialise();
        // a long one signals when it ends.
        auto write = [this] {
            QFile file(firstResultFile_);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(dialog_->resultText().toUtf8());
        };
        QObject::connect(dialog_.get(), &MainDialog::conversionFinished, dialog_.get(), write,
                         Qt::SingleShotConnection);
    }
    // Escape ends the program at once: in the user's own folder the typed
    // text is kept for the next start.
    if (userFolder_) dialog_->setKeptInputFile(startFolder / "last-input.txt");
    serveInstance(*dialog_);
    dialog_->initialise();
    if (request != InstanceRequest::activate)
        QTimer::singleShot(0, dialog_.get(), [this, request] { carryOut(*dialog_, request); });
    dialog_->exec();
    // Ended some other way than by closing the window (the session ends):
    // the closing steps run all the same.
    dialog_->done(QDialog::Rejected);
    return 0;
}

}  // namespace orv
