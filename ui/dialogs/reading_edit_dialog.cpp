#include "dialogs/reading_edit_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "main/main_dialog.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCharacterBox = 1056;
constexpr int kInitialBox = 1057;
constexpr int kFinalBox = 1060;
constexpr int kToneBox = 1061;
constexpr int kInitialList = 1066;
constexpr int kFinalList = 1064;
constexpr int kToneList = 1063;
constexpr int kGroup = 1065;

constexpr QStringView kInitialLetters = u"bpmfdtnlgkhjqxzcsryw";
constexpr const char16_t* kFinals[] = {
    u"iang", u"uang", u"ang", u"ing", u"ueng", u"eng", u"iong", u"ong", u"ian", u"uan",
    u"en",   u"in",   u"uen", u"un",  u"iao",  u"iou", u"uai",  u"uei", u"an",  u"ai",
    u"ei",   u"ao",   u"ou",  u"ia",  u"ie",   u"iu",  u"iv",   u"ua",  u"uo",  u"ue",
    u"er",   u"a",    u"e",   u"i",   u"o",    u"u",   u"v",
};
constexpr int kListHeight = 200;
constexpr int kToneRowHeight = 18;
constexpr int kBoxWidth = 90;

QListWidget* makeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setViewMode(QListView::ListMode);
    list->hide();
    return list;
}

// Entries side by side in columns, as many as the list's width holds. Each
// column is as wide as its widest entry: sizes taken from one entry ("a",
// the first of the finals) would leave the longer ones blank.
void flowInColumns(QListWidget* list) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(false);
}

}  // namespace

ReadingParts splitReading(const QString& reading) {
    ReadingParts parts;
    const QString text = reading.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'1' && c <= u'6') {
            parts.tone = c;
            break;
        }
        if (i == 0 && kInitialLetters.contains(c))
            parts.initial = c;
        else if (i == 1 && c == u'h' &&
                 (parts.initial == u"z"_s || parts.initial == u"c"_s || parts.initial == u"s"_s))
            parts.initial += c;
        else
            parts.finalPart += c;
    }
    return parts;
}

ReadingEditDialog::ReadingEditDialog(const QString& character, const QString& startReading,
                                     int fontSize, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("ReadingEditDialog", "编辑当前汉字拼音"));
    const QFont font = MainDialog::displayFont(fontSize);

    auto* characterBox = new QLabel(character, this);
    characterBox->setFont(font);
    characterBox->setFrameShape(QFrame::StyledPanel);
    characterBox->setFrameShadow(QFrame::Sunken);
    characterBox->setAlignment(Qt::AlignCenter);
    characterBox->setMinimumWidth(fontSize * 2 + 12);
    characterBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = characterBox->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    characterBox->setPalette(red);
    controls_.add(kCharacterBox, characterBox);

    auto* top = new QHBoxLayout;
    top->addWidget(
        new QLabel(QCoreApplication::translate("ReadingEditDialog", "要改读音的汉字:"), this));
    top->addWidget(characterBox);
    top->addStretch(1);

    auto* group =
        new QGroupBox(QCoreApplication::translate("ReadingEditDialog",
                                                  "鼠标移动到下三框上面可以编辑声母,韵母及声调"),
                      this);
    controls_.add(kGroup, group);
    auto* grid = new QGridLayout(group);
    auto box = [&](int id) {
        auto* label = new QLabel(group);
        label->setFont(font);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumSize(kBoxWidth, fontSize + 10);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setAutoFillBackground(true);
        label->installEventFilter(this);
        controls_.add(id, label);
        return label;
    };
    const QString captions[] = {QCoreApplication::translate("ReadingEditDialog", "声母"),
                                QCoreApplication::translate("ReadingEditDialog", "韵母"),
                                QCoreApplication::translate("ReadingEditDialog", "声调")};
    initialBox_ = box(kInitialBox);
    finalBox_ = box(kFinalBox);
    toneBox_ = box(kToneBox);
    QLabel* boxes[] = {initialBox_, finalBox_, toneBox_};
    for (int column = 0; column < 3; ++column) {
        auto* caption = new QLabel(captions[column], group);
        caption->setBuddy(boxes[column]);
        grid->addWidget(caption, 0, column, Qt::AlignHCenter);
        grid->addWidget(boxes[column], 1, column);
    }
    // The lists open over this room under the boxes.
    grid->setRowMinimumHeight(2, kListHeight + 8);
    grid->setRowStretch(2, 1);

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QCoreApplication::translate("ReadingEditDialog", "确定"), this);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QCoreApplication::translate("ReadingEditDialog", "退出"), this);
    ok->setDefault(true);
    controls_.add(1, ok);
    controls_.add(2, cancel);
    connect(ok, &QPushButton::clicked, this, &ReadingEditDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &ReadingEditDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    setMinimumWidth(3 * kBoxWidth + 120);

    // The lists float over the group, one at a time.
    initials_ = makeList(this);
    flowInColumns(initials_);
    for (const QChar c : kInitialLetters)
        initials_->addItem(QString(c));
    for (const QString& two : {u"zh"_s, u"ch"_s, u"sh"_s})
        initials_->insertItem(20, two);  // each in front of the one before: sh ch zh
    controls_.add(kInitialList, initials_);

    finals_ = makeList(this);
    flowInColumns(finals_);
    for (const char16_t* entry : kFinals)
        finals_->addItem(QString::fromUtf16(entry));
    finals_->sortItems(Qt::AscendingOrder);
    controls_.add(kFinalList, finals_);

    tones_ = makeList(this);
    for (const QChar c : u"12345"_s)
        tones_->addItem(QString(c));
    controls_.add(kToneList, tones_);

    connect(initials_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(kInitialBox, item->text()); });
    connect(initials_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(kInitialBox, item->text()); });
    connect(finals_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(kFinalBox, item->text()); });
    connect(finals_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(kFinalBox, item->text()); });
    // A tone is taken as soon as it is picked: by a click, or by Return on
    // the keyboard (arrow keys only move through the list).
    connect(tones_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(kToneBox, item->text()); });
    connect(tones_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(kToneBox, item->text()); });

    const ReadingParts parts = splitReading(startReading);
    initialBox_->setText(parts.initial);
    finalBox_->setText(parts.finalPart);
    toneBox_->setText(parts.tone);
    ok->setFocus();
}

