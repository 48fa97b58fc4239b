// Kana mode in the real main dialog, with a recording input method that
// knows a few readings.
#include "main/kana_mode.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLayout>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <ranges>
#include <string_view>
#include <vector>

#include "codec/text_codec.h"
#include "dialog_fixture.h"
#include "doubles/recording_input_method.h"
#include "main/control_ids.h"
#include "outside_gbk_text.h"
#include "reading/conversion_flags.h"

namespace orv::test {

using namespace Qt::StringLiterals;
namespace {

class KanaModeTest : public DialogTest {
  protected:
    void SetUp() override {
        ime.layouts = {{1, ""}, {2, "Microsoft IME Standard"}};
        ime.active = 1;
        ime.candidates[utf8ToGbk("漢字を").bytes] = {utf8ToGbk("かんじを").bytes};
        ime.candidates[utf8ToGbk("切符").bytes] = {utf8ToGbk("きっぷ").bytes};
    }

    void startWithKana(const std::string& settings = {}) {
        start(settings);
        kana = new KanaMode(*dialog, ime);
    }

    bool shown(int id) const { return !dialog->control(id)->isHidden(); }
    QString caption(int id) const { return button(id)->text(); }

    RecordingInputMethod ime;
    KanaMode* kana = nullptr;  // owned by the dialog
};

TEST_F(KanaModeTest, WithoutAMatchingInputMethodTheBoxStaysDisabled) {
    ime.layouts = {{1, ""}, {2, "Pinyin"}};
    startWithKana();
    EXPECT_FALSE(kana->available());
    EXPECT_FALSE(button(control::kana)->isEnabled());
}

TEST_F(KanaModeTest, TheSettingNamesTheInputMethod) {
    startWithKana("IMEInputName=Pinyin\n");
    ime.layouts[1].description = "Pinyin";
    EXPECT_FALSE(kana->available());
    KanaMode found(*dialog, ime);
    EXPECT_TRUE(found.available());
}

TEST_F(KanaModeTest, TheBoxSwitchesCaptionsOptionsAndTheConversion) {
    startWithKana();
    ASSERT_TRUE(button(control::kana)->isEnabled());
    click(control::layoutHanziLeft);
    dialog->setInputText(u"漢字を"_s);
    click(control::kana);

    EXPECT_TRUE(core->settings().kanaMode);
    // Every line of a kana result ends with a line break.
    EXPECT_EQ(dialog->resultText(), u"漢字(かんじ) を\n"_s);
    EXPECT_EQ(caption(control::layoutHanziLeft), u"左汉字右假名"_s);
    EXPECT_EQ(caption(control::toneMarks), u"所有可能转换"_s);
    EXPECT_EQ(caption(control::hanziOnly), u"罗马字"_s);
    EXPECT_EQ(qobject_cast<QGroupBox*>(dialog->control(control::optionGroup))->title(),
              u"假名转换输出选项"_s);
    EXPECT_FALSE(button(control::toneMarks)->isChecked());
    for (int id :
         {control::toneDigits, control::traditional, control::letterForms, control::altNotation,
          control::wubi, control::firstLetter, control::markPolyphones, control::bopomofo,
          control::segmentation, control::capitalize, control::allCaps, control::lowerCase})
        EXPECT_FALSE(shown(id)) << id;
    for (int id : {control::hanziOnly, control::layoutHanziLeft, control::layoutReadingLeft,
                   control::spaces})
        EXPECT_TRUE(shown(id)) << id;

    click(control::kana);
    EXPECT_FALSE(core->settings().kanaMode);
    EXPECT_EQ(caption(control::layoutHanziLeft), u"左汉字右拼音"_s);
    EXPECT_EQ(caption(control::toneMarks), u"包括声调(注音)"_s);
    EXPECT_TRUE(button(control::toneMarks)->isChecked());
    for (int id : {control::toneDigits, control::segmentation, control::capitalize})
        EXPECT_TRUE(shown(id)) << id;
}

TEST_F(KanaModeTest, HiddenOptionsLeaveNoHolesInThePanel) {
    startWithKana();
    dialog->show();
    // The shown controls of each column of a group, top to bottom.
    auto columns = [&](int groupId) {
        QWidget* group = dialog->control(groupId);
        group->layout()->activate();
        std::map<int, std::vector<QRect>> byLeft;
        for (QAbstractButton* b : group->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(group)) byLeft[b->geometry().left()].push_back(b->geometry());
        for (auto& [left, rects] : byLeft)
            std::ranges::sort(rects, {}, &QRect::top);
        return byLeft;
    };
    auto expectPacked = [&](int groupId, const char* mode) {
        const auto byLeft = columns(groupId);
        ASSERT_FALSE(byLeft.empty());
        // Every column begins on the first row, and the rows of all columns
        // follow at one pitch: an empty row inside a column doubles a step.
        int firstTop = -1;
        std::vector<int> steps;
        for (const auto& [left, rects] : byLeft) {
            if (firstTop < 0) firstTop = rects.front().top();
            EXPECT_LE(std::abs(rects.front().top() - firstTop), 2) << mode << " column " << left;
            for (std::size_t i = 1; i < rects.size(); ++i)
                steps.push_back(rects[i].top() - rects[i - 1].top());
        }
        if (steps.empty()) return;
        const auto [least, most] = std::ranges::minmax(steps);
        EXPECT_LE(most - least, 2) << mode << " group " << groupId;
    };
    ASSERT_TRUE(button(control::kana)->isEnabled());
    click(control::kana);
    for (int group : {control::optionGroup, control::utilityGroup})
        expectPacked(group, "kana");
    click(control::hanziOnly);  // romaji: the capitalisation radios come back
    expectPacked(control::optionGroup, "romaji");
    click(control::kana);
    for (int group : {control::optionGroup, control::utilityGroup})
        expectPacked(group, "pinyin");
}

// Kana mode hands the input method GBK: characters outside GBK must come
// back from it in place, in every layout, the acute on its e and its kanji.
TEST_F(KanaModeTest, CharactersOutsideGbkKeepTheirPlace) {
    startWithKana();
    const QString text = u"漢字を😀𠮷、cafe\u0301 切符字\u0301😀"_s;
    const struct {
        int layout;
        QString expected;
    } cases[] = {
        // é as the letters around it are left (kana mode spaces a symbol
        // off from ASCII, as it does the é GBK holds).
        {control::layoutHanziLeft,
         u"漢字(かんじ) を 😀𠮷 、 caf e\u0301   切符(きっぷ) 字\u0301😀\n"_s},
        {control::layoutReadingLeft,
         u"かんじ(漢字) を 😀𠮷 、 caf e\u0301   きっぷ(切符) 字\u0301😀\n"_s},
        {control::layoutReadingOnly, u"かんじ を 😀𠮷 、 caf e\u0301   きっぷ 字\u0301😀\n"_s},
        {control::layoutReadingAbove,
         u"かんじ を 😀𠮷 、 caf e\u0301   きっぷ 字\u0301😀\n"
         u"漢字   を 😀𠮷 、 caf e\u0301   切符   字\u0301😀\n"_s},
    };
    dialog->setInputText(text);
    click(control::kana);
    const std::vector<std::string_view> marks = outsideGbkMarks(text.toStdString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        click(c.layout);
        EXPECT_EQ(dialog->inputText(), text);
        const std::string result = dialog->resultText().toStdString();
        EXPECT_EQ(result, c.expected.toStdString());
        for (const std::string_view line :
             std::views::split(result, '\n') | std::views::transform([](auto r) {
                 return std::string_view(r.begin(), r.end());
             })) {
            if (line.empty()) continue;
            EXPECT_EQ(outsideGbkMarks(line), marks) << line;
            EXPECT_NE(line.find(kDecomposedE), std::string_view::npos) << line;
            EXPECT_NE(line.find("字\u0301"), std::string_view::npos) << line;
        }
    }
}

TEST_F(KanaModeTest, RomajiShowTheCapitalisationRadios) {
    startWithKana();
    dialog->setInputText(u"切符"_s);
    click(control::layoutHanziLeft);
    click(control::kana);
    click(control::hanziOnly);
    EXPECT_TRUE(shown(control::capitalize));
    click(control::allCaps);
    // "加上空格" (on from the first start) spaces the romaji syllables.
    EXPECT_EQ(dialog->resultText(), u"切符(KI PPU)\n"_s);
    click(control::hanziOnly);
    EXPECT_FALSE(shown(control::capitalize));
    EXPECT_EQ(dialog->resultText(), u"切符(きっぷ)\n"_s);
}

}  // namespace
}  // namespace orv::test
