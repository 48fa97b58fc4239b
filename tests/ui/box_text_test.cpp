// The dialog's side of the text boundary.
#include <gtest/gtest.h>

#include <QString>

#include "widgets/box_text.h"

namespace orv {
namespace {

TEST(BoxTextTest, LineEndsBecomeCrLfForTheEngineAndComeBackAsLineFeeds) {
    const GbkText gbk = engineTextFromBox(QStringLiteral("中\n文\n\nab"));
    EXPECT_EQ(gbk.bytes, "\xD6\xD0\r\n\xCE\xC4\r\n\r\nab");
    EXPECT_EQ(boxTextFromEngine("\xD6\xD0\r\n\xCE\xC4\r\n\r\nab"), QStringLiteral("中\n文\n\nab"));
}

TEST(BoxTextTest, CharactersOutsideGbkSurviveTheRoundTrip) {
    // 😀 is outside the BMP, 𠮷 is a CJK extension character, ☃ is in the
    // BMP but not in GBK: all travel as placeholders.
    const QString text = QStringLiteral("中😀文𠮷☃\n");
    const GbkText gbk = engineTextFromBox(text);
    EXPECT_EQ(gbk.placeholders.size(), 3u);
    EXPECT_EQ(boxTextFromEngine(gbk.bytes, gbk.placeholders), text);

    std::string utf8;
    appendEngineTextAsUtf8(gbk.bytes, gbk.placeholders, utf8);
    EXPECT_EQ(QString::fromUtf8(utf8), text);
}

TEST(BoxTextTest, AnEngineTextWithoutItsPlaceholdersShowsThemAsPrivateCharacters) {
    // What the placeholders are for: without them the codes come out as
    // private-use characters, not as the user's text.
    const GbkText gbk = engineTextFromBox(QStringLiteral("😀"));
    const QString shown = boxTextFromEngine(gbk.bytes);
    EXPECT_NE(shown, QStringLiteral("😀"));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).category() == QChar::Other_PrivateUse);
}

}  // namespace
}  // namespace orv
