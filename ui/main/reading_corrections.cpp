#include "main/reading_corrections.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "core/converter_core.h"
#include "dialogs/phrase_add_dialog.h"
#include "dialogs/reading_edit_dialog.h"
#include "dialogs/small_dialogs.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/gbk.h"
#include "widgets/box_text.h"
#include "widgets/polyphone_tip.h"
#include "widgets/prompts.h"
#include "widgets/settings_colour.h"
#include "widgets/text_boxes.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// The reading editor starts from the character's reading with a tone
// number, alone (characters only).
constexpr std::uint32_t kStartReadingFlags = flag::toneDigits | flag::hanziOnly;

// The character of `text` at `index`: one unit, or two for a surrogate pair.
QString characterAt(const QString& text, int index) {
    if (index < 0 || index >= text.size()) return {};
    if (text[index].isHighSurrogate() && index + 1 < text.size() &&
        text[index + 1].isLowSurrogate())
        return text.mid(index, 2);
    return text.mid(index, 1);
}

// A character whose reading can be edited: a Chinese character that GBK
// holds. Pinyin letters, 注音符号 and full-width punctuation are not.
bool isEditableCharacter(const QString& character) {
    return character.size() == 1 && character[0].script() == QChar::Script_Han &&
           fitsGbk(character);
}

std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The result box's lines around one line: the one before, the line itself,
// and the one after. Every layout finds the reading of a character there.
struct Excerpt {
    int start = 0;  // box index of its first character
    QString text;   // the lines, joined by "\n"
};

Excerpt excerptAround(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    Excerpt excerpt;
    if (!block.isValid()) return excerpt;
    const QTextBlock first = block.previous().isValid() ? block.previous() : block;
    const QTextBlock last = block.next().isValid() ? block.next() : block;
    excerpt.start = first.position();
    for (QTextBlock b = first;; b = b.next()) {
        excerpt.text += b.text();
        if (b == last) break;
        excerpt.text += u'\n';
    }
    return excerpt;
}

// Replaces [start, start + before.size()) of the document, which holds
// `before`, by `after`, touching only the stretch that differs.
void replaceChanged(QTextDocument& document, int start, const QString& before,
                    const QString& after) {
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (prefix == before.size() && prefix == after.size()) return;
    QTextCursor cursor(&document);
    cursor.setPosition(start + static_cast<int>(prefix));
    cursor.setPosition(start + static_cast<int>(before.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(prefix, after.size() - prefix - suffix));
}

}  // namespace

std::size_t engineOffsetOf(const QString& text, int index) {
    // The placeholders are handed out in the order the characters come, so
    // the text up to the index turns into exactly the bytes it has in the
    // whole text.
    return engineTextFromBox(text.left(std::max(index, 0))).bytes.size();
}

int boxIndexOf(std::string_view gbk, std::size_t offset, const Placeholders& placeholders) {
    return static_cast<int>(
        boxTextFromEngine(gbk.substr(0, std::min(offset, gbk.size())), placeholders).size());
}

ReadingCorrections::ReadingCorrections(MainDialog& dialog, ConverterCore& core)
    : QObject(&dialog), dialog_(dialog), core_(core) {
    setObjectName(u"ReadingCorrections"_s);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, [this] {
        // The user is reading the tip or about to click a reading: it goes
        // once the pointer leaves it.
        if (tip_ && tip_->pointerInside()) return;
        hideTip();
    });
}

void ReadingCorrections::hideTip() {
    hideTimer_.stop();
    if (tip_) tip_->hide();
}

void ReadingCorrections::tell(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const QByteArray caption = dialog_.windowTitle().toUtf8();
    dialog_.prompts().showMessage(view(utf8), view(caption));
}

void ReadingCorrections::hover(int position, const QString& character, const QPoint& globalMouse) {
    tipCharIndex_ = position;
    const AppSettings& settings = core_.settings();
    if (settings.kanaMode) return;
    if (!tip_) {
        tip_ = new PolyphoneTip(&dialog_);
        connect(tip_, &PolyphoneTip::readingChosen, this, &ReadingCorrections::putReading);
        connect(tip_, &PolyphoneTip::listCopied, this, [this] {
            tell(QCoreApplication::translate("ReadingCorrections", "多音字已经复制到剪切板!"));
        });
        connect(tip_, &PolyphoneTip::pointerLeft, this, [this] {
            if (tip_ && tip_->isVisible() && !hideTimer_.isActive())
                hideTimer_.start(std::max(0, core_.settings().douyinTimer));
        });
    }
    hideTimer_.stop();
    const QString trimmed = character.trimmed();
    if (trimmed.isEmpty()) {
        tip_->hide();
        return;
    }
    // Wubi codes are no readings: a reading picked here has no place in them.
    if (core_.modes.wubiCodes) return;
    const std::string gbk = toGbk(trimmed);
    std::string lines;
    const DictionarySnapshot dictionary = core_.dictionary();
    if (!buildTipText(gbk, *dictionary, core_.lastFlags(), core_.modes.altNotation, lines)) return;
    tipCharacter_ = trimmed;
    tip_->setLook(settings.fontSize, toQColor(settings.bkColor), toQColor(settings.textColor),
                  fromGbk(settings.duoYinFirstLineTip));
    tip_->setTip(gbk + lines, globalMouse);
    tip_->show();
    tip_->raise();
    hideTimer_.start(std::max(0, settings.douyinTimer));
}

