// Building the main dialog, laying it out, and its commands. The conversion
// driver is in main_dialog_convert.cpp.
#include "main/main_dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "core/converter_core.h"
#include "desktop/clipboard_watch.h"
#include "main/control_ids.h"
#include "main/result_stream.h"
#include "platform/opencc/opencc_simplified_mapper.h"
#include "platform/system/atomic_file.h"
#include "reading/conversion_flags.h"
#include "settings/settings_writers.h"
#include "text/file_bytes.h"
#include "widgets/box_text.h"
#include "widgets/frame_on_screen.h"
#include "widgets/icons.h"
#include "widgets/polyphone_highlighter.h"
#include "widgets/progress_bar.h"
#include "widgets/prompts.h"
#include "widgets/splitter_bar.h"
#include "widgets/text_boxes.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// The window's fixed geometry: margins, the boxes at the start size, and
// the strip below the button row that holds the option panel.
constexpr int kLeft = 7;
constexpr int kTop = 7;
constexpr int kSideMargins = 15;  // left + right of the boxes
constexpr int kInputHeight = 150;
constexpr int kResultHeight = 210;
constexpr int kBoxGap = 10;
constexpr int kPanelStrip = 170;  // from the button row's bottom to the window's, at least
constexpr int kCollapsedStrip = 10;
constexpr int kPanelGap = 8;
constexpr int kButtonGap = 6;
constexpr QSize kToggleSize(35, 13);
constexpr int kMinimumStartWidth = 720;
// The bar's centre never goes above this line of the window.
constexpr int kSplitterMinimum = 70;
// On a screen too low for the start size the result box gives up height
// down to this; the window's frame (title bar and borders) is not known
// before the window is shown, so this much is left for it.
constexpr int kMinimumResultHeight = 80;
constexpr int kFrameAllowance = 40;

// A short text converts before the user can notice; from this size on the
// dialog converts in the background and keeps painting.
constexpr std::size_t kBackgroundThreshold = 256 * 1024;

struct MenuItem {
    int id;  // 0: separator
    const char* caption;
};

// Popup "right_menu", in its order.
constexpr MenuItem kMenu[] = {
    {command::clearBoxes, QT_TRANSLATE_NOOP("MainDialog", "清空编辑框(&E)\tCtrl+E")},
    {command::lineWrap, QT_TRANSLATE_NOOP("MainDialog", "模拟自动换行(&L)")},
    {command::editReading, QT_TRANSLATE_NOOP("MainDialog", "编辑当前汉字拼音(&P)")},
    {0, nullptr},
    {command::saveText, QT_TRANSLATE_NOOP("MainDialog", "结果保存为文本文件(&G)...")},
    {command::exportWord, QT_TRANSLATE_NOOP("MainDialog", "结果导出为MsWord格式(&M)...")},
    {command::exportWps, QT_TRANSLATE_NOOP("MainDialog", "结果导出为Wps2005格式(&W)...")},
    {command::exportHtml, QT_TRANSLATE_NOOP("MainDialog", "结果导出为html网页(&N)...")},
    {command::print, QT_TRANSLATE_NOOP("MainDialog", "打印(&R)...\tCtrl+P")},
    {command::printPreview, QT_TRANSLATE_NOOP("MainDialog", "打印预览(&U)...")},
    {0, nullptr},
    {command::textColour, QT_TRANSLATE_NOOP("MainDialog", "设置提示字体颜色(&A)...")},
    {command::backgroundColour, QT_TRANSLATE_NOOP("MainDialog", "设置背景颜色(&B)...")},
    {command::fontSize, QT_TRANSLATE_NOOP("MainDialog", "设置字体大小(&C)...")},
    {command::polyphoneColour, QT_TRANSLATE_NOOP("MainDialog", "多音字颜色(&D)...")},
    {command::hotkey, QT_TRANSLATE_NOOP("MainDialog", "设置替换内容快捷键(&F)")},
    {command::otherSettings, QT_TRANSLATE_NOOP("MainDialog", "其它设置(&O)")},
    {0, nullptr},
    {command::addPhrases, QT_TRANSLATE_NOOP("MainDialog", "加入多音词组(&V)")},
    {command::wubiVersion, QT_TRANSLATE_NOOP("MainDialog", "五笔86版/98版切换(&X)")},
    {command::replacementRules, QT_TRANSLATE_NOOP("MainDialog", "替换所有拼音(&Y)...")},
    {command::reloadDictionaries, QT_TRANSLATE_NOOP("MainDialog", "重新加载数据库(&Z)")},
    {0, nullptr},
    {command::about, QT_TRANSLATE_NOOP("MainDialog", "关于(&H)...")},
};

