#include "print/ruby_typesetter.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/system/atomic_file.h"
#include "text/gbk.h"

namespace orv {

namespace {

// Marks no line may start with, and marks no line may end with.
const QString kClosing = QString::fromUtf8(u8"，。、．！？；：）」』》〉】〕｝］’”…·,.;:!?)]}%");
const QString kOpening = QString::fromUtf8(u8"（「『《〈【〔｛［‘“([{");

QColor qColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

QFont fontOf(std::string_view gbkName, float points) {
    QFont font(QString::fromStdString(gbkToUtf8(gbkName)));
    font.setPointSizeF(static_cast<double>(points));
    return font;
}

bool isAsciiLetter(const QString& text) {
    return text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetterOrNumber();
}

// One column of a line: a character or a run of characters with its reading
// (none for text without one), never parted by a line break.
struct Cell {
    QString base;
    QString reading;
    qreal baseWidth = 0;
    qreal advance = 0;
    bool blank = false;         // dropped at the start of a line
    bool keepWithPrev = false;  // no line break before this cell
};

// The fonts and the measures every line is set with.
struct Measures {
    QFont hanzi, reading;
    QFontMetricsF hanziMetrics, readingMetrics;
    QColor hanziColour, readingColour;
    qreal gap;      // between neighbouring readings, and between a reading and its characters
    qreal leading;  // between lines
};

class RubyTypesetter final : public RubyWalkVisitor {
  public:
    RubyTypesetter(QPagedPaintDevice& device, QPainter& painter, StackedLayout layout,
                   const ExportOptions& options, const PrintOptions& print,
                   const Placeholders& placeholders)
        : device_(device),
          painter_(painter),
          placeholders_(placeholders),
          layout_(layout),
          side_(print.side),
          alignMode_(options.alignMode),
          m_{fontOf(options.fontNameHz, options.fontSizeHz),
             fontOf(options.fontNamePy, options.fontSizePy),
             QFontMetricsF(fontOf(options.fontNameHz, options.fontSizeHz), &device),
             QFontMetricsF(fontOf(options.fontNamePy, options.fontSizePy), &device),
             qColour(options.colorHz),
             qColour(options.colorPy),
             0,
             0},
          width_(device.width()),
          height_(device.height()) {
        m_.gap = m_.readingMetrics.height() / 4;
        m_.leading = m_.hanziMetrics.height() / 3;
    }

    void character(char c) override { addText(std::string_view(&c, 1)); }
    void sameText(std::string_view text) override { addText(text); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        Cell cell;
        cell.base = utf16(hanzi);
        cell.reading = utf16(gbk::trim(reading));
        cell.baseWidth = m_.hanziMetrics.horizontalAdvance(cell.base);
        cell.advance = std::max(cell.baseWidth, readingExtent(cell.reading) + m_.gap);
        if (side_ == RubySide::beside) cell.advance = cell.baseWidth + readingExtent(cell.reading);
        add(std::move(cell));
    }
    void pairEnd() override {
        paintLine(line_.size());
        line_.clear();
        lineWidth_ = 0;
    }

    // What is left once the walk is over.
    void finish() {
        if (!line_.empty()) pairEnd();
    }
    int pages() const { return pages_; }

  private:
    QString utf16(std::string_view gbkText) const {
        return QString::fromStdString(gbkToUtf8(gbkText, placeholders_));
    }

    // The room a reading takes across the line: its width, or beside the
    // characters the width of its widest sign, its tone sign to the right
    // of that column, and a gap before it.
    qreal readingExtent(const QString& reading) const {
        if (side_ != RubySide::beside) return m_.readingMetrics.horizontalAdvance(reading);
        return besideColumn(reading) + besideTone(reading) + m_.gap;
    }
    qreal besideColumn(const QString& reading) const {
        qreal widest = 0;
        for (const QChar c : reading)
            if (!isSideTone(c)) widest = std::max(widest, m_.readingMetrics.horizontalAdvance(c));
        return widest;
    }
    qreal besideTone(const QString& reading) const {
        for (const QChar c : reading)
            if (isSideTone(c)) return m_.readingMetrics.horizontalAdvance(c);
        return 0;
    }
    // The tone signs that stand to the right of a column of 注音符号 (the
    // light tone's dot stands on top of it, as a sign of the column).
    static bool isSideTone(QChar c) {
        return c == QChar(0x02CA) || c == QChar(0x02C7) || c == QChar(0x02CB);
    }
    static qsizetype besideRows(const QString& reading) {
        return std::count_if(reading.begin(), reading.end(),
                             [](QChar c) { return !isSideTone(c); });
    }

