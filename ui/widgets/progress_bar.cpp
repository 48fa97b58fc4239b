#include "widgets/progress_bar.h"

namespace orv {

ConversionProgressBar::ConversionProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 10);
    setTextVisible(false);
    QProgressBar::hide();
}

void ConversionProgressBar::show(int maximum) {
    setRange(0, maximum);
    setValue(0);
    raise();
    QProgressBar::show();
    repaint();
}

void ConversionProgressBar::setPosition(int position) {
    if (position == value()) return;
    setValue(position);
    repaint();
}

void ConversionProgressBar::hide() {
    QProgressBar::hide();
}

}  // namespace orv
