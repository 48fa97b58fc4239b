// The conversion progress bar (1094): hidden until a conversion shows it.
#pragma once

#include <QProgressBar>

#include "text/reporter.h"

namespace orv {

// The engine's progress interface on a bar. Called on the dialog's thread,
// each change is painted at once, since the conversion does not return to
// the event loop before it ends.
class ConversionProgressBar final : public QProgressBar, public Progress {
    Q_OBJECT
  public:
    explicit ConversionProgressBar(QWidget* parent = nullptr);

    void show(int maximum) override;
    void setPosition(int position) override;
    void hide() override;
};

}  // namespace orv
