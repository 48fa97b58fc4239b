// Kana mode in the main dialog: check box 1028 "日语注音(需安装MeCab日语词典)",
// enabled when the start-up search finds the Japanese input method, turns
// the conversion into Japanese readings and gives the option panel the kana
// captions (romaji, all readings, the kana layouts), hiding the options that
// mean nothing for kana.
#pragma once

#include <QObject>
#include <memory>

namespace orv {

class ConverterCore;
class InputMethodLayer;
class MainDialog;
namespace kana {
class KanaAnnotator;
}

class KanaMode final : public QObject {
    Q_OBJECT
  public:
    // The start-up search, run once from the dialog's initialisation after
    // the settings are read: looks for a layout of `ime` whose description
    // holds "IMEInputName"; when one is found the core gets the kana
    // annotator and check box 1028 is enabled, otherwise it stays disabled
    // and nothing is said. Then serves 1028 and, in kana mode, 1011. `ime`
    // must outlive the dialog; the dialog owns this object.
    KanaMode(MainDialog& dialog, InputMethodLayer& ime);
    ~KanaMode() override;

    bool available() const { return annotator_ != nullptr; }

    // Check box 1028: kana mode on or off as the box shows, captions and
    // visibility switched, then a conversion.
    void onKanaClicked();
    // Check box 1011 ("罗马字") in kana mode: the capitalisation radios show
    // only with romaji.
    void onRomajiClicked();
    // Takes "MARKLEFT", "MARKRIGHT", "MARKFRONT" and "MARKEND" from the
    // settings again (after a settings dialog changed them).
    void refreshMarks();

  private:
    MainDialog& dialog_;
    // Kept apart from the dialog: as the dialog's child this object is
    // destroyed after the dialog's own destructor has run, when the dialog
    // can no longer be asked for its core.
    ConverterCore& core_;
    std::unique_ptr<kana::KanaAnnotator> annotator_;
};

// Gives the dialog's option controls their kana captions and visibility
// (`kana` true) or the pinyin ones; check box 1014 is unticked for kana
// ("所有可能转换") and ticked again for pinyin.
void showKanaOptions(MainDialog& dialog, bool kana);

// The input-method layer of this system: MeCab with its IPA dictionary when
// the program was built with it, else one that offers no Japanese layout.
std::unique_ptr<InputMethodLayer> systemInputMethod();

}  // namespace orv
