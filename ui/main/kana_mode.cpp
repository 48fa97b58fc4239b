#include "main/kana_mode.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QString>

#include "core/converter_core.h"
#include "kana/input_method.h"
#include "kana/kana_annotator.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#ifdef ORVALIS_HAVE_KANA
#include "kana/mecab/mecab_input_method.h"
#endif

namespace orv {

using namespace Qt::StringLiterals;

namespace {

struct Caption {
    int id;
    const char* pinyin;
    const char* kana;
};

constexpr Caption kCaptions[] = {
    {control::layoutReadingOnly, QT_TRANSLATE_NOOP("MainDialog", "只是拼音"),
     QT_TRANSLATE_NOOP("MainDialog", "只是假名")},
    {control::layoutReadingAbove, QT_TRANSLATE_NOOP("MainDialog", "上拼音下汉字"),
     QT_TRANSLATE_NOOP("MainDialog", "上假名下汉字")},
    {control::layoutHanziAbove, QT_TRANSLATE_NOOP("MainDialog", "上汉字下拼音"),
     QT_TRANSLATE_NOOP("MainDialog", "上汉字下假名")},
    {control::layoutHanziLeft, QT_TRANSLATE_NOOP("MainDialog", "左汉字右拼音"),
     QT_TRANSLATE_NOOP("MainDialog", "左汉字右假名")},
    {control::layoutReadingLeft, QT_TRANSLATE_NOOP("MainDialog", "左拼音右汉字"),
     QT_TRANSLATE_NOOP("MainDialog", "左假名右汉字")},
    {control::toneMarks, QT_TRANSLATE_NOOP("MainDialog", "包括声调(注音)"),
     QT_TRANSLATE_NOOP("MainDialog", "所有可能转换")},
    {control::hanziOnly, QT_TRANSLATE_NOOP("MainDialog", "只是汉字的拼音"),
     QT_TRANSLATE_NOOP("MainDialog", "罗马字")},
};

// Options that mean nothing for kana; they keep their state while hidden.
constexpr int kPinyinOnly[] = {
    control::toneDigits,     control::traditional, control::letterForms,
    control::altNotation,    control::wubi,        control::firstLetter,
    control::markPolyphones, control::bopomofo,    control::segmentation,
};

constexpr int kCapitalisation[] = {control::capitalize, control::allCaps, control::lowerCase};

QAbstractButton* button(MainDialog& dialog, int id) {
    return qobject_cast<QAbstractButton*>(dialog.control(id));
}

void setVisible(MainDialog& dialog, int id, bool visible) {
    if (QWidget* w = dialog.control(id)) w->setVisible(visible);
}

// The capitalisation radios belong to romaji alone in kana mode.
void showCapitalisation(MainDialog& dialog, bool kana) {
    const QAbstractButton* romaji = button(dialog, control::hanziOnly);
    const bool show = !kana || (romaji && romaji->isChecked());
    for (int id : kCapitalisation)
        setVisible(dialog, id, show);
    dialog.packOptionPanel();
}

}  // namespace

void showKanaOptions(MainDialog& dialog, bool kana) {
    for (const Caption& c : kCaptions)
        if (QAbstractButton* b = button(dialog, c.id))
            b->setText(QCoreApplication::translate("MainDialog", kana ? c.kana : c.pinyin));
    if (auto* group = qobject_cast<QGroupBox*>(dialog.control(control::optionGroup)))
        group->setTitle(kana ? QCoreApplication::translate("MainDialog", "假名转换输出选项")
                             : QCoreApplication::translate("MainDialog", "拼音转换输出选项"));
    for (int id : kPinyinOnly)
        setVisible(dialog, id, !kana);
    for (int id : {control::hanziOnly, control::layoutHanziLeft, control::layoutReadingLeft})
        setVisible(dialog, id, true);
    showCapitalisation(dialog, kana);
    if (QAbstractButton* all = button(dialog, control::toneMarks)) all->setChecked(!kana);
}

KanaMode::KanaMode(MainDialog& dialog, InputMethodLayer& ime)
    : QObject(&dialog), dialog_(dialog), core_(dialog.core()) {
    ConverterCore& core = core_;
    const AppSettings& s = core.settings();
    annotator_ = kana::makeKanaAnnotator(ime, s.imeInputName,
                                         {s.markLeft, s.markRight, s.markFront, s.markEnd});
    QAbstractButton* box = button(dialog, control::kana);
    if (box) box->setEnabled(available());
    if (!available()) return;
    core.setKana(annotator_.get());
    connect(box, &QAbstractButton::clicked, this, &KanaMode::onKanaClicked);
    if (QAbstractButton* romaji = button(dialog, control::hanziOnly))
        connect(romaji, &QAbstractButton::clicked, this, &KanaMode::onRomajiClicked);
}

KanaMode::~KanaMode() {
    // The core must not keep an annotator that is gone.
    if (annotator_) core_.setKana(nullptr);
}

void KanaMode::onKanaClicked() {
    const QAbstractButton* box = button(dialog_, control::kana);
    const bool on = box && box->isChecked();
    dialog_.core().settings().kanaMode = on;
    if (on) refreshMarks();
    showKanaOptions(dialog_, on);
    dialog_.convertText();
}

void KanaMode::onRomajiClicked() {
    if (!dialog_.core().settings().kanaMode) return;
    showCapitalisation(dialog_, true);
}

void KanaMode::refreshMarks() {
    if (!annotator_) return;
    const AppSettings& s = dialog_.core().settings();
    annotator_->setMarks({s.markLeft, s.markRight, s.markFront, s.markEnd});
}

std::unique_ptr<InputMethodLayer> systemInputMethod() {
#ifdef ORVALIS_HAVE_KANA
    return std::make_unique<MecabInputMethod>();
#else
    // No layout has a description: check box 1028 stays disabled.
    class NoInputMethod final : public InputMethodLayer {
      public:
        LayoutId activeLayout() override { return 1; }
        std::vector<LayoutId> installedLayouts(std::size_t) override { return {1}; }
        std::string description(LayoutId) override { return {}; }
        void activate(LayoutId) override {}
        bool isInputMethod(LayoutId) override { return false; }
        void toggleInputMethod() override {}
        bool openContext() override { return false; }
        void releaseContext() override {}
        std::optional<std::vector<std::string> > reverseConversion(std::string_view) override {
            return std::nullopt;
        }
    };
    return std::make_unique<NoInputMethod>();
#endif
}

}  // namespace orv
