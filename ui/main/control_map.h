// A dialog's controls by their numbers, as the settings, the commands and the
// tests name them.
#pragma once

#include <QWidget>
#include <map>

namespace orv {

class ControlMap {
  public:
    // Files `widget` under `id` and names it "control<id>", the name tests
    // and style sheets find it by.
    void add(int id, QWidget* widget);
    // The control numbered `id`, or null when the dialog has none.
    QWidget* find(int id) const;

  private:
    std::map<int, QWidget*> controls_;
};

}  // namespace orv
