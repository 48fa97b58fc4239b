#include "dialogs/phrase_add_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/converter_core.h"
#include "dialogs/small_dialogs.h"
#include "widgets/int_field.h"
#include "widgets/prompts.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCharacter = 1096;
constexpr int kReading = 1097;
constexpr int kPhrases = 1098;
constexpr int kStatus = 1042;
constexpr int kAdd = 1099;

// Enough for what anyone types in the two one-line fields; the core cuts the
// character field to one character.
constexpr std::size_t kFieldBytes = 64;

QString firstCharacter(const QString& text) {
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

// A character that has a place in the phrase map: a Chinese character that
// GBK holds (the map is written to a GBK file).
bool isGbkHanzi(const QString& character) {
    return character.size() == 1 && character[0].script() == QChar::Script_Han &&
           fitsGbk(character);
}

}  // namespace

PhraseAddDialog::PhraseAddDialog(ConverterCore& core, Prompts& prompts, QWidget* parent)
    : QDialog(parent), core_(core), prompts_(prompts) {
    setWindowTitle(QCoreApplication::translate("PhraseAddDialog", "加入多音字词组"));

    character_ = new QLineEdit(this);
    character_->setValidator(new GbkTextValidator(kFieldBytes, character_));
    reading_ = new QLineEdit(this);
    reading_->setValidator(new GbkTextValidator(kFieldBytes, reading_));
    phrases_ = new QPlainTextEdit(this);
    phrases_->setTabChangesFocus(true);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    controls_.add(kCharacter, character_);
    controls_.add(kReading, reading_);
    controls_.add(kPhrases, phrases_);
    controls_.add(kStatus, status_);

    auto* fields = new QGridLayout;
    auto* characterLabel =
        new QLabel(QCoreApplication::translate("PhraseAddDialog", "汉字:"), this);
    characterLabel->setBuddy(character_);
    fields->addWidget(characterLabel, 0, 0);
    fields->addWidget(character_, 0, 1);
    fields->addWidget(new QLabel(QCoreApplication::translate("PhraseAddDialog", "例如: 会"), this),
                      0, 2);
    auto* readingLabel = new QLabel(QCoreApplication::translate("PhraseAddDialog", "拼音:"), this);
    readingLabel->setBuddy(reading_);
    fields->addWidget(readingLabel, 1, 0);
    fields->addWidget(reading_, 1, 1);
    fields->addWidget(
        new QLabel(QCoreApplication::translate("PhraseAddDialog", "例如: kuai4或者kuài"), this), 1,
        2);
    auto* phrasesLabel =
        new QLabel(QCoreApplication::translate(
                       "PhraseAddDialog", "词组:     (如有多个词组,用空格隔开) 例如: 会计 财会"),
                   this);
    phrasesLabel->setBuddy(phrases_);

    auto* add = new QPushButton(QCoreApplication::translate("PhraseAddDialog", "添加"), this);
    add->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    auto* cancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Cancel"_s, this);
    // Return adds what was typed: leaving the dialog is a click of its own,
    // so nothing typed is lost by a Return meant for 添加.
    add->setDefault(true);
    add->setAutoDefault(true);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    controls_.add(kAdd, add);
    controls_.add(1, ok);
    controls_.add(2, cancel);
    connect(add, &QPushButton::clicked, this, &PhraseAddDialog::addPhrases);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(phrasesLabel);
    layout->addWidget(phrases_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(460, 320);
    character_->setFocus();
}

QWidget* PhraseAddDialog::control(int id) const {
    return controls_.find(id);
}

void PhraseAddDialog::addPhrases() {
    status_->clear();
    const QString character = character_->text().trimmed();
    // Only a Chinese character can have phrases; the field is cut to its
    // first character (never half of one) before the core sees it.
    if (!character.isEmpty()) {
        const QString first = firstCharacter(character);
        if (!isGbkHanzi(first)) {
            status_->setText(QCoreApplication::translate("PhraseAddDialog", "请输入汉字!"));
            return;
        }
        if (first != character) character_->setText(first);
    }
    // Phrases end up in a GBK file; a character that GBK cannot hold would be
    // saved as something else.
    if (!fitsGbk(phrases_->toPlainText())) {
        status_->setText(QCoreApplication::translate("PhraseAddDialog", "词组里有不能保存的字符!"));
        return;
    }
    const PhraseAddition addition = core_.addPhrases(
        toGbk(character_->text()), toGbk(reading_->text()), toGbk(phrases_->toPlainText()));
    status_->setText(fromGbk(addition.status));
    if (addition.characterCut) character_->setText(fromGbk(addition.character));
    const QByteArray caption = windowTitle().toUtf8();
    for (const std::string& message : addition.messages) {
        const QByteArray text = fromGbk(message).toUtf8();
        prompts_.showMessage(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
            std::string_view(caption.constData(), static_cast<std::size_t>(caption.size())));
    }
    if (addition.clearPhrases) phrases_->clear();
}

}  // namespace orv
