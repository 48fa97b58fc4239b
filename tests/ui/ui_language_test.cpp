// The windows' languages: which one the settings file and the desktop's
// locale choose, that each shipped translation is complete, and that a
// translated main dialog still lays out with the program's name untouched.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include "dialog_fixture.h"
#include "main/control_ids.h"
#include "main/ui_language.h"

namespace orv::test {
namespace {

using namespace Qt::StringLiterals;

TEST(UiLanguage, SettingThenLocaleThenChinese) {
    struct Case {
        std::optional<std::string_view> setting;
        QStringList locale;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, {u"en-US"_s, u"en"_s}, "en"},
        {std::nullopt, {u"zh-Hant-TW"_s}, "zh_TW"},
        {std::nullopt, {u"zh-Hant-HK"_s}, "zh_TW"},
        {std::nullopt, {u"zh_HK"_s}, "zh_TW"},
        {std::nullopt, {u"zh-CN"_s}, "zh_CN"},
        {std::nullopt, {u"zh-Hans-SG"_s}, "zh_CN"},
        // The first preferred language the program speaks wins.
        {std::nullopt, {u"de-DE"_s, u"en-GB"_s, u"zh-CN"_s}, "en"},
        // Nothing it speaks, or the C locale: the source texts.
        {std::nullopt, {u"de-DE"_s, u"fr"_s}, "zh_CN"},
        {std::nullopt, {}, "zh_CN"},
        // The settings file's "Language" overrides the desktop.
        {"en", {u"zh-CN"_s}, "en"},
        {"zh_TW", {u"en-US"_s}, "zh_TW"},
        {"zh_HK", {}, "zh_TW"},
        {"zh_CN", {u"en-US"_s}, "zh_CN"},
        {"", {u"en-US"_s}, "en"},
        {"klingon", {u"en-US"_s}, "zh_CN"},
        {"english", {u"zh-CN"_s}, "zh_CN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseUiLanguage(c.setting, c.locale), QString::fromLatin1(c.expected))
            << (c.setting ? std::string(*c.setting) : "(none)") << " "
            << c.locale.join(u',').toStdString();
}

// Every message of a shipped translation has its text: a caption added to
// the windows without one fails here once `update_translations` has run.
TEST(UiLanguage, ShippedTranslationsAreComplete) {
    for (const char* language : {"en", "zh_TW"}) {
        QFile file(QStringLiteral(ORVALIS_TRANSLATIONS_SOURCE "/orvalis_%1.ts")
                       .arg(QString::fromLatin1(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QXmlStreamReader xml(&file);
        int messages = 0;
        QStringList missing;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"source") source = xml.readElementText();
            if (xml.name() != u"translation") continue;
            ++messages;
            const bool unfinished = xml.attributes().value(u"type"_s) == u"unfinished"_s;
            if (unfinished || xml.readElementText().isEmpty()) missing << source;
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(messages, 150) << language;
        EXPECT_TRUE(missing.isEmpty()) << language << ": " << missing.join(u" | ").toStdString();
    }
}

// Qt's buttons and standard dialogs follow the program's language (Qt's
// translations, qt6-translations-l10n); English is Qt's own.
TEST(UiLanguage, QtsOwnTextsFollow) {
    struct Case {
        const char* language;
        const char16_t* yes;
    };
    const Case cases[] = {{"zh_CN", u"是(&Y)"}, {"zh_TW", u"是(&Y)"}, {"en", u"&Yes"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(installUiTranslations(*QCoreApplication::instance(),
                                          QString::fromLatin1(c.language),
                                          QStringLiteral(ORVALIS_TRANSLATIONS_BUILT)));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf16(c.yes))
            << c.language;
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    }
}

class TranslatedDialogTest : public DialogTest {
  protected:
    void TearDown() override {
        if (translator_) QCoreApplication::removeTranslator(translator_.get());
        DialogTest::TearDown();
    }
    void load(const QString& language) {
        translator_ = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator_->load(u"orvalis_"_s + language,
                                      QStringLiteral(ORVALIS_TRANSLATIONS_BUILT)));
        QCoreApplication::installTranslator(translator_.get());
    }
    QString caption(int id) const { return button(id) ? button(id)->text() : QString(); }

    std::unique_ptr<QTranslator> translator_;
};

TEST_F(TranslatedDialogTest, CaptionsSpeakTheLanguageAndTheNameStays) {
    struct Case {
        const char* language;
        const char16_t* toneDigits;
        const char16_t* bopomofo;
    };
    const Case cases[] = {
        {"en", u"Tone numbers", u"Zhuyin (bopomofo)"},
        {"zh_TW", u"包括聲調(數字)", u"注音符號"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        load(QString::fromLatin1(c.language));
        build();
        EXPECT_EQ(caption(control::toneDigits), QString::fromUtf16(c.toneDigits));
        EXPECT_EQ(caption(control::bopomofo), QString::fromUtf16(c.bopomofo));
        EXPECT_EQ(dialog->windowTitle(), u"澜星注式"_s);
        EXPECT_TRUE(caption(control::altNotation).contains(u"澜星注式"_s));
        TearDown();
    }
}

// Without a translator the windows keep the source texts the tests quote.
TEST_F(TranslatedDialogTest, SourceTextsWithoutTranslation) {
    build();
    EXPECT_EQ(caption(control::toneDigits), u"包括声调(数字)"_s);
    EXPECT_EQ(caption(control::kana), u"日语注音(需安装MeCab日语词典)"_s);
}

}  // namespace
}  // namespace orv::test