QWidget* ReadingEditDialog::control(int id) const {
    return controls_.find(id);
}

bool ReadingEditDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto* box = qobject_cast<QLabel*>(watched);
    if (box && (box == initialBox_ || box == finalBox_ || box == toneBox_)) {
        const int id = box == initialBox_ ? kInitialBox : box == finalBox_ ? kFinalBox : kToneBox;
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::MouseButtonPress:
                showListFor(id);
                break;
            case QEvent::KeyPress: {
                // From the keyboard: Down goes into the open list.
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Down || key == Qt::Key_Space) {
                    QListWidget* list = id == kInitialBox ? initials_
                                        : id == kFinalBox ? finals_
                                                          : tones_;
                    showListFor(id);
                    list->setFocus();
                    if (list->currentRow() < 0)
                        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReadingEditDialog::showListFor(int boxId) {
    QListWidget* lists[] = {initials_, finals_, tones_};
    QListWidget* shown = boxId == kInitialBox ? initials_ : boxId == kFinalBox ? finals_ : tones_;
    for (QListWidget* list : lists)
        if (list != shown) list->hide();

    auto inDialog = [this](QWidget* w) { return QRect(w->mapTo(this, QPoint(0, 0)), w->size()); };
    const QRect initial = inDialog(initialBox_);
    const QRect tone = inDialog(toneBox_);
    const QRect group = inDialog(control(kGroup));
    const int top = initial.bottom() + 2;
    QRect place;
    if (boxId == kInitialBox) {
        place = QRect(initial.left(), top, tone.right() - initial.left() + 1, kListHeight);
    } else if (boxId == kFinalBox) {
        place = QRect(group.left(), top, group.width(), kListHeight);
    } else {
        // Rows as high as the font needs, never less than the usual 18
        // pixels; a list that does not fit below the box scrolls.
        const int row = std::max(kToneRowHeight, tones_->sizeHintForRow(0));
        const int room = std::max(height() - tone.bottom() - 4, row + 2 * tones_->frameWidth());
        place = QRect(tone.left(), tone.bottom() + 2, tone.width(),
                      std::min(row * tones_->count() + 2 * tones_->frameWidth(), room));
    }
    shown->setGeometry(place);
    shown->show();
    shown->raise();
}

void ReadingEditDialog::choose(int boxId, const QString& text) {
    QLabel* box = boxId == kInitialBox ? initialBox_ : boxId == kFinalBox ? finalBox_ : toneBox_;
    box->setText(text);
    for (QListWidget* list : {initials_, finals_, tones_})
        list->hide();
    box->setFocus();
}

void ReadingEditDialog::accept() {
    reading_ = initialBox_->text() + finalBox_->text() + toneBox_->text();
    QDialog::accept();
}

}  // namespace orv