    // Text without a reading, one cell a character.
    void addText(std::string_view gbkText) {
        for (std::size_t i = 0; i < gbkText.size();) {
            const std::size_t len = std::min(gbk::charLength(gbkText, i), gbkText.size() - i);
            Cell cell;
            cell.base = utf16(gbkText.substr(i, len));
            cell.baseWidth = m_.hanziMetrics.horizontalAdvance(cell.base);
            cell.advance = cell.baseWidth;
            cell.blank = cell.base.trimmed().isEmpty();
            add(std::move(cell));
            i += len;
        }
    }

    void add(Cell cell) {
        if (!line_.empty()) {
            const Cell& prev = line_.back();
            cell.keepWithPrev = (cell.base.size() == 1 && kClosing.contains(cell.base[0])) ||
                                (prev.base.size() == 1 && kOpening.contains(prev.base[0])) ||
                                (isAsciiLetter(prev.base) && isAsciiLetter(cell.base));
        }
        if (line_.empty() && cell.blank && brokenSoftly_) return;
        lineWidth_ += cell.advance;
        line_.push_back(std::move(cell));
        if (lineWidth_ > width_ && line_.size() > 1) breakLine();
    }

    // The line before the last cell fitted: it breaks at its last place
    // that allows a break, or before the last cell when there is none (a
    // word wider than the line).
    void breakLine() {
        std::size_t at = line_.size() - 1;
        while (at > 0 && line_[at].keepWithPrev)
            --at;
        if (at == 0) at = line_.size() - 1;
        paintLine(at);
        line_.erase(line_.begin(), line_.begin() + static_cast<std::ptrdiff_t>(at));
        while (!line_.empty() && line_.front().blank)
            line_.erase(line_.begin());
        if (!line_.empty()) line_.front().keepWithPrev = false;
        lineWidth_ = 0;
        for (const Cell& c : line_)
            lineWidth_ += c.advance;
        brokenSoftly_ = line_.empty();
    }

    qreal readingHeight(const Cell& cell) const {
        if (side_ == RubySide::beside)
            return m_.readingMetrics.height() * static_cast<qreal>(besideRows(cell.reading));
        return m_.readingMetrics.height();
    }

    // The height of the first `count` cells set as one line.
    qreal lineHeight(std::size_t count) const {
        const qreal hanzi = m_.hanziMetrics.height();
        if (side_ != RubySide::beside) return m_.readingMetrics.height() + m_.gap + hanzi;
        qreal tallest = hanzi;
        for (std::size_t i = 0; i < count; ++i)
            tallest = std::max(tallest, readingHeight(line_[i]));
        return tallest;
    }

    void paintLine(std::size_t count) {
        brokenSoftly_ = false;
        const qreal height = lineHeight(count);
        if (pages_ == 0) {
            pages_ = 1;
        } else if (y_ > 0 && y_ + height > height_) {
            device_.newPage();
            ++pages_;
            y_ = 0;
        }
        qreal x = 0;
        for (std::size_t i = 0; i < count; ++i) {
            paintCell(line_[i], x, height);
            x += line_[i].advance;
        }
        y_ += height + m_.leading;
    }

    // Where the characters of `cell` start in its column, and where its
    // reading does (centred on the column, or at its left or right edge).
    qreal aligned(qreal x, qreal advance, qreal width) const {
        if (alignMode_ == 3) return x;
        if (alignMode_ == 4) return x + advance - width;
        return x + (advance - width) / 2;
    }

    // `text` on `baseline` in the column [x, x + advance): aligned as
    // above, or with "0-1-0" and "1-2-1" its letters spread over
    // [left, right) when they are narrower: the room shared out between
    // them, or between them and half of it at both ends.
    void drawAligned(const QString& text, const QFontMetricsF& metrics, qreal x, qreal advance,
                     qreal left, qreal right, qreal baseline) {
        const qreal width = metrics.horizontalAdvance(text);
        const auto n = static_cast<qreal>(text.size());
        const bool spread = (alignMode_ == 1 && text.size() > 1) || alignMode_ == 2;
        if (!spread || right - left <= width) {
            painter_.drawText(QPointF(aligned(x, advance, width), baseline), text);
            return;
        }
        const qreal slack = right - left - width;
        const qreal step = alignMode_ == 1 ? slack / (n - 1) : slack / n;
        qreal at = alignMode_ == 1 ? left : left + step / 2;
        for (const QChar c : text) {
            painter_.drawText(QPointF(at, baseline), QString(c));
            at += metrics.horizontalAdvance(c) + step;
        }
    }