QColor qColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QColor blend(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

}  // namespace

QString MainDialog::sampleText() {
    return u"这是一个示例! \n澜星注音v4.7\n可以通过右键菜单改变文字大小\n"
           u"或者将结果导出为MS Word/WPS/HTML格式"_s;
}

MainDialog::MainDialog(ConverterCore& core, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      core_(core),
      ownPrompts_(std::make_unique<MessageBoxPrompts>(this)),
      prompts_(ownPrompts_.get()),
      backgroundThreshold_(kBackgroundThreshold) {
    setObjectName(u"MainDialog"_s);
    setWindowTitle(u"澜星注式"_s);
    setWindowIcon(icons::program());
    setAcceptDrops(true);
    setSizeGripEnabled(false);

    buildControls();
    buildContextMenu();
    computeStartLayout();
    setTabOrder();

    setCommandHandler(command::clearBoxes, [this] { clearBoxes(); });
    setCommandHandler(command::reloadDictionaries, [this] { reloadDictionaries(); });
    setCommandHandler(command::wubiVersion, [this] { toggleWubiVersion(); });

    // Ctrl+E anywhere in the window (the boxes give the key up for it).
    auto* clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    clear->setContext(Qt::WindowShortcut);
    connect(clear, &QShortcut::activated, this, [this] { runCommand(command::clearBoxes); });

    // F1, the help key, opens the about box.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { runCommand(command::about); });

    inputBox_->setPlainText(sampleText());
}

MainDialog::~MainDialog() {
    watch_.reset();
    runner_.reset();
    if (simplifier_) core_.setSimplifier(nullptr);
}

QWidget* MainDialog::control(int id) const {
    return controls_.find(id);
}

QCheckBox* MainDialog::addCheck(int id, const QString& caption, const QString& tip) {
    auto* box = new QCheckBox(caption);
    box->setToolTip(tip);
    controls_.add(id, box);
    return box;
}

QRadioButton* MainDialog::addRadio(int id, const QString& caption, const QString& tip) {
    auto* radio = new QRadioButton(caption);
    radio->setToolTip(tip);
    controls_.add(id, radio);
    return radio;
}

void MainDialog::buildControls() {
    splitter_ = new BoxSplitter(this);
    inputBox_ = new InputBox;
    resultBox_ = new ResultBox;
    splitter_->addWidget(inputBox_);
    splitter_->addWidget(resultBox_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    controls_.add(control::inputBox, inputBox_);
    controls_.add(control::resultBox, resultBox_);
    controls_.add(control::splitterBar, splitter_->bar());
    progressBar_ = new ConversionProgressBar(splitter_->bar());
    controls_.add(control::progressBar, progressBar_);

    resultLabel_ = new QLabel(QCoreApplication::translate("MainDialog", "转换结果"), this);
    controls_.add(control::resultLabel, resultLabel_);

    auto button = [this](int id, const QString& caption, const QIcon& icon, const QString& tip) {
        auto* b = new QPushButton(icon, caption, this);
        b->setIconSize(QSize(20, 20));
        b->setToolTip(tip);
        controls_.add(id, b);
        return b;
    };
    pasteButton_ =
        button(control::pasteButton, QCoreApplication::translate("MainDialog", "从剪切板粘贴(&V)"),
               icons::paste(),
               QCoreApplication::translate("MainDialog", "把剪贴板里的文字放进输入框并转换"));
    copyButton_ =
        button(control::copyButton, QCoreApplication::translate("MainDialog", "复制到剪切板(&C)"),
               icons::copy(), QCoreApplication::translate("MainDialog", "把转换结果复制到剪贴板"));
    convertButton_ =
        button(control::convertButton, QCoreApplication::translate("MainDialog", "转换(&O)"),
               icons::convert(),
               QCoreApplication::translate("MainDialog", "按所选选项转换输入框里的文字"));
    aboutButton_ =
        button(control::aboutButton, QCoreApplication::translate("MainDialog", "关于(&A)"),
               icons::about(), QCoreApplication::translate("MainDialog", "关于本程序"));
    convertButton_->setDefault(true);
    aboutButton_->setEnabled(false);  // until the about box is installed

    panelToggle_ = new QToolButton(this);
    panelToggle_->setIcon(icons::collapse());
    panelToggle_->setIconSize(QSize(33, 13));
    panelToggle_->setAutoRaise(true);
    panelToggle_->setStyleSheet(u"QToolButton { border: none; padding: 0; }"_s);
    panelToggle_->setToolTip(QCoreApplication::translate("MainDialog", "隐藏或显示选项"));
    controls_.add(control::panelToggle, panelToggle_);

    buildOptionPanel();

    connect(inputBox_, &InputBox::returnPressed, this, [this] {
        convertText();
        inputBox_->setFocus();
    });
    connect(resultBox_, &ResultBox::polyphoneHovered, this, &MainDialog::polyphoneHovered);
    for (TextBox* box : {static_cast<TextBox*>(inputBox_), static_cast<TextBox*>(resultBox_)}) {
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& pos) {
            contextMenu()->popup(box->viewport()->mapToGlobal(pos));
        });
    }
    connect(convertButton_, &QPushButton::clicked, this, &MainDialog::convertText);
    connect(pasteButton_, &QPushButton::clicked, this, &MainDialog::paste);
    connect(copyButton_, &QPushButton::clicked, this, &MainDialog::copy);
    connect(aboutButton_, &QPushButton::clicked, this, [this] { runCommand(command::about); });
    connect(panelToggle_, &QToolButton::clicked, this, [this] {
        setPanelCollapsed(!panelCollapsed_);
        inputBox_->setFocus();
    });
}

