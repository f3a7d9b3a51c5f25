#include "ui/widgets/DraggableTableListBox.h"

#include <gtest/gtest.h>

namespace
{
// A plain table of numbered rows whose owner accepts every drag and records each drop with
// the drop position the list box holds at that moment.
class Table : public juce::TableListBoxModel,
              public ui::DraggableTableListBoxListener
{
public:
    explicit Table (int rows) : numRows (rows)
    {
        list.getHeader().addColumn ("Number", 1, 250);
        list.setHeaderHeight (28);
        list.setRowHeight (25);
        list.setBounds (0, 0, 300, 228); // header and 8 rows
        list.setVisible (true);
        list.updateContent();
    }

    int getNumRows() override { return numRows; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    bool isInterestedInDragSource (const juce::var&, juce::Component*, juce::Point<int>) override { return true; }

    void itemDropped (const juce::var&, juce::Component*, juce::Point<int> position) override
    {
        drops.push_back ({ list.getInsertIndex(), list.getHoverRow(), position });
    }

    juce::DragAndDropTarget::SourceDetails at (int x, int y)
    {
        return { juce::var ("rows"), nullptr, { x, y } };
    }

    // Insert index and hovered row for a pointer at (x, y).
    std::pair<int, int> track (int x, int y)
    {
        list.itemDragMove (at (x, y));
        return { list.getInsertIndex(), list.getHoverRow() };
    }

    struct Drop
    {
        int insertIndex, hoverRow;
        juce::Point<int> position;
    };

    int numRows;
    std::vector<Drop> drops;
    ui::DraggableTableListBox list { "table", this, this };
};

constexpr int top = 28;
} // namespace

TEST (DraggableTableListBox, TracksTheBoundaryAndTheRowUnderThePointer)
{
    Table table (100);
    ASSERT_EQ (table.list.getViewport()->getY(), top);

    table.list.itemDragEnter (table.at (10, top + 5));
    EXPECT_TRUE (table.list.isDragging());
    EXPECT_EQ (table.list.getInsertIndex(), 0);
    EXPECT_EQ (table.list.getHoverRow(), 0);

    struct Case { const char* what; int x, y; int insertIndex, hoverRow; };
    const Case cases[] = {
        { "upper half of row 0", 10, top + 12, 0, 0 },
        { "lower half of row 0", 10, top + 13, 1, 0 },
        { "upper half of row 3", 10, top + 75 + 2, 3, 3 },
        { "lower half of row 3", 10, top + 75 + 20, 4, 3 },
        { "left of the list", -1, top + 30, -1, -1 },
        { "at its right edge", 300, top + 30, -1, -1 },
        // Over the header no row is under the pointer: a drop there would land on a row the
        // user cannot see when the list is scrolled.
        { "over the header", 10, top - 3, -1, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table.track (c.x, c.y), std::make_pair (c.insertIndex, c.hoverRow)) << c.what;

    // Scrolled by ten rows, the same pointer names rows ten further down.
    table.list.getViewport()->setViewPosition (0, 250);
    EXPECT_EQ (table.track (10, top + 5), std::make_pair (10, 10));
    EXPECT_EQ (table.track (10, top - 3), std::make_pair (-1, -1));

    table.list.itemDragExit (table.at (10, top + 5));
    EXPECT_FALSE (table.list.isDragging());
    EXPECT_EQ (table.list.getInsertIndex(), -1);
    EXPECT_EQ (table.list.getHoverRow(), -1);
    EXPECT_EQ (table.list.getScrollSpeed(), 0.0);
}

TEST (DraggableTableListBox, BelowTheLastRowInsertsAfterItAndHoversNone)
{
    Table table (3);
    table.list.itemDragEnter (table.at (10, top + 100));
    EXPECT_EQ (table.list.getInsertIndex(), 3);
    EXPECT_EQ (table.list.getHoverRow(), -1);
}

TEST (DraggableTableListBox, NoRowUnderAHorizontalScrollBar)
{
    Table table (100);
    table.list.getHeader().setColumnWidth (1, 900);
    table.list.updateContent();
    auto* viewport = table.list.getViewport();
    ASSERT_TRUE (viewport->isHorizontalScrollBarShown());

    const int visibleBottom = top + viewport->getMaximumVisibleHeight();
    table.list.itemDragEnter (table.at (10, visibleBottom - 1));
    EXPECT_EQ (table.list.getHoverRow(), (visibleBottom - 1 - top) / 25);
    EXPECT_EQ (table.track (10, visibleBottom + 2), std::make_pair (-1, -1));
}

TEST (DraggableTableListBox, ScrollsNearItsEdgesAndDropsWhereThePointerIsAfterScrolling)
{
    Table table (100);
    auto& list = table.list;
    const int h = list.getHeight();

    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (5), -144.0 / 3600.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (top), -144.0 / 3600.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (top + 6), -36.0 / 3600.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (top + 12), 0.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (h / 2), 0.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (h - 12), 0.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (h - 11), 4.0 / 3600.0);
    EXPECT_DOUBLE_EQ (list.getAutoScrollSpeed (h - 1), 144.0 / 3600.0);

    // Idle: no timer runs, and a tick would do nothing.
    EXPECT_FALSE (list.isTimerRunning());
    list.timerCallback();
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);

    // Held at the bottom edge: each tick scrolls by 0.04 of the range (2500 - 200 pixels).
    const int y = h - 1;
    list.itemDragEnter (table.at (10, y));
    EXPECT_TRUE (list.isTimerRunning());
    const int rowBefore = list.getHoverRow();
    list.timerCallback();
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 92);
    list.timerCallback();
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 184);

    // The marker follows the rows now under the pointer, and so does a drop that comes
    // without another move.
    const int rowNow = (y - top + 184) / 25;
    EXPECT_GT (rowNow, rowBefore);
    EXPECT_EQ (list.getHoverRow(), rowNow);

    list.itemDropped (table.at (10, y));
    ASSERT_EQ (table.drops.size(), 1u);
    EXPECT_EQ (table.drops[0].hoverRow, rowNow);
    EXPECT_FALSE (list.isDragging());
    EXPECT_EQ (list.getHoverRow(), -1);
    EXPECT_FALSE (list.isTimerRunning());

    // Away from the edges, and after the drag has left, the timer stops.
    list.itemDragEnter (table.at (10, y));
    list.itemDragMove (table.at (10, h / 2));
    EXPECT_FALSE (list.isTimerRunning());
    list.itemDragMove (table.at (10, y));
    list.itemDragExit (table.at (10, y));
    EXPECT_FALSE (list.isTimerRunning());

    // At the top edge it scrolls back, and never above the first row.
    list.itemDragEnter (table.at (10, 3));
    for (int i = 0; i < 40; ++i)
        list.timerCallback();
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);
}
