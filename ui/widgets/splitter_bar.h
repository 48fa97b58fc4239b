// The bar between the input box and the result box, and the splitter that
// holds the two boxes.
#pragma once

#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>

namespace orv {

// Drawn as a raised frame around a light grey-green strip; while it is
// dragged only a two-line mark follows the mouse, and the boxes move when
// the mouse is released. A widget put on the bar (the progress bar) covers
// the strip.
class SplitterBar final : public QSplitterHandle {
    Q_OBJECT
  public:
    SplitterBar(Qt::Orientation orientation, QSplitter* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Where the bar's top edge would go for the mouse at `globalPos`, kept
    // within the splitter's range.
    int positionFor(const QPointF& globalPos);

    bool dragging_ = false;
};

// Input box above, result box below. Only the result box takes up a change
// of height; the input box keeps its height unless the result box would
// drop below its minimum.
class BoxSplitter final : public QSplitter {
    Q_OBJECT
  public:
    // The gap between the boxes; the bar is drawn one pixel below the upper
    // box, 8 pixels high.
    static constexpr int kGap = 10;

    explicit BoxSplitter(QWidget* parent = nullptr);

    // Limits the bar's centre to [minimum, maximum] in the coordinates of the
    // splitter's parent: the upper box keeps at least the height that puts
    // the centre at `minimum`, the lower box at least what the centre's
    // distance below `maximum` leaves it.
    void setRange(int minimum, int maximum);

    SplitterBar* bar() const;

    // Shows the drag's tracking mark for the bar's top edge at `position`;
    // -1 hides it.
    void showTrackingMark(int position);

  protected:
    QSplitterHandle* createHandle() override;

  private:
    QPointer<QWidget> mark_;  // made on the first drag
};

}  // namespace orv