void MainDialog::buildOptionPanel() {
    optionGroup_ =
        new QGroupBox(QCoreApplication::translate("MainDialog", "拼音转换输出选项"), this);
    controls_.add(control::optionGroup, optionGroup_);
    auto* options = new QGridLayout(optionGroup_);
    options->setContentsMargins(8, 4, 8, 6);
    options->setHorizontalSpacing(14);
    options->setVerticalSpacing(2);

    const QList<QWidget*> forms = {
        addCheck(control::toneDigits, QCoreApplication::translate("MainDialog", "包括声调(数字)"),
                 QCoreApplication::translate("MainDialog", "读音后带声调数字，如 zhong1")),
        addCheck(control::toneMarks, QCoreApplication::translate("MainDialog", "包括声调(注音)"),
                 QCoreApplication::translate("MainDialog", "在韵母上标出声调，如 zhōng")),
        addCheck(control::letterForms, u"a->ɑ g->ɡ v->ü"_s,
                 QCoreApplication::translate("MainDialog", "用 ɑ、ɡ、ü 代替 a、g、v")),
        addCheck(control::spaces, QCoreApplication::translate("MainDialog", "加上空格"),
                 QCoreApplication::translate("MainDialog", "音节之间加空格")),
        addCheck(control::hanziOnly, QCoreApplication::translate("MainDialog", "只是汉字的拼音"),
                 QCoreApplication::translate("MainDialog",
                                             "只输出汉字的读音，去掉字母、数字和标点（保留换行）")),
    };
    const QList<QWidget*> cases = {
        addRadio(control::capitalize, QCoreApplication::translate("MainDialog", "首字母大写"),
                 QCoreApplication::translate("MainDialog", "每个音节的首字母大写")),
        addRadio(control::lowerCase, QCoreApplication::translate("MainDialog", "全小写"),
                 QCoreApplication::translate("MainDialog", "全部小写")),
        addRadio(control::allCaps, QCoreApplication::translate("MainDialog", "全大写"),
                 QCoreApplication::translate("MainDialog", "全部大写")),
        addCheck(control::firstLetter, QCoreApplication::translate("MainDialog", "只是首字母"),
                 QCoreApplication::translate("MainDialog", "每个音节只取首字母")),
        addCheck(control::markPolyphones, QCoreApplication::translate("MainDialog", "编辑多音字"),
                 QCoreApplication::translate("MainDialog",
                                             "用颜色标出多音字（颜色可在右键菜单里设置）")),
    };
    const QList<QWidget*> layouts = {
        addRadio(control::layoutReadingOnly, QCoreApplication::translate("MainDialog", "只是拼音"),
                 QCoreApplication::translate("MainDialog", "只输出读音")),
        addRadio(control::layoutReadingAbove,
                 QCoreApplication::translate("MainDialog", "上拼音下汉字"),
                 QCoreApplication::translate("MainDialog", "读音一行在上，汉字一行在下，逐字对齐")),
        addRadio(control::layoutHanziAbove,
                 QCoreApplication::translate("MainDialog", "上汉字下拼音"),
                 QCoreApplication::translate("MainDialog", "汉字一行在上，读音一行在下，逐字对齐")),
        addRadio(control::layoutHanziLeft,
                 QCoreApplication::translate("MainDialog", "左汉字右拼音"),
                 QCoreApplication::translate("MainDialog", "汉字后面括号里注读音")),
        addRadio(control::layoutReadingLeft,
                 QCoreApplication::translate("MainDialog", "左拼音右汉字"),
                 QCoreApplication::translate("MainDialog", "读音后面括号里注汉字")),
    };
    panelColumns_.push_back({options, {forms, cases, layouts}});

    capitalisation_ = new QButtonGroup(this);
    for (int id : {control::capitalize, control::lowerCase, control::allCaps})
        capitalisation_->addButton(static_cast<QAbstractButton*>(control(id)), id);
    layouts_ = new QButtonGroup(this);
    for (int id = control::layoutReadingOnly; id <= control::layoutReadingLeft; ++id)
        layouts_->addButton(static_cast<QAbstractButton*>(control(id)), id);

    utilityGroup_ = new QGroupBox(QCoreApplication::translate("MainDialog", "其他实用功能"), this);
    controls_.add(control::utilityGroup, utilityGroup_);
    auto* utilities = new QGridLayout(utilityGroup_);
    utilities->setContentsMargins(8, 4, 8, 6);
    utilities->setHorizontalSpacing(14);
    utilities->setVerticalSpacing(2);
    const QList<QWidget*> left = {
        addCheck(
            control::screenCapture,
            QCoreApplication::translate("MainDialog", "屏幕抓词(移动鼠标到汉字上, 按下Ctrl键)"),
            QCoreApplication::translate("MainDialog",
                                        "在屏幕上任何地方显示鼠标下汉字的读音（需要屏幕取词库）")),
        addCheck(
            control::kana,
            QCoreApplication::translate("MainDialog", "日语注音(需安装MeCab日语词典)"),
            QCoreApplication::translate("MainDialog", "用 MeCab 及其 IPA 日语词典给汉字注假名")),
        addCheck(control::traditional, QCoreApplication::translate("MainDialog", "支持繁体字"),
                 QCoreApplication::translate("MainDialog", "先把繁体字转成简体字再注音")),
        addCheck(control::altNotation, QCoreApplication::translate("MainDialog", "输出澜星注式"),
                 QCoreApplication::translate("MainDialog", "用澜星注式注音")),
    };
    const QList<QWidget*> right = {
        addCheck(control::wubi, QCoreApplication::translate("MainDialog", "输出五笔编码86"),
                 QCoreApplication::translate("MainDialog",
                                             "输出五笔编码代替读音（右键菜单可切换86版/98版）")),
        addCheck(control::bopomofo, QCoreApplication::translate("MainDialog", "注音符号"),
                 QCoreApplication::translate("MainDialog", "用注音符号（ㄅㄆㄇㄈ）代替拼音字母")),
        addCheck(
            control::segmentation, QCoreApplication::translate("MainDialog", "支持分词"),
            QCoreApplication::translate("MainDialog", "先把句子分成词，同一个词的音节连在一起")),
        addCheck(control::clipboardWatch, QCoreApplication::translate("MainDialog", "检测剪贴板"),
                 QCoreApplication::translate(
                     "MainDialog",
                     "自动转换复制到剪贴板的文字；在别的程序里选中文字后按替换快捷键"
                     "（右键菜单可设置），选中的文字即换成转换结果")),
    };
    panelColumns_.push_back({utilities, {left, right}});
    packOptionPanel();

    // Features that come later, or need a service this system lacks.
    control(control::kana)->setEnabled(false);
    control(control::clipboardWatch)->setEnabled(false);
    control(control::screenCapture)->setEnabled(false);

    for (int id : {control::toneDigits, control::spaces, control::traditional, control::toneMarks,
                   control::letterForms, control::capitalize, control::allCaps, control::lowerCase,
                   control::layoutReadingOnly, control::layoutReadingAbove,
                   control::layoutHanziAbove, control::layoutHanziLeft, control::layoutReadingLeft,
                   control::firstLetter, control::markPolyphones, control::bopomofo}) {
        connect(static_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                &MainDialog::convertText);
    }
    auto clicked = [this](int id, void (MainDialog::*handler)()) {
        connect(static_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                handler);
    };
    clicked(control::hanziOnly, &MainDialog::onHanziOnlyClicked);
    clicked(control::altNotation, &MainDialog::onAltNotationClicked);
    clicked(control::wubi, &MainDialog::onWubiClicked);
    clicked(control::segmentation, &MainDialog::onSegmentationClicked);
    clicked(control::screenCapture, &MainDialog::onScreenCaptureClicked);
    clicked(control::clipboardWatch, &MainDialog::onClipboardWatchClicked);
}