    void paintCell(const Cell& cell, qreal x, qreal height) {
        const qreal hanziHeight = m_.hanziMetrics.height();
        qreal hanziTop = y_;
        if (side_ == RubySide::beside) {
            hanziTop = y_ + (height - hanziHeight) / 2;
        } else if (layout_ == StackedLayout::readingAbove) {
            hanziTop = y_ + m_.readingMetrics.height() + m_.gap;
        }
        painter_.setFont(m_.hanzi);
        painter_.setPen(m_.hanziColour);
        const qreal hanziBaseline = hanziTop + m_.hanziMetrics.ascent();
        if (side_ == RubySide::beside) {
            painter_.drawText(QPointF(x, hanziBaseline), cell.base);
        } else {
            drawAligned(cell.base, m_.hanziMetrics, x, cell.advance, x, x + cell.advance,
                        hanziBaseline);
        }
        if (cell.reading.isEmpty()) return;

        painter_.setFont(m_.reading);
        painter_.setPen(m_.readingColour);
        if (side_ == RubySide::beside) {
            paintBeside(cell, x + cell.baseWidth + m_.gap / 2, y_ + height / 2);
            return;
        }
        const qreal readingTop =
            layout_ == StackedLayout::readingAbove ? y_ : y_ + hanziHeight + m_.gap;
        // A spread reading keeps half the gap at each end of its column.
        drawAligned(cell.reading, m_.readingMetrics, x, cell.advance, x + m_.gap / 2,
                    x + cell.advance - m_.gap / 2, readingTop + m_.readingMetrics.ascent());
    }

    // The signs of a reading one under another, the column centred on the
    // characters' middle height, a tone sign beside its last sign.
    void paintBeside(const Cell& cell, qreal left, qreal middle) {
        const qreal step = m_.readingMetrics.height();
        qreal top = middle - step * static_cast<qreal>(besideRows(cell.reading)) / 2;
        const qreal column = besideColumn(cell.reading);
        for (const QChar c : cell.reading) {
            const qreal baseline = top + m_.readingMetrics.ascent();
            if (isSideTone(c)) {
                painter_.drawText(QPointF(left + column, baseline - step), QString(c));
                continue;
            }
            const qreal w = m_.readingMetrics.horizontalAdvance(c);
            painter_.drawText(QPointF(left + (column - w) / 2, baseline), QString(c));
            top += step;
        }
    }

    QPagedPaintDevice& device_;
    QPainter& painter_;
    const Placeholders& placeholders_;
    StackedLayout layout_;
    RubySide side_;
    int alignMode_;
    Measures m_;
    qreal width_, height_;
    std::vector<Cell> line_;
    qreal lineWidth_ = 0;
    qreal y_ = 0;
    int pages_ = 0;
    bool brokenSoftly_ = false;  // the line begins after a break the typesetter chose
};

}  // namespace

TypesetOutcome typesetRuby(QPagedPaintDevice& device, const GbkText& result, StackedLayout layout,
                           const ExportOptions& given, const PrintOptions& print) {
    QPainter painter;
    if (!painter.begin(&device)) return {};
    const ExportOptions options = usableExportOptions(given);
    RubyTypesetter setter(device, painter, layout, options, print, result.placeholders);
    walkRubyPairs(result.bytes, layout, setter);
    setter.finish();
    const int pages = std::max(1, setter.pages());
    return {painter.end(), pages};
}

std::optional<PaperSize> paperSizeNamed(std::string_view name) {
    const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
    if (n == QLatin1String("a4")) return PaperSize::a4;
    if (n == QLatin1String("letter")) return PaperSize::letter;
    return std::nullopt;
}

WriteResult writeRubyPdf(const std::filesystem::path& path, const GbkText& result,
                         StackedLayout layout, const ExportOptions& options, PaperSize paper,
                         const PrintOptions& print) {
    // The file is built in memory (a few kilobytes a page) and then
    // replaces the old one in one step, as every output of the program does.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Orvalis"));
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == PaperSize::letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        if (!typesetRuby(writer, result, layout, options, print).painted)
            return {std::make_error_code(std::errc::io_error)};
    }
    return replaceFileAtomically(path,
                                 std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace orv
