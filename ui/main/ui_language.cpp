#include "main/ui_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// One of the languages the program speaks, from a locale or tag name in
// either spelling ("zh_TW", "zh-Hant-HK", "en-GB"); empty for any other.
QString spokenLanguage(QString name) {
    name.replace(u'-', u'_');
    const QString lower = name.toLower();
    if (lower == u"en"_s || lower.startsWith(u"en_"_s)) return u"en"_s;
    if (lower != u"zh"_s && !lower.startsWith(u"zh_"_s)) return {};
    // Traditional characters: Taiwan, Hong Kong and Macau, or a script tag
    // that says so.
    for (const auto& traditional : {u"_hant"_s, u"_tw"_s, u"_hk"_s, u"_mo"_s})
        if (lower.contains(traditional)) return u"zh_TW"_s;
    return QString::fromLatin1(kSourceLanguage);
}

}  // namespace

QString chooseUiLanguage(std::optional<std::string_view> setting, const QStringList& uiLanguages) {
    if (setting && !setting->empty()) {
        const QString chosen = spokenLanguage(
            QString::fromLatin1(setting->data(), static_cast<qsizetype>(setting->size())));
        return chosen.isEmpty() ? QString::fromLatin1(kSourceLanguage) : chosen;
    }
    for (const QString& tag : uiLanguages) {
        const QString chosen = spokenLanguage(tag);
        if (!chosen.isEmpty()) return chosen;
    }
    return QString::fromLatin1(kSourceLanguage);
}

bool installUiTranslations(QCoreApplication& app, const QString& language, const QString& folder) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language != u"en"_s) {
        auto* qt = new QTranslator(&app);
        if (qt->load(u"qtbase_"_s + language, qtFolder))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    if (language == QString::fromLatin1(kSourceLanguage)) return true;
    auto* own = new QTranslator(&app);
    if (!own->load(u"orvalis_"_s + language, folder)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

QString uiTranslationsFolder() {
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(u"../share/orvalis/translations"_s);
    if (QDir(beside).exists()) return QDir::cleanPath(beside);
#ifdef ORVALIS_INSTALLED_TRANSLATIONS
    return QString::fromUtf8(ORVALIS_INSTALLED_TRANSLATIONS);
#else
    return beside;
#endif
}

}  // namespace orv
