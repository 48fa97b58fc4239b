#include "widgets/polyphone_tip.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "main/main_dialog.h"
#include "reading/syllable.h"
#include "text/gbk.h"
#include "widgets/box_text.h"

namespace orv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The tip lets a little of what lies under it show through (89 %).
constexpr qreal kOpacity = 226.0 / 255.0;
// A reading is handed on in a buffer of this many bytes.
constexpr std::size_t kReadingBytes = 32;
// A right click keeps this many bytes of a line, up to the next space.
constexpr std::size_t kCopiedLineBytes = 20;
constexpr int kTextLeft = 2 + PolyphoneTip::kFrame / 2;

QString fromEngine(std::string_view gbk) {
    return boxTextFromEngine(gbk);
}

// At most `limit` bytes of `text`, never half a character.
std::string_view cutAtCharacter(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size() && end + gbk::charLength(text, end) <= limit)
        end += gbk::charLength(text, end);
    return text.substr(0, end);
}

template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == npos) lf = text.size();
        visit(text.substr(start, lf - start));
        start = lf + 1;
    }
}

}  // namespace

bool buildTipText(std::string_view character, const CharDictionary& dictionary, std::uint32_t flags,
                  bool altNotation, std::string& lines) {
    lines.clear();
    auto add = [&lines](std::string_view line) {
        if (!lines.empty()) lines += '\n';
        lines += line;
    };
    if (character.size() != 2) return false;
    if (altNotation) {
        const std::string_view table = dictionary.altCharReadings;
        for (std::size_t at = gbk::find(table, character); at != npos;) {
            const std::size_t lf = table.find('\n', at + 2);
            if (lf == npos) break;
            const std::string_view reading = gbk::trim(table.substr(at + 2, lf - at - 2));
            // A line gives the reading of the character it begins with; the
            // character met further on in a line is not read there.
            const bool startsLine = at == 0 || table[at - 1] == '\n';
            if (startsLine && !reading.empty()) {
                std::string line =
                    formatSyllable(reading, flags, dictionary.bopomofo, /*altNotation=*/true);
                line += ' ';
                line += character;
                add(line);
            }
            at = gbk::find(table, character, lf + 1);
        }
        return !lines.empty();
    }
    const auto entry = dictionary.polyphonePhrases.find(std::string(character));
    if (entry == dictionary.polyphonePhrases.end()) return false;
    forEachLine(gbk::trim(entry->second), [&](std::string_view record) {
        record = gbk::trim(record);
        if (record.empty()) return;
        const std::size_t space = record.find(' ');
        const std::string_view reading = gbk::trim(record.substr(0, space));
        std::string line = formatSyllable(reading, flags, dictionary.bopomofo, false);
        if (space != npos) line += record.substr(space);
        add(line);
    });
    return !lines.empty();
}

std::string tipListForClipboard(std::string_view tipText) {
    std::string list;
    if (tipText.size() <= 2) return list;
    forEachLine(tipText.substr(2), [&list](std::string_view line) {
        line = gbk::trim(line);
        // A space never is the second byte of a character: the cut falls
        // between characters wherever the search starts.
        if (line.size() > kCopiedLineBytes) {
            const std::size_t space = line.find(' ', kCopiedLineBytes);
            if (space != npos) line = line.substr(0, space);
        }
        list += line;
        list += "\r\n";
    });
    return list;
}

QRect tipGeometry(const QRect& screen, const QPoint& mouse, QSize text, int fontSize) {
    int width = std::min(text.width(), PolyphoneTip::kMaxTextWidth);
    const int height = text.height();
    const int screenWidth = screen.width();
    // Measured from the screen's own corner, so that a second screen beside
    // or above the first is treated alike.
    int x = mouse.x() - screen.left();
    if (screenWidth < x + width - 3) x = screenWidth - width + 3;
    if (x - 10 < 0) x = 10;
    if (screenWidth < width + 7) width = screenWidth - 13;
    int y = mouse.y() - screen.top();
    // No room above the mouse: below the character's line.
    if (y - height - 10 < 0) y += fontSize + height + 10;
    QRect tip(screen.left() + x - 10, screen.top() + y - height - 10, width + PolyphoneTip::kFrame,
              height);
    // Whatever the rules above give, the whole tip stays on the screen.
    if (tip.right() > screen.right()) tip.moveRight(screen.right());
    if (tip.left() < screen.left()) tip.moveLeft(screen.left());
    if (tip.bottom() > screen.bottom()) tip.moveBottom(screen.bottom());
    if (tip.top() < screen.top()) tip.moveTop(screen.top());
    return tip;
}

