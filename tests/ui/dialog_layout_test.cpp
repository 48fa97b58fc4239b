// Where the main dialog puts its controls at the start size, maximised,
// restored and with the option panel collapsed, and the bar between the
// boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>

#include "dialog_fixture.h"
#include "main/control_ids.h"
#include "widgets/text_boxes.h"

namespace orv::test {
namespace {

// Rectangles in the dialog's coordinates; right and bottom edges exclusive.
struct Edges {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

class DialogLayoutTest : public DialogTest {
  protected:
    void SetUp() override {
        start();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    Edges edges(int id) const {
        QWidget* w = dialog->control(id);
        const QPoint topLeft = w->mapTo(dialog.get(), QPoint(0, 0));
        return {topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height()};
    }

    // The rules that hold at every size with the option panel shown.
    void expectLayoutRules(bool collapsed) const {
        const int width = dialog->width(), height = dialog->height();
        const Edges input = edges(control::inputBox);
        const Edges result = edges(control::resultBox);
        const Edges convert = edges(control::convertButton);
        EXPECT_EQ(input.left, 7);
        EXPECT_EQ(input.width(), width - 15);
        EXPECT_EQ(result.width(), width - 15);
        EXPECT_EQ(result.top, input.bottom + 10);
        // The button row: 170 pixels above the bottom, or more where the
        // panel's groups ask for more (8 pixels above and below them); 10
        // when collapsed.
        for (int id : {control::convertButton, control::copyButton, control::aboutButton,
                       control::pasteButton}) {
            EXPECT_EQ(edges(id).bottom, height - (collapsed ? 10 : panelStrip())) << id;
            EXPECT_EQ(edges(id).top, convert.top) << id;
        }
        EXPECT_EQ(result.bottom, convert.top - 10);
        const Edges toggle = edges(control::panelToggle);
        EXPECT_EQ(toggle.left, result.right - 35);
        EXPECT_EQ(toggle.top, result.bottom + 2);
        EXPECT_EQ(toggle.width(), 35);
        EXPECT_EQ(toggle.height(), 13);
        // The bar (and the progress bar on it): 1 pixel below the input box,
        // 8 pixels high, as wide as the box.
        const Edges bar = edges(control::splitterBar);
        EXPECT_EQ(bar.top, input.bottom);
        const Edges progress = edges(control::progressBar);
        EXPECT_EQ(progress.top, input.bottom + 1);
        EXPECT_EQ(progress.height(), 8);
        EXPECT_EQ(progress.left, input.left);
        EXPECT_EQ(progress.width(), input.width());
        for (int id = control::panelFirst; id <= control::panelLast; ++id) {
            if (QWidget* w = dialog->control(id)) {
                EXPECT_EQ(w->isVisibleTo(dialog.get()), !collapsed) << id;
            }
        }
    }

    int panelStrip() const {
        const int groups = std::max(dialog->control(control::optionGroup)->sizeHint().height(),
                                    dialog->control(control::utilityGroup)->sizeHint().height());
        return std::max(170, groups + 16);
    }

    void resizeTo(const QSize& size) {
        dialog->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->size() == size; }));
    }
};

TEST_F(DialogLayoutTest, StartMaximiseAndRestore) {
    EXPECT_EQ(dialog->size(), dialog->startSize());
    expectLayoutRules(false);
    const int inputHeight = edges(control::inputBox).height();
    const Edges options = edges(control::optionGroup);
    const Edges utilities = edges(control::utilityGroup);
    EXPECT_EQ(options.bottom, dialog->height() - 8);
    EXPECT_LT(options.right, utilities.left);

    dialog->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->width() > dialog->startSize().width(); }));
    const int growth = dialog->height() - dialog->startSize().height();
    ASSERT_GT(growth, 0);
    expectLayoutRules(false);
    EXPECT_EQ(edges(control::inputBox).height(), inputHeight);
    // The panel moves down by the height gained and spreads over the width
    // gained: no group keeps its start width in a corner.
    const int widthGrowth = dialog->width() - dialog->startSize().width();
    ASSERT_GT(widthGrowth, 100);
    const Edges wideOptions = edges(control::optionGroup);
    const Edges wideUtilities = edges(control::utilityGroup);
    EXPECT_EQ(wideOptions.top, options.top + growth);
    EXPECT_EQ(wideOptions.left, options.left);
    EXPECT_EQ(wideOptions.height(), options.height());
    EXPECT_EQ(wideUtilities.top, utilities.top + growth);
    EXPECT_EQ(wideUtilities.right, dialog->width() - 8);
    EXPECT_GE(wideOptions.width(), options.width() + widthGrowth / 2 - 1);
    EXPECT_GE(wideUtilities.width(), utilities.width() + widthGrowth / 2 - 1);
    EXPECT_LT(wideOptions.right, wideUtilities.left);

    dialog->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->size() == dialog->startSize(); }));
    expectLayoutRules(false);
    EXPECT_EQ(edges(control::optionGroup).top, options.top);
    EXPECT_EQ(edges(control::optionGroup).width(), options.width());
    EXPECT_EQ(edges(control::utilityGroup).right, utilities.right);
    EXPECT_EQ(edges(control::inputBox).height(), inputHeight);
}

