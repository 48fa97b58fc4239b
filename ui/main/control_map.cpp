#include "main/control_map.h"

namespace orv {

void ControlMap::add(int id, QWidget* widget) {
    controls_[id] = widget;
    widget->setObjectName(QStringLiteral("control%1").arg(id));
}

QWidget* ControlMap::find(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

}  // namespace orv
