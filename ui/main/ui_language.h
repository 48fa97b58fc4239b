// The language of the program's windows: its own texts (Chinese in the
// source, translated through Qt's .qm files) and Qt's standard dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

class QCoreApplication;

namespace orv {

// The translations shipped besides the Chinese source texts.
inline constexpr const char* kSourceLanguage = "zh_CN";

// The language the windows speak: "zh_CN" (the source texts), "zh_TW" or
// "en". A non-empty `setting` (the settings file's "Language", e.g. "en",
// "zh_TW", "zh_HK", "zh_CN") decides; otherwise the first of the user's
// preferred languages (`uiLanguages`, as QLocale::uiLanguages() gives them,
// "zh-Hant-TW" or "en-US") that the program speaks. Anything else, the C
// locale among them, gets the Chinese source texts.
QString chooseUiLanguage(std::optional<std::string_view> setting, const QStringList& uiLanguages);

// Loads the program's translation for `language` from `folder` and Qt's own
// (qtbase_*.qm, for the buttons and standard dialogs) from Qt's translation
// folder, and installs both in `app`. Chinese loads only Qt's Chinese texts.
// False when the program's translation for a language other than the source
// is missing (the windows then keep the Chinese texts).
bool installUiTranslations(QCoreApplication& app, const QString& language, const QString& folder);

// The folder of the program's .qm files: share/orvalis/translations beside
// the program's bin folder (an installed or a built program), else the one
// the build installs to.
QString uiTranslationsFolder();

}  // namespace orv