void MainDialog::packOptionPanel() {
    // A hidden control still holds its cell of the grid: the shown ones of
    // each column go first, so that hiding leaves no hole in the panel.
    for (const PanelColumns& panel : panelColumns_) {
        for (int c = 0; c < panel.columns.size(); ++c) {
            int row = 0;
            for (bool shown : {true, false})
                for (QWidget* w : panel.columns[c])
                    if (w->isHidden() != shown) {
                        panel.grid->removeWidget(w);
                        panel.grid->addWidget(w, row++, c);
                    }
        }
    }
}

void MainDialog::buildContextMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(u"right_menu"_s);
    for (const MenuItem& item : kMenu) {
        if (item.id == 0) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QCoreApplication::translate("MainDialog", item.caption));
        action->setData(item.id);
        action->setEnabled(false);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        menuActions_[id] = action;
    }
}

void MainDialog::computeStartLayout() {
    for (QWidget* w : {static_cast<QWidget*>(optionGroup_), static_cast<QWidget*>(utilityGroup_)})
        w->ensurePolished();
    const QSize options = optionGroup_->sizeHint();
    const QSize utilities = utilityGroup_->sizeHint();

    buttonRowHeight_ = 0;
    int rowWidth = resultLabel_->sizeHint().width() + kButtonGap;
    for (QPushButton* b : {pasteButton_, copyButton_, convertButton_, aboutButton_}) {
        buttonRowHeight_ = std::max(buttonRowHeight_, b->sizeHint().height());
        rowWidth += b->sizeHint().width() + kButtonGap;
    }
    rowWidth += kToggleSize.width() + kButtonGap;

    const int panelWidth = kLeft + options.width() + kPanelGap + utilities.width() + kPanelGap;
    const int width = std::max({panelWidth, kLeft + rowWidth + kPanelGap, kMinimumStartWidth});
    // A larger font or longer captions make the panel higher, never cut.
    panelStrip_ =
        std::max(kPanelStrip, std::max(options.height(), utilities.height()) + 2 * kPanelGap);
    const int aboveBoxes = kTop + kBoxGap + kBoxGap + buttonRowHeight_ + panelStrip_;
    const int minimumHeight = aboveBoxes + kInputHeight + kMinimumResultHeight;
    int height = aboveBoxes + kInputHeight + kResultHeight;
    // The whole window, title bar included, on the screen: a low screen
    // takes its height from the result box.
    if (const QScreen* screen = this->screen()) {
        const int room = screen->availableGeometry().height() - kFrameAllowance;
        height = std::max(minimumHeight, std::min(height, room));
    }
    startSize_ = QSize(width, height);

    // The panel fills the strip below the button row; the second group
    // reaches the right margin.
    const int panelTop = height - panelStrip_ + kPanelGap;
    optionGroupStart_ = QPoint(kLeft, panelTop);
    utilityGroupStart_ = QPoint(kLeft + options.width() + kPanelGap, panelTop);
    optionGroupStartWidth_ = options.width();
    panelHeight_ = panelStrip_ - 2 * kPanelGap;

    setMinimumSize(width, minimumHeight);
    resize(startSize_);
    layoutControls();
    splitter_->setSizes({kInputHeight, height - aboveBoxes - kInputHeight});
}

