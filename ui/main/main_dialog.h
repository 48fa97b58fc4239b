// The program's window: the input box, the result box and every option
// control, the conversion driver that turns one into the other whenever an
// option changes, and the context menu's commands.
//
// Controls are known by their numbers (control_ids.h): control(1012) is the
// check box "加上空格". Small dialogs of the context menu plug in with
// setCommandHandler(); what they need of the dialog is public here.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "codec/text_codec.h"
#include "core/converter_core.h"
#include "main/control_map.h"
#include "main/result_stream.h"
#include "platform/desktop/capture_service.h"

class QAction;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orv {

class BoxSplitter;
class ClipboardWatch;
struct ReplacementServices;
class ConversionProgressBar;
class ConverterCore;
class InputBox;
class OpenccSimplifiedMapper;
class Prompts;
class ResultBox;

class MainDialog final : public QDialog, private CaptureReceiver {
    Q_OBJECT
  public:
    // The sample text the input box starts with ("\n" line ends).
    static QString sampleText();

    // Builds every control; nothing is read or converted until initialise().
    // `core` must outlive the dialog.
    explicit MainDialog(ConverterCore& core, QWidget* parent = nullptr);
    ~MainDialog() override;

    // The start: options from the settings' "Type" (or the first-run ones),
    // the sample text unless "ShowSample" is 0, fonts from "FontSize", the
    // replacement rules and the dictionaries loaded (problems shown in
    // message boxes), the sample converted. The core's settings must have
    // been read.
    void initialise();

    // The widget of a control or of the placeholder it stands on, or null.
    QWidget* control(int id) const;

    // --- Conversion ------------------------------------------------------

    // Converts the input box into the result box with the options of the
    // controls (the convert button, every option control, Return in the
    // input box). A short text is converted before this returns; a long one
    // on another thread while the result box fills and the window keeps
    // painting (isConverting() until conversionFinished()). Called while a
    // long conversion runs, it stops that one and converts afresh.
    void convertText();
    bool isConverting() const;
    // Processes events until no conversion runs (for callers that need the
    // finished result).
    void waitForConversion();
    // Stops a long conversion that runs, without converting again: the
    // boxes are about to get other text (what stays in the result box is
    // the caller's to replace).
    void stopConversion();
    // Texts of at least this many engine bytes are converted in the
    // background.
    void setBackgroundThreshold(std::size_t bytes) { backgroundThreshold_ = bytes; }
    std::size_t backgroundThreshold() const { return backgroundThreshold_; }
    // How many conversions of the input box have been asked for: a result
    // prepared elsewhere since a count was taken is older than the box's.
    std::uint64_t conversionsAsked() const { return conversionsAsked_; }

    // The option word of the controls, and the controls set from one (the
    // bits that are restored from "Type").
    std::uint32_t flagsFromControls() const;
    void setControlsFromFlags(std::uint32_t flags);

    // --- Texts -----------------------------------------------------------

    QString inputText() const;
    void setInputText(const QString& text);
    QString resultText() const;
    void setResultText(const QString& text);
    InputBox* inputBox() const { return inputBox_; }
    ResultBox* resultBox() const { return resultBox_; }
    // The file last dropped on the dialog; empty when none was.
    const QString& sourcePath() const { return sourcePath_; }

    // The file the input box's text is kept in: written (UTF-8, replacing
    // the file whole or not at all) when the dialog closes, by Escape too,
    // and shown instead of the sample by initialise(). Empty (the start): the
    // text is not kept.
    void setKeptInputFile(const std::filesystem::path& file) { keptInputFile_ = file; }

    // --- Settings that show in the dialog --------------------------------

    // Applies "BKColor" and "TextColor" to every window of the program
    // (the palette of the application), dialogs opened later included.
    void applyColours();
    // Gives both boxes the display font at "FontSize" pixels.
    void applyFontSize();
    // The font of the boxes: "宋体" at `pixels`, or the installed CJK face
    // that stands in for it.
    static QFont displayFont(int pixels);
    // Switches the simulated line wrap (every "SplitLine" columns) on or off
    // and converts.
    void setSimulatedLineWrap(bool on);

    // --- Commands --------------------------------------------------------

    // The action of a menu command; a command without one is shown
    // disabled. Replaces an earlier handler (the built-in clear, reload and
    // Wubi version commands too).
    void setCommandHandler(int commandId, std::function<void()> handler);
    bool hasCommandHandler(int commandId) const;
    // Runs a command's handler; false when it has none.
    bool runCommand(int commandId);
    // The context menu (popup "right_menu"), its items enabled by the
    // handlers registered now. Owned by the dialog.
    QMenu* contextMenu();
    // The context menu's entry for a command; null for one it lacks.
    QAction* menuAction(int commandId) const;

    // Command 32779 (Ctrl+E): empties both boxes; nothing is converted.
    void clearBoxes();
    // Command 32776: reads every dictionary again, then converts.
    void reloadDictionaries();
    // Command 32783: Wubi-86 <-> Wubi-98, written to "WubiVer"; converts.
    void toggleWubiVersion();

    // --- The rest of the window ------------------------------------------

    // Stacks the shown controls of each column of the option panel from its
    // top; call after showing or hiding some of them.
    void packOptionPanel();

    bool panelCollapsed() const { return panelCollapsed_; }
    // Hides or shows the option panel (button 1069); the result box takes
    // the room.
    void setPanelCollapsed(bool collapsed);
    // The size the window starts with; it is never made smaller.
    QSize startSize() const { return startSize_; }