TEST_F(DialogLayoutTest, CollapsingThePanelGivesItsRoomToTheResultBox) {
    const int resultHeight = edges(control::resultBox).height();
    const int inputHeight = edges(control::inputBox).height();
    button(control::panelToggle)->click();
    EXPECT_TRUE(dialog->panelCollapsed());
    expectLayoutRules(true);
    EXPECT_EQ(edges(control::resultBox).height(), resultHeight + panelStrip() - 10);
    EXPECT_EQ(edges(control::inputBox).height(), inputHeight);
    EXPECT_TRUE(dialog->inputBox()->hasFocus() || !QApplication::activeWindow());

    // Another size keeps it collapsed; maximising brings the panel back.
    resizeTo(dialog->startSize() + QSize(40, 60));
    expectLayoutRules(true);
    dialog->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->panelCollapsed(); }));
    expectLayoutRules(false);

    button(control::panelToggle)->click();
    button(control::panelToggle)->click();
    expectLayoutRules(false);
}

TEST_F(DialogLayoutTest, TheBarMovesTheBoxesWhereItIsReleasedWithinItsRange) {
    QWidget* bar = dialog->control(control::splitterBar);
    const int inputHeight = edges(control::inputBox).height();
    const int resultHeight = edges(control::resultBox).height();
    const QPoint centre(bar->width() / 2, bar->height() / 2);

    auto drag = [&](int dy) {
        const int before = edges(control::inputBox).height();
        QTest::mousePress(bar, Qt::LeftButton, {}, centre);
        QTest::mouseMove(bar, centre + QPoint(0, dy / 2));
        QTest::mouseMove(bar, centre + QPoint(0, dy));
        // The boxes stay until the mouse is released.
        EXPECT_EQ(edges(control::inputBox).height(), before);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, centre + QPoint(0, dy));
    };

    drag(40);
    EXPECT_EQ(edges(control::inputBox).height(), inputHeight + 40);
    EXPECT_EQ(edges(control::resultBox).height(), resultHeight - 40);
    expectLayoutRules(false);

    // Up beyond the top: the bar's centre stops 70 pixels below the top.
    drag(-1000);
    const Edges barEdges = edges(control::splitterBar);
    EXPECT_EQ(barEdges.top + 5, 70);
    expectLayoutRules(false);

    // The position stays when the window changes size.
    const int kept = edges(control::inputBox).height();
    resizeTo(dialog->startSize() + QSize(100, 100));
    EXPECT_EQ(edges(control::inputBox).height(), kept);
}

}  // namespace
}  // namespace orv::test