void MainDialog::setTabOrder() {
    QList<QWidget*> order = {inputBox_,      resultBox_,   pasteButton_, copyButton_,
                             convertButton_, aboutButton_, panelToggle_};
    for (int id : {control::toneDigits,
                   control::toneMarks,
                   control::letterForms,
                   control::spaces,
                   control::hanziOnly,
                   control::capitalize,
                   control::lowerCase,
                   control::allCaps,
                   control::firstLetter,
                   control::markPolyphones,
                   control::layoutReadingOnly,
                   control::layoutReadingAbove,
                   control::layoutHanziAbove,
                   control::layoutHanziLeft,
                   control::layoutReadingLeft,
                   control::screenCapture,
                   control::kana,
                   control::traditional,
                   control::altNotation,
                   control::wubi,
                   control::bopomofo,
                   control::segmentation,
                   control::clipboardWatch})
        order.append(control(id));
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainDialog::layoutControls() {
    if (startSize_.isEmpty()) return;
    const int width = this->width();
    const int height = this->height();
    const int rowBottom = height - (panelCollapsed_ ? kCollapsedStrip : panelStrip_);
    const int rowTop = rowBottom - buttonRowHeight_;
    const int boxWidth = width - kSideMargins;
    const int resultBottom = rowTop - kBoxGap;

    splitter_->setGeometry(kLeft, kTop, boxWidth, std::max(resultBottom - kTop, 1));
    splitter_->setRange(kSplitterMinimum, splitter_->height() - BoxSplitter::kGap);
    panelToggle_->setGeometry(
        QRect(QPoint(kLeft + boxWidth - kToggleSize.width(), resultBottom + 2), kToggleSize));

    const QSize label = resultLabel_->sizeHint();
    resultLabel_->setGeometry(kLeft, rowTop + (buttonRowHeight_ - label.height()) / 2,
                              label.width(), label.height());
    int x = kLeft + boxWidth - kToggleSize.width() - kButtonGap;
    for (QPushButton* b : {aboutButton_, convertButton_, copyButton_, pasteButton_}) {
        const int w = b->sizeHint().width();
        x -= w;
        b->setGeometry(x, rowTop, w, buttonRowHeight_);
        x -= kButtonGap;
    }

    // The panel moves down by the height gained; the width gained is shared
    // by its two groups, the second still reaching the right margin.
    const int growth = height - startSize_.height();
    const int widthShare = std::max(0, width - startSize_.width()) / 2;
    optionGroup_->setVisible(!panelCollapsed_);
    utilityGroup_->setVisible(!panelCollapsed_);
    optionGroup_->setGeometry(QRect(optionGroupStart_ + QPoint(0, growth),
                                    QSize(optionGroupStartWidth_ + widthShare, panelHeight_)));
    const QPoint utilityTopLeft = utilityGroupStart_ + QPoint(widthShare, growth);
    utilityGroup_->setGeometry(QRect(
        utilityTopLeft, QSize(std::max(width - kPanelGap - utilityTopLeft.x(), 1), panelHeight_)));
}

void MainDialog::setPanelCollapsed(bool collapsed) {
    if (panelCollapsed_ == collapsed) return;
    panelCollapsed_ = collapsed;
    panelToggle_->setIcon(collapsed ? icons::expand() : icons::collapse());
    layoutControls();
}

void MainDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

void MainDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On a low screen the window manager may put the title bar above the top.
    keepFrameOnScreen(*this);
}

void MainDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Maximising or restoring brings the option panel back.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates sizing = Qt::WindowMaximized | Qt::WindowFullScreen;
    if ((change->oldState() & sizing) != (windowState() & sizing)) setPanelCollapsed(false);
}

// --- Commands ---------------------------------------------------------------

void MainDialog::setCommandHandler(int commandId, std::function<void()> handler) {
    if (handler)
        handlers_[commandId] = std::move(handler);
    else
        handlers_.erase(commandId);
    if (const auto action = menuActions_.find(commandId); action != menuActions_.end())
        action->second->setEnabled(hasCommandHandler(commandId));
    if (commandId == command::about) aboutButton_->setEnabled(hasCommandHandler(commandId));
}

bool MainDialog::hasCommandHandler(int commandId) const {
    return handlers_.count(commandId) != 0;
}

bool MainDialog::runCommand(int commandId) {
    const auto found = handlers_.find(commandId);
    if (found == handlers_.end()) return false;
    // A handler may replace itself while it runs.
    const std::function<void()> handler = found->second;
    handler();
    return true;
}

QMenu* MainDialog::contextMenu() {
    for (const auto& [id, action] : menuActions_)
        action->setEnabled(hasCommandHandler(id));
    return menu_;
}

QAction* MainDialog::menuAction(int commandId) const {
    const auto found = menuActions_.find(commandId);
    return found == menuActions_.end() ? nullptr : found->second;
}

void MainDialog::contextMenuEvent(QContextMenuEvent* event) {
    contextMenu()->popup(event->globalPos());
}

void MainDialog::clearBoxes() {
    stopConversion();
    inputBox_->clear();
    resultBox_->clear();
}

void MainDialog::reloadDictionaries() {
    loadDictionaries();
    convertText();
}

