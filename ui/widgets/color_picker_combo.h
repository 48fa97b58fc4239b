// A drop-down list of colour swatches: sixteen fixed colours and, last, the
// custom colour "其他颜色", which opens the colour chooser when picked.
// Colours are the settings' values, 0x00BBGGRR.
#pragma once

#include <QColor>
#include <QComboBox>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace orv {

class ColorPickerCombo : public QComboBox {
    Q_OBJECT
  public:
    static constexpr int fixedCount = 16;
    static constexpr int customItem = 16;
    // Black, maroon, green, olive, navy, purple, teal, silver, grey, red,
    // lime, yellow, blue, fuchsia, aqua, white.
    static const std::array<std::uint32_t, fixedCount>& fixedColours();

    // Seventeen items, item 0 (black) selected; the custom colour starts as
    // the palette's window-text colour.
    explicit ColorPickerCombo(QWidget* parent = nullptr);

    // The colour of the selected item: a fixed colour, or the custom one.
    std::uint32_t currentColour() const;
    std::uint32_t customColour() const { return custom_; }
    void setCustomColour(std::uint32_t colour);
    // Selects the fixed item of `colour`, or else the custom item holding it.
    void selectColour(std::uint32_t colour);

    // How "其他颜色" asks for a colour: from `initial`, nothing when the
    // user cancels. Default: the colour dialog.
    using Chooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // Draws one item in `rect`: the colour two pixels inside, the custom item
    // with "其他颜色" in the inverse colour, a dotted focus frame round the
    // colour when `selected`, and a one-pixel black frame on the edge.
    static void paintItem(QPainter& painter, const QRect& rect, std::uint32_t colour, bool custom,
                          bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void onActivated(int index);

    std::uint32_t custom_;
    Chooser chooser_;
};

}  // namespace orv
