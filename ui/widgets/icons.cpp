#include "widgets/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace orv::icons {

namespace {

using Drawing = std::function<void(QPainter&)>;

// Draws on a canvas (32 x 32 unless said otherwise) scaled evenly to fit
// whatever size is asked for; disabled icons are drawn faded.
class DrawnIcon final : public QIconEngine {
  public:
    DrawnIcon(Drawing draw, QSizeF canvas) : draw_(std::move(draw)), canvas_(canvas) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal scale =
            std::min(rect.width() / canvas_.width(), rect.height() / canvas_.height());
        painter->translate(rect.x() + (rect.width() - canvas_.width() * scale) / 2.0,
                           rect.y() + (rect.height() - canvas_.height() * scale) / 2.0);
        painter->scale(scale, scale);
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        draw_(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new DrawnIcon(draw_, canvas_); }

  private:
    Drawing draw_;
    QSizeF canvas_;
};

QIcon drawn(Drawing draw, QSizeF canvas = QSizeF(32, 32)) {
    return QIcon(new DrawnIcon(std::move(draw), canvas));
}

const QColor kTeal(0x00, 0x77, 0x77);
const QColor kInk(0x30, 0x38, 0x40);
const QColor kPaper(0xFA, 0xFA, 0xF5);
const QColor kAccent(0xE0, 0x40, 0x90);

QPen pen(const QColor& colour, qreal width) {
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A sheet of paper with three lines of text.
void sheet(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(pen(kInk.lighter(180), 1.4));
    for (int i = 1; i <= 3; ++i) {
        const qreal y = r.top() + r.height() * i / 4.5 + 1;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// The character stroke group shared by the program icon and the convert
// button: a horizontal, a vertical and two falling strokes.
void characterStrokes(QPainter& p, const QRectF& r, const QColor& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    const qreal cx = r.center().x();
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.3),
               QPointF(r.right(), r.top() + r.height() * 0.3));
    p.drawLine(QPointF(cx, r.top()), QPointF(cx, r.bottom()));
    p.drawLine(QPointF(cx, r.top() + r.height() * 0.45), QPointF(r.left(), r.bottom()));
    p.drawLine(QPointF(cx, r.top() + r.height() * 0.45), QPointF(r.right(), r.bottom()));
}

// A lower-case "a" with a macron: the marked syllable.
void markedA(QPainter& p, const QPointF& centre, qreal size, const QColor& colour) {
    p.setPen(pen(colour, size * 0.16));
    p.setBrush(Qt::NoBrush);
    const qreal r = size * 0.32;
    p.drawEllipse(centre, r, r);
    p.drawLine(QPointF(centre.x() + r, centre.y() - r), QPointF(centre.x() + r, centre.y() + r));
    p.drawLine(QPointF(centre.x() - r, centre.y() - size * 0.7),
               QPointF(centre.x() + r, centre.y() - size * 0.7));
}

}  // namespace

QIcon program() {
    return drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        markedA(p, QPointF(15, 11), 11, QColor(0xFF, 0x9A, 0xE6));
        characterStrokes(p, QRectF(8, 17, 16, 11), Qt::white, 2.4);
    });
}

QIcon paste() {
    return drawn([](QPainter& p) {
        p.setPen(pen(kInk, 1.6));
        p.setBrush(QColor(0xC8, 0x9A, 0x60));
        p.drawRoundedRect(QRectF(5, 5, 20, 25), 2.5, 2.5);
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        p.drawRoundedRect(QRectF(10, 2.5, 10, 5), 1.5, 1.5);
        sheet(p, QRectF(8.5, 10, 13, 17));
        p.setPen(pen(kTeal, 3));
        p.drawLine(QPointF(29, 18), QPointF(20, 18));
        p.drawLine(QPointF(23.5, 14.5), QPointF(20, 18));
        p.drawLine(QPointF(23.5, 21.5), QPointF(20, 18));
    });
}

QIcon copy() {
    return drawn([](QPainter& p) {
        sheet(p, QRectF(4, 3, 16, 20));
        sheet(p, QRectF(12, 9, 16, 20));
    });
}

QIcon convert() {
    return drawn([](QPainter& p) {
        characterStrokes(p, QRectF(3, 6, 11, 10), kInk, 2.2);
        p.setPen(pen(kTeal, 2.6));
        p.drawLine(QPointF(9, 21), QPointF(9, 25));
        p.drawLine(QPointF(9, 25), QPointF(15, 25));
        p.drawLine(QPointF(12.5, 22.5), QPointF(15, 25));
        p.drawLine(QPointF(12.5, 27.5), QPointF(15, 25));
        markedA(p, QPointF(23, 20), 12, kAccent);
    });
}

QIcon about() {
    return drawn([](QPainter& p) {
        p.setPen(pen(kTeal, 2.2));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1.5, 1.5);
    });
}

namespace {

// A wide chevron on a light plate, so that it shows on any background.
QIcon chevron(bool down) {
    return drawn(
        [down](QPainter& p) {
            p.setPen(pen(kInk.lighter(250), 1));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(0.5, 0.5, 31, 13), 3, 3);
            p.setPen(pen(kInk, 2.2));
            p.setBrush(Qt::NoBrush);
            const qreal tip = down ? 10 : 4, base = down ? 4 : 10;
            QPainterPath path;
            path.moveTo(10, base);
            path.lineTo(16, tip);
            path.lineTo(22, base);
            p.drawPath(path);
        },
        QSizeF(32, 14));
}

}  // namespace

QIcon collapse() {
    return chevron(true);
}

QIcon expand() {
    return chevron(false);
}

}  // namespace orv::icons
