#include "widgets/text_boxes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/polyphone_highlighter.h"

namespace orv {

namespace {

bool carriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls)
        if (url.isLocalFile()) return true;
    return false;
}

bool isClearKey(const QKeyEvent* key) {
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E);
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTabChangesFocus(true);
}

bool TextBox::event(QEvent* event) {
    // The editor claims Ctrl+E (end of line on X11); the dialog's clear
    // command is meant to work from anywhere.
    if (event->type() == QEvent::ShortcutOverride && isClearKey(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TextBox::wheelEvent(QWheelEvent* event) {
    // One line per turn on top of the usual step; the small steps of a
    // touchpad (less than a tenth of a turn) add nothing.
    const int lines = event->angleDelta().y() * 10 / 120;
    QScrollBar* bar = verticalScrollBar();
    if (lines > 0)
        bar->setValue(bar->value() - 1);
    else if (lines < 0)
        bar->setValue(bar->value() + 1);
    QPlainTextEdit::wheelEvent(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();  // the dialog loads files
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void TextBox::dropEvent(QDropEvent* event) {
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

InputBox::InputBox(QWidget* parent) : TextBox(parent) {
    setTabChangesFocus(true);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    TextBox::keyPressEvent(event);
    if (isReturn && plain && !isReadOnly()) Q_EMIT returnPressed();
}

ResultBox::ResultBox(QWidget* parent)
    : TextBox(parent), highlighter_(new PolyphoneHighlighter(document())) {
    setMouseTracking(true);
}

void ResultBox::colourVisibleBlocks() {
    if (!highlighter_->active()) return;
    QTextBlock first = firstVisibleBlock();
    if (!first.isValid()) return;
    const QPointF offset = contentOffset();
    const qreal bottom = viewport()->height();
    QTextBlock last = first;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!block.isVisible()) continue;
        last = block;
        if (blockBoundingGeometry(block).translated(offset).bottom() >= bottom) break;
    }
    highlighter_->colourBlocks(first, last);
}

void ResultBox::paintEvent(QPaintEvent* event) {
    colourVisibleBlocks();
    TextBox::paintEvent(event);
}

void ResultBox::mouseMoveEvent(QMouseEvent* event) {
    TextBox::mouseMoveEvent(event);
    // The buttons the move itself reports: a press whose release went
    // elsewhere (the context menu takes the right button's) holds nothing.
    if (event->buttons() != Qt::NoButton || !highlighter_->enabled()) return;
    const int position = characterIndexAt(event->position().toPoint());
    if (position < 0) return;
    const QChar character = document()->characterAt(position);
    if (!highlighter_->colours(character)) return;
    Q_EMIT polyphoneHovered(position, character, event->globalPosition().toPoint());
}

int ResultBox::characterIndexAt(const QPoint& point) const {
    // cursorForPosition() gives the gap nearest to the point, which is the
    // one after a character when the point is over its right half, and the
    // end of the nearest line when the point is beside or below all text;
    // only the block is taken from it, the character is found in its lines.
    const QTextBlock block = cursorForPosition(point).block();
    if (!block.isValid() || !block.isVisible() || !block.layout()) return -1;
    const QTextLayout* layout = block.layout();
    const QPointF local = QPointF(point) -
                          blockBoundingGeometry(block).translated(contentOffset()).topLeft() -
                          layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
        const int at = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        if (at < line.textStart() || at >= line.textStart() + line.textLength()) return -1;
        const qreal left = line.cursorToX(at);
        const qreal right = line.cursorToX(at + 1);
        if (local.x() < std::min(left, right) || local.x() >= std::max(left, right)) return -1;
        return block.position() + at;
    }
    return -1;
}

}  // namespace orv