void MainDialog::loadDictionaries() {
    const LoadReport report = core_.loadDictionaries(*prompts_);
    // Without its tables the program shows its texts unconverted; started
    // in the wrong folder, the user learns where the tables were looked for.
    // A damaged file was shown by the load itself, naming it.
    QStringList missing;
    for (const TableProblem& problem : report.problems) {
        if (isDamaged(problem.what)) continue;
        QString line = QString::fromStdString((core_.dataFolder() / problem.file).string());
        if (problem.what == ScrambledRead::unreadable)
            line += u": "_s + QString::fromStdString(problem.error.message());
        missing.append(line);
    }
    if (missing.isEmpty()) return;
    const QString text =
        QCoreApplication::translate("MainDialog", "找不到数据文件:\n") + missing.join(u'\n');
    const QByteArray utf8 = text.toUtf8();
    const QByteArray caption = windowTitle().toUtf8();
    prompts_->showMessage(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
        std::string_view(caption.constData(), static_cast<std::size_t>(caption.size())));
}

void MainDialog::toggleWubiVersion() {
    const int version = core_.settings().wubiVer == 1 ? 2 : 1;
    writeWubiVersion(core_.settingsFile(), core_.settings(), version);
    updateWubiCaption();
    convertText();
}

void MainDialog::updateWubiCaption() {
    static_cast<QAbstractButton*>(control(control::wubi))
        ->setText(core_.settings().wubiVer == 1
                      ? QCoreApplication::translate("MainDialog", "输出五笔编码86")
                      : QCoreApplication::translate("MainDialog", "输出五笔编码98"));
}

// --- Settings shown in the window ---------------------------------------------

void MainDialog::applyColours() {
    const QColor back = qColour(core_.settings().bkColor);
    const QColor text = qColour(core_.settings().textColor);
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, blend(back, text));
    QApplication::setPalette(palette);
    if (capture_ && capture_->capturing())
        capture_->setColours(core_.settings().bkColor, core_.settings().textColor);
    update();
}

QFont MainDialog::displayFont(int pixels) {
    // The face the texts are made for, and what stands in for it here: a
    // face whose Latin letters are half as wide as its characters keeps the
    // columns of the stacked layouts aligned.
    static const bool substituted = [] {
        QFont::insertSubstitutions(
            u"宋体"_s, {u"Noto Sans Mono CJK SC"_s, u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s,
                        u"AR PL UMing CN"_s, u"WenQuanYi Zen Hei Mono"_s, u"SimSun"_s});
        return true;
    }();
    (void)substituted;
    QFont font(u"宋体"_s);
    font.setPixelSize(std::max(1, pixels));
    font.setWeight(QFont::Normal);
    return font;
}

void MainDialog::applyFontSize() {
    const QFont font = displayFont(core_.settings().fontSize);
    inputBox_->setFont(font);
    resultBox_->setFont(font);
    PolyphoneHighlighter& highlighter = resultBox_->highlighter();
    if (highlighter.keepsColumns()) highlighter.setKeptColumns(&font);
    if (capture_ && capture_->capturing()) capture_->setFontSize(core_.settings().fontSize);
}

void MainDialog::setSimulatedLineWrap(bool on) {
    core_.settings().lineWrapOn = on ? 1 : 0;
    convertText();
}

void MainDialog::setPrompts(Prompts* prompts) {
    prompts_ = prompts ? prompts : ownPrompts_.get();
}

// --- Texts ---------------------------------------------------------------------

QString MainDialog::inputText() const {
    return inputBox_->toPlainText();
}

void MainDialog::setInputText(const QString& text) {
    inputBox_->setPlainText(text);
}

QString MainDialog::resultText() const {
    return resultBox_->toPlainText();
}

void MainDialog::setResultText(const QString& text) {
    resultBox_->setPlainText(text);
}

void MainDialog::paste() {
    setInputText(QGuiApplication::clipboard()->text());
    convertText();
}

void MainDialog::copy() {
    QGuiApplication::clipboard()->setText(resultText());
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    event->ignore();
}

void MainDialog::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data) return;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        loadFile(url.toLocalFile());
        return;  // only the first file
    }
}

