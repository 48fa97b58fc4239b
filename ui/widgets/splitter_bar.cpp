#include "widgets/splitter_bar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace orv {

namespace {

const QColor kPen(0xC8, 0xC8, 0xC8);
const QColor kFill(0xC8, 0xDC, 0xDC);

// The tracking mark: two grey lines one pixel above and below the position.
class TrackingMark final : public QWidget {
  public:
    explicit TrackingMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(kPen.darker(150));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 2, width() - 1, 2);
    }
};

}  // namespace

SplitterBar::SplitterBar(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent) {}

void SplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool vertical = orientation() == Qt::Horizontal;  // boxes side by side
    // One pixel of gap before the bar, 8 pixels of bar.
    const QRect bar = vertical ? QRect(1, 0, 8, height()) : QRect(0, 1, width(), 8);
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(bar.topLeft(), bar.topRight());
    painter.drawLine(bar.topLeft(), bar.bottomLeft());
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    painter.drawLine(bar.topRight(), bar.bottomRight());
    painter.setPen(kPen);
    painter.setBrush(kFill);
    painter.drawRect(bar.adjusted(1, 1, -2, -2));
}

void SplitterBar::resizeEvent(QResizeEvent* event) {
    QSplitterHandle::resizeEvent(event);
    const bool vertical = orientation() == Qt::Horizontal;
    const QRect bar = vertical ? QRect(1, 0, 8, height()) : QRect(0, 1, width(), 8);
    for (QObject* child : children())
        if (child->isWidgetType()) static_cast<QWidget*>(child)->setGeometry(bar);
}

int SplitterBar::positionFor(const QPointF& globalPos) {
    const QPoint inSplitter = splitter()->mapFromGlobal(globalPos.toPoint());
    const int centre = orientation() == Qt::Horizontal ? inSplitter.x() : inSplitter.y();
    return closestLegalPosition(centre - BoxSplitter::kGap / 2);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // The mark starts at the bar's centre.
    const int top = orientation() == Qt::Horizontal ? x() : y();
    static_cast<BoxSplitter*>(splitter())->showTrackingMark(top);
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    static_cast<BoxSplitter*>(splitter())->showTrackingMark(positionFor(event->globalPosition()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    static_cast<BoxSplitter*>(splitter())->showTrackingMark(-1);
    moveSplitter(positionFor(event->globalPosition()));
}

BoxSplitter::BoxSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setHandleWidth(kGap);
    setChildrenCollapsible(false);
}

QSplitterHandle* BoxSplitter::createHandle() {
    return new SplitterBar(orientation(), this);
}

SplitterBar* BoxSplitter::bar() const {
    return count() > 1 ? static_cast<SplitterBar*>(handle(1)) : nullptr;
}

void BoxSplitter::showTrackingMark(int position) {
    // The mark belongs to the window: a child of the splitter would become
    // one of its panes.
    if (!mark_ && parentWidget()) mark_ = new TrackingMark(parentWidget());
    if (!mark_) return;
    if (position < 0) {
        mark_->hide();
        return;
    }
    // `position` is where the bar's top edge would go; the mark follows the
    // bar's centre.
    const QPoint centre = mapTo(parentWidget(), QPoint(0, position + kGap / 2));
    mark_->setGeometry(centre.x(), centre.y() - 1, width(), 3);
    mark_->raise();
    mark_->show();
    mark_->update();
}

void BoxSplitter::setRange(int minimum, int maximum) {
    if (count() < 2) return;
    // Centre = top + upper height + gap / 2 (parent coordinates).
    const int upperMin = std::max(1, minimum - y() - kGap / 2);
    // Centre <= maximum with upper + lower = height - gap gives
    // lower >= height - gap + y + gap / 2 - maximum.
    const int lowerMin = std::max(1, height() - kGap + y() + kGap / 2 - maximum);
    widget(0)->setMinimumHeight(upperMin);
    widget(1)->setMinimumHeight(lowerMin);
}

}  // namespace orv