PolyphoneTip::PolyphoneTip(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("PolyphoneTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setWindowOpacity(kOpacity);
    setLook(fontSize_, QColor(0x77, 0x77, 0x00), QColor(0xFF, 0x77, 0xFF), QString());
}

void PolyphoneTip::setLook(int fontSize, const QColor& background, const QColor& text,
                           const QString& firstLine) {
    fontSize_ = std::max(1, fontSize);
    font_ = MainDialog::displayFont(fontSize_);
    // A little more than the font's size between lines, so that the marks
    // over the letters and the strokes of the characters never touch.
    pitch_ = static_cast<int>(std::ceil(fontSize_ * 1.25));
    background_ = background;
    text_ = text;
    firstLine_ = firstLine.trimmed();
    update();
}

void PolyphoneTip::setTip(std::string_view tipText, const QPoint& globalMouse) {
    tipText_ = std::string(tipText);
    lines_.clear();
    if (tipText_.size() > 2)
        forEachLine(std::string_view(tipText_).substr(2),
                    [this](std::string_view line) { lines_.append(fromEngine(gbk::trim(line))); });
    QScreen* screen = QGuiApplication::screenAt(globalMouse);
    if (!screen) screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(tipGeometry(area, globalMouse, textSize(), fontSize_));
    update();
}

QStringList PolyphoneTip::readingLines() const {
    return lines_;
}

QSize PolyphoneTip::textSize() const {
    const QFontMetrics metrics(font_);
    int widest = metrics.horizontalAdvance(firstLine_);
    for (const QString& line : lines_)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return QSize(widest + kTextLeft + 10, pitch_ * (1 + static_cast<int>(lines_.size())) + 10);
}

int PolyphoneTip::lineWidth() const {
    return width() - kTextLeft - 1;
}

QStringList PolyphoneTip::shownLines() const {
    // The tip is no wider than its limit: a longer line loses its end, a
    // whole character at a time, never part of a glyph.
    const QFontMetrics metrics(font_);
    QStringList shown;
    shown.reserve(lines_.size());
    for (const QString& line : lines_)
        shown.append(metrics.elidedText(line, Qt::ElideRight, lineWidth()));
    return shown;
}

void PolyphoneTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(background_.darker(170));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    painter.setPen(text_);
    const QFontMetrics metrics(font_);
    auto draw = [&](int row, const QString& text) {
        painter.drawText(QRect(kTextLeft, row * pitch_, lineWidth(), pitch_),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    draw(0, metrics.elidedText(firstLine_, Qt::ElideRight, lineWidth()));
    const QStringList shown = shownLines();
    for (int row = 0; row < shown.size(); ++row)
        draw(row + 1, shown[row]);
}

void PolyphoneTip::enterEvent(QEnterEvent* event) {
    pointerInside_ = true;
    QWidget::enterEvent(event);
}

void PolyphoneTip::leaveEvent(QEvent* event) {
    pointerInside_ = false;
    QWidget::leaveEvent(event);
    Q_EMIT pointerLeft();
}

void PolyphoneTip::hideEvent(QHideEvent* event) {
    pointerInside_ = false;
    QWidget::hideEvent(event);
}

void PolyphoneTip::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::RightButton) return;
    const std::string list = tipListForClipboard(tipText_);
    QGuiApplication::clipboard()->setText(fromEngine(list));
    Q_EMIT listCopied();
}

void PolyphoneTip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const int y = static_cast<int>(std::floor(event->position().y()));
    const int row = y < 0 ? 0 : y / pitch_;
    // The first line keeps the reading the character has.
    if (row == 0) {
        hide();
        return;
    }
    QString reading;
    if (row <= lines_.size()) {
        const QString line = lines_[row - 1];
        const QString before = line.left(line.indexOf(u' ')).trimmed();
        const GbkText bytes = engineTextFromBox(before);
        reading = fromEngine(cutAtCharacter(bytes.bytes, kReadingBytes));
    }
    // Hidden first: what the choice brings up (a message) is not covered.
    hide();
    Q_EMIT readingChosen(reading);
}

}  // namespace orv