void MainDialog::loadFile(const QString& path) {
    sourcePath_ = path;
    const QByteArray name = QFile::encodeName(path);
    std::optional<std::string> bytes =
        readFileBytes(std::filesystem::path(std::string(name.constData(), name.size())));
    std::string text = bytes ? std::move(*bytes) : std::string();
    // A file is text up to its first NUL character. UTF-16 has NUL bytes
    // in most characters (中 is 2D 4E, 😀 3D D8 00 DE): it becomes UTF-8
    // before the cut.
    const SourceEncoding read = chooseEncoding(text, InputEncoding::detect, true).encoding;
    const bool utf16 = read == SourceEncoding::utf16le || read == SourceEncoding::utf16be;
    if (utf16) text = decodeToUtf8(text);
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    const GbkText gbk = decodeInput(text, utf16 ? InputEncoding::utf8 : InputEncoding::detect);
    setInputText(boxTextFromEngine(gbk.bytes, gbk.placeholders));
    convertText();
}

// --- Check boxes with handlers of their own -------------------------------------

void MainDialog::onHanziOnlyClicked() {
    if (!core_.settings().kanaMode) {
        control(control::layoutHanziLeft)->setVisible(true);
        control(control::layoutReadingLeft)->setVisible(true);
        static_cast<QAbstractButton*>(control(control::layoutHanziLeft))
            ->setText(QCoreApplication::translate("MainDialog", "左汉字右拼音"));
        static_cast<QAbstractButton*>(control(control::layoutReadingLeft))
            ->setText(QCoreApplication::translate("MainDialog", "左拼音右汉字"));
    }
    convertText();
}

void MainDialog::onAltNotationClicked() {
    core_.modes.altNotation =
        static_cast<QAbstractButton*>(control(control::altNotation))->isChecked();
    convertText();
}

void MainDialog::onWubiClicked() {
    core_.modes.wubiCodes = static_cast<QAbstractButton*>(control(control::wubi))->isChecked();
    convertText();
}

void MainDialog::onSegmentationClicked() {
    const bool on = static_cast<QAbstractButton*>(control(control::segmentation))->isChecked();
    if (!on && !core_.preSegmentationText().empty() &&
        prompts_->askYesNo(QCoreApplication::translate("MainDialog", "是否恢复上一分词前的内容?"),
                           windowTitle()))
        setInputText(boxTextFromEngine(core_.preSegmentationText(), segmentationPlaceholders_));
    convertText();
}

// --- Screen capture ----------------------------------------------------------------

void MainDialog::setCaptureService(CaptureService* service) {
    stopCapture();
    capture_ = service;
    auto* box = static_cast<QAbstractButton*>(control(control::screenCapture));
    box->setChecked(false);
    box->setEnabled(service != nullptr);
}

void MainDialog::onScreenCaptureClicked() {
    if (!capture_) return;
    if (static_cast<QAbstractButton*>(control(control::screenCapture))->isChecked()) {
        const AppSettings& s = core_.settings();
        capture_->startCapture(CaptureLook{s.bkColor, s.textColor, s.fontSize});
    } else {
        stopCapture();
    }
}

void MainDialog::stopCapture() {
    if (capture_) capture_->stopCapture();
}

long MainDialog::onCaptureWord(std::string_view word, std::span<char> reading) {
    const std::uint32_t flags = core_.lastFlags();
    std::string before;
    const bool segmenting = (flags & flag::segmentation) != 0;
    std::string result = ConverterCore::convertWith(core_.job(), std::string(word), flags,
                                                    segmenting ? &before : nullptr);
    if (segmenting) core_.setPreSegmentationText(std::move(before));
    while (!result.empty() && static_cast<unsigned char>(result.back()) <= ' ')
        result.pop_back();
    copyToReadingBuffer(result, reading);
    return 0;
}

// --- Closing -------------------------------------------------------------------------

void MainDialog::saveOptions() {
    writeType(core_.settingsFile(), core_.settings(), static_cast<int>(core_.lastFlags()));
}

void MainDialog::keepInput() {
    if (keptInputFile_.empty()) return;
    const QByteArray text = inputText().toUtf8();
    // Closing has no one left to tell: a text that cannot be written is
    // lost as it was before, and the older kept text stays whole.
    replaceFileAtomically(
        keptInputFile_, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

bool MainDialog::restoreKeptInput() {
    if (keptInputFile_.empty()) return false;
    const std::optional<std::string> bytes = readFileBytes(keptInputFile_);
    if (!bytes) return false;
    setInputText(QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())));
    return true;
}

void MainDialog::done(int result) {
    if (!closing_) {
        closing_ = true;
        runner_.reset();
        backlog_.clear();
        stopCapture();
        stopClipboardWatch();
        if (initialised_) {
            saveOptions();
            keepInput();
        }
    }
    QDialog::done(result);
}

}  // namespace orv
