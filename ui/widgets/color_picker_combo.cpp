#include "widgets/color_picker_combo.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "dialogs/small_dialogs.h"
#include "widgets/settings_colour.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {

namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

constexpr int kItemHeight = 18;

// Draws the popup's items as swatches.
class SwatchDelegate final : public QStyledItemDelegate {
  public:
    explicit SwatchDelegate(ColorPickerCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const bool custom = row == ColorPickerCombo::customItem;
        const std::uint32_t colour =
            custom ? combo_->customColour() : ColorPickerCombo::fixedColours()[std::size_t(row)];
        ColorPickerCombo::paintItem(*painter, option.rect, colour, custom,
                                    option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {combo_->width(), kItemHeight};
    }

  private:
    ColorPickerCombo* combo_;
};

std::optional<QColor> chooseWithColourDialog(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

}  // namespace

const std::array<std::uint32_t, ColorPickerCombo::fixedCount>& ColorPickerCombo::fixedColours() {
    static constexpr std::array<std::uint32_t, fixedCount> colours = {
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
    };
    return colours;
}

ColorPickerCombo::ColorPickerCombo(QWidget* parent)
    : QComboBox(parent),
      custom_(fromQColor(palette().color(QPalette::WindowText))),
      chooser_(chooseWithColourDialog) {
    setItemDelegate(new SwatchDelegate(this));
    for (int i = 0; i <= customItem; ++i)
        addItem(QString());
    setItemData(customItem, QCoreApplication::translate("ColorPickerCombo", "其他颜色"),
                Qt::AccessibleTextRole);
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColorPickerCombo::onActivated);
}

std::uint32_t ColorPickerCombo::currentColour() const {
    const int index = currentIndex();
    if (index >= 0 && index < fixedCount) return fixedColours()[std::size_t(index)];
    return custom_;
}

void ColorPickerCombo::setCustomColour(std::uint32_t colour) {
    custom_ = colour & 0xFFFFFFu;
    update();
    if (view()) view()->viewport()->update();
}

void ColorPickerCombo::selectColour(std::uint32_t colour) {
    colour &= 0xFFFFFFu;
    const auto& fixed = fixedColours();
    for (int i = 0; i < fixedCount; ++i) {
        if (fixed[std::size_t(i)] == colour) {
            setCurrentIndex(i);
            return;
        }
    }
    setCustomColour(colour);
    setCurrentIndex(customItem);
}

void ColorPickerCombo::onActivated(int index) {
    if (index != customItem || !chooser_) return;
    if (const std::optional<QColor> chosen = chooser_(this, toQColor(custom_)))
        setCustomColour(fromQColor(*chosen));
}

void ColorPickerCombo::paintItem(QPainter& painter, const QRect& rect, std::uint32_t colour,
                                 bool custom, bool selected) {
    painter.save();
    const QRect fill = rect.adjusted(2, 2, -2, -2);
    const QColor c = toQColor(colour);
    painter.fillRect(fill, c);
    if (custom) {
        painter.setPen(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
        painter.drawText(fill, Qt::AlignCenter | Qt::TextSingleLine,
                         QCoreApplication::translate("ColorPickerCombo", "其他颜色"));
    }
    painter.setBrush(Qt::NoBrush);
    if (selected) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QSize ColorPickerCombo::sizeHint() const {
    QSize size = QComboBox::sizeHint();
    size.setWidth(std::max(size.width(), 96));
    return size;
}

QSize ColorPickerCombo::minimumSizeHint() const {
    return sizeHint();
}

void ColorPickerCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    paintItem(painter, field, currentColour(), currentIndex() == customItem, hasFocus());
}

}  // namespace orv
