// Kana mode in the real main dialog, with a recording input method that
// knows a few readings.
#include "kana_mode.h"

#include <QAbstractButton>
#include <QGroupBox>

#include "control_ids.h"
#include "dialog_fixture.h"
#include "platform/recording_input_method.h"
#include "platform/text_codec.h"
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