    // Message boxes and questions go here (default: modal message boxes).
    void setPrompts(Prompts* prompts);
    Prompts& prompts() const { return *prompts_; }

    // Word capture behind check box 1033 (and the hotkey); without a
    // service the check box is disabled. Must outlive the dialog; captured
    // words reach captureReceiver().
    void setCaptureService(CaptureService* service);
    CaptureService* captureService() const { return capture_; }
    CaptureReceiver& captureReceiver() { return *this; }

    // Clipboard watching and the replacement hotkey behind check box 1035;
    // without a clipboard the check box is disabled. The services must
    // outlive the dialog; the hotkey itself belongs to the capture service.
    void setReplacementServices(const ReplacementServices& services);
    ClipboardWatch* clipboardWatch() const { return watch_.get(); }
    // Disables 1033 and 1035, with `why` as their tooltip.
    void setDesktopUnavailable(const QString& why);
    // The replacement hotkey could not be had: watching goes off, the user
    // is told which key is taken and may choose another.
    void hotkeyTaken();
    // What the hotkey and the Ctrl key do, asked for by a command: work
    // whether the check boxes are ticked or not.
    void replaceSelectionNow();
    void showSelectionReadingNow();

    ConverterCore& core() const { return core_; }

  Q_SIGNALS:
    // A conversion has put its whole result in the result box (or was
    // declined at the edited-result question).
    void conversionFinished();
    // The mouse is over a coloured polyphonic character of the result box.
    void polyphoneHovered(int position, QChar character, QPoint globalPos);

  public:
    void done(int result) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Building.
    void buildControls();
    void buildOptionPanel();
    void buildContextMenu();
    void computeStartLayout();
    QCheckBox* addCheck(int id, const QString& caption, const QString& tip);
    QRadioButton* addRadio(int id, const QString& caption, const QString& tip);
    void setTabOrder();

    // Layout.
    void layoutControls();

    // Conversion.
    void convertNow(GbkText input, std::uint32_t flags);
    void startBackground(GbkText input, std::uint32_t flags);
    void pumpBackground(BackgroundConversion& conversion, BackgroundConversion::Ready ready);
    void finishBackground();
    void showResult(const QString& text);
    // The controls and the core go back to the options of the result shown.
    void keepResultOptions();
    void setResultWrap(std::uint32_t flags);
    void prepareHighlighter(std::uint32_t flags);
    void showSegmentedInput(const GbkText& segmented);
    void ensureSimplifier(std::uint32_t flags);

    // Handlers.
    void onHanziOnlyClicked();
    void onAltNotationClicked();
    void onWubiClicked();
    void onSegmentationClicked();
    void onScreenCaptureClicked();
    void onClipboardWatchClicked();
    void paste();
    void copy();
    void loadFile(const QString& path);
    void updateWubiCaption();
    void loadDictionaries();
    void stopCapture();
    void stopClipboardWatch();
    void saveOptions();
    void keepInput();
    bool restoreKeptInput();

    // CaptureReceiver.
    long onCaptureWord(std::string_view word, std::span<char> reading) override;
    long onReplaceHotkey(bool captureOnly) override;

    ConverterCore& core_;
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    CaptureService* capture_ = nullptr;
    std::unique_ptr<ClipboardWatch> watch_;
    std::unique_ptr<OpenccSimplifiedMapper> simplifier_;

    ControlMap controls_;
    std::map<int, std::function<void()>> handlers_;

    BoxSplitter* splitter_ = nullptr;
    InputBox* inputBox_ = nullptr;
    ResultBox* resultBox_ = nullptr;
    ConversionProgressBar* progressBar_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QPushButton* pasteButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* convertButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    QToolButton* panelToggle_ = nullptr;
    QGroupBox* optionGroup_ = nullptr;
    QGroupBox* utilityGroup_ = nullptr;
    QButtonGroup* capitalisation_ = nullptr;
    QButtonGroup* layouts_ = nullptr;
    struct PanelColumns {
        QGridLayout* grid;
        QList<QList<QWidget*>> columns;  // in their order from the top
    };
    std::vector<PanelColumns> panelColumns_;
    QMenu* menu_ = nullptr;
    std::map<int, QAction*> menuActions_;

    QSize startSize_;
    QPoint optionGroupStart_, utilityGroupStart_;  // at the start size
    int optionGroupStartWidth_ = 0;
    int panelHeight_ = 0;
    int panelStrip_ = 0;  // from the button row's bottom to the window's
    int buttonRowHeight_ = 0;
    bool panelCollapsed_ = false;
    bool initialised_ = false;
    bool closing_ = false;
    bool resultWrapped_ = true;
    QString sourcePath_;
    std::filesystem::path keptInputFile_;

    std::size_t backgroundThreshold_;
    ConversionRunner runner_{
        [this](BackgroundConversion& conversion, BackgroundConversion::Ready ready) {
            pumpBackground(conversion, std::move(ready));
        }};
    std::deque<QString> backlog_;            // pieces taken but not yet shown
    bool backgroundDone_ = false;            // the running conversion made its last piece
    Placeholders segmentationPlaceholders_;  // of the text kept before segmenting
    bool convertAgain_ = false;
    std::uint64_t conversionsAsked_ = 0;
    ModeSwitches resultModes_;  // of the conversion that made the result shown
    int inputRevision_ = 0;
};

}  // namespace orv