void ReadingCorrections::putReading(const QString& reading) {
    if (core_.settings().kanaMode) return;
    hideTimer_.stop();
    const QString trimmed = reading.trimmed();
    if (trimmed.isEmpty()) return;

    QTextDocument& document = *dialog_.resultBox()->document();
    const Excerpt excerpt = excerptAround(document, tipCharIndex_);
    // The box no longer holds the character the reading is for (converted
    // anew or edited meanwhile): the reading has nothing to go on. Only the
    // options of the result are reported.
    if (tipCharacter_.isEmpty() || tipCharIndex_ < excerpt.start ||
        characterAt(excerpt.text, tipCharIndex_ - excerpt.start) != tipCharacter_) {
        std::string nothing;
        const std::string_view message = replacementMessage(
            replaceReading(nothing, 0, {}, toGbk(trimmed), core_.lastFlags(), {}).outcome);
        if (!message.empty()) tell(fromGbk(message));
        return;
    }

    GbkText text = engineTextFromBox(excerpt.text);
    const std::size_t at = engineOffsetOf(excerpt.text, tipCharIndex_ - excerpt.start);
    const ReadingReplacement outcome =
        core_.replaceReading(text.bytes, at, toGbk(tipCharacter_), toGbk(trimmed));
    const std::string_view message = replacementMessage(outcome.outcome);
    if (!message.empty()) tell(fromGbk(message));
    if (outcome.outcome != ReadingReplacement::Outcome::replaced) return;

    const QString replaced = boxTextFromEngine(text.bytes, text.placeholders);
    replaceChanged(document, excerpt.start, excerpt.text, replaced);
    QTextCursor caret(&document);
    caret.setPosition(
        std::min(excerpt.start + boxIndexOf(text.bytes, outcome.caret, text.placeholders),
                 document.characterCount() - 1));
    dialog_.resultBox()->setTextCursor(caret);
}

void ReadingCorrections::editReading() {
    ResultBox& box = *dialog_.resultBox();
    const QTextCursor cursor = box.textCursor();
    const QString character = characterAt(box.document()->toPlainText(), cursor.position());
    if (cursor.hasSelection() || !isEditableCharacter(character)) {
        tell(QCoreApplication::translate("ReadingCorrections", "请选择汉字!"));
        return;
    }
    tipCharIndex_ = cursor.position();
    if (core_.modes.wubiCodes) {
        tell(QCoreApplication::translate("ReadingCorrections", "五笔编码,不能编辑当前汉字拼音!"));
        return;
    }
    if (core_.settings().kanaMode) {
        tell(QCoreApplication::translate("ReadingCorrections", "日语注音,不能编辑当前汉字拼音!"));
        return;
    }
    // A traditional character is read through its simplified form, as the
    // result read it.
    const std::uint32_t flags = kStartReadingFlags | (core_.lastFlags() & flag::traditional);
    const std::string start(
        gbk::trim(ConverterCore::convertWith(core_.job(), toGbk(character), flags)));
    ReadingEditDialog editor(character, fromGbk(start), core_.settings().fontSize, &dialog_);
    if (editor.exec() != QDialog::Accepted) return;
    const std::string formatted =
        formatSyllable(toGbk(editor.reading()), core_.lastFlags(), core_.dictionary()->bopomofo,
                       core_.modes.altNotation);
    tipCharacter_ = character;
    putReading(fromGbk(formatted));
}

void ReadingCorrections::addPhrases() {
    PhraseAddDialog phrases(core_, dialog_.prompts(), &dialog_);
    if (phrases.exec() != QDialog::Accepted) return;
    if (!core_.savePhrases()) {
        tell(QCoreApplication::translate("ReadingCorrections", "无法写入 %1, 词组没有保存!")
                 .arg(QString::fromStdString(core_.phraseFile().string())));
    }
}

ReadingCorrections* installReadingCorrections(MainDialog& dialog, ConverterCore& core) {
    auto* corrections = new ReadingCorrections(dialog, core);
    dialog.setCommandHandler(command::editReading, [corrections] { corrections->editReading(); });
    dialog.setCommandHandler(command::addPhrases, [corrections] { corrections->addPhrases(); });
    QObject::connect(&dialog, &MainDialog::polyphoneHovered, corrections,
                     [corrections](int position, QChar character, QPoint globalMouse) {
                         corrections->hover(position, QString(character), globalMouse);
                     });
    // The tip goes when the context menu opens, when a new result comes and
    // when the window closes.
    QObject::connect(dialog.contextMenu(), &QMenu::aboutToShow, corrections,
                     &ReadingCorrections::hideTip);
    QObject::connect(&dialog, &MainDialog::conversionFinished, corrections,
                     &ReadingCorrections::hideTip);
    QObject::connect(&dialog, &QDialog::finished, corrections, &ReadingCorrections::hideTip);
    return corrections;
}

}  // namespace orv
