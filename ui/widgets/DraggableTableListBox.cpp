/*
 * A table list box that acts as a drop target. During a drag it tracks the row under the pointer
 * and the row boundary nearest to it, auto-scrolls while the pointer is near the top or bottom
 * edge, and passes interest checks and drops on to a listener. Drag enter and move update the
 * tracked position; exit and drop reset it and stop the timer. Each timer tick scrolls, then
 * re-tracks the last pointer position so the marker follows the rows.
 */
#include "ui/widgets/DraggableTableListBox.h"

#include <algorithm>
#include <cmath>

namespace ui
{
DraggableTableListBox::DraggableTableListBox (const juce::String& componentName, juce::TableListBoxModel* model,
                                              DraggableTableListBoxListener* dropListener)
    : juce::TableListBox (componentName, model), listener (dropListener)
{
}

DraggableTableListBox::~DraggableTableListBox()
{
    // The timer is stopped here so that no callback reaches a list that is being destroyed.
    stopTimer();
}

bool DraggableTableListBox::isInterestedInDragSource (const SourceDetails& details)
{
    return listener != nullptr
        && listener->isInterestedInDragSource (details.description, details.sourceComponent.get(), details.localPosition);
}

void DraggableTableListBox::itemDragEnter (const SourceDetails& details)
{
    dragging = true;
    trackPosition (details.localPosition);
    repaint();
}

void DraggableTableListBox::itemDragMove (const SourceDetails& details)
{
    trackPosition (details.localPosition);
    repaint();
}

void DraggableTableListBox::itemDragExit (const SourceDetails&)
{
    // Leaving the list clears the marker and stops any auto-scrolling.
    resetDragState();
    repaint();
}

void DraggableTableListBox::itemDropped (const SourceDetails& details)
{
    // The list may have scrolled under a pointer that did not move since the last drag move:
    // the drop goes where the pointer is now.
    trackPosition (details.localPosition);

    if (listener != nullptr)
        listener->itemDropped (details.description, details.sourceComponent.get(), details.localPosition);

    resetDragState();
    repaint();
}

void DraggableTableListBox::resetDragState()
{
    dragging = false;
    insertIndex = -1;
    hoverRow = -1;
    scrollSpeed = 0.0;
    updateAutoScrollTimer();
}

void DraggableTableListBox::updateAutoScrollTimer()
{
    // The timer runs only while a drag hovers near an edge: an idle list wakes nobody.
    if (dragging && scrollSpeed != 0.0)
    {
        if (! isTimerRunning())
            startTimer (autoScrollIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void DraggableTableListBox::trackPosition (juce::Point<int> position)
{
    lastPosition = position;
    scrollSpeed = getAutoScrollSpeed (position.y);
    updateAutoScrollTimer();

    auto* viewport = getViewport();
    const int rowH = juce::jmax (1, getRowHeight());
    const int rows = getNumRows();
    const int top = viewport != nullptr ? viewport->getY() : getHeaderHeight();
    const int visibleHeight = viewport != nullptr ? viewport->getMaximumVisibleHeight() : getHeight() - top;
    const int scrollY = viewport != nullptr ? viewport->getViewPositionY() : 0;

    // Only a pointer over the visible rows names a row: over the header, or over a horizontal
    // scroll bar below the rows, it would name a row the user cannot see.
    const bool overRows = juce::isPositiveAndBelow (position.x, getWidth())
                       && position.y >= top && position.y < top + visibleHeight;

    if (! overRows)
    {
        insertIndex = hoverRow = -1;
        return;
    }

    const int contentY = position.y + scrollY - top;
    // insertIndex rounds to the nearest boundary while hoverRow truncates: with 20-pixel rows,
    // contentY 29 gives boundary 1 and row 1, and contentY 31 gives boundary 2 but still row 1.
    insertIndex = juce::jlimit (0, rows, (contentY + rowH / 2) / rowH);
    hoverRow = contentY / rowH;

    // Below the last row there is still an insert boundary, clamped to rows, but no hovered row.
    if (! juce::isPositiveAndBelow (hoverRow, rows))
        hoverRow = -1;
}

double DraggableTableListBox::getAutoScrollSpeed (int y) const
{
    const int headerH = getHeaderHeight();
    const int half = getRowHeight() / 2;
    const int h = getHeight();

    // A negative value scrolls up. Over the header the speed is the band maximum. In the half-row
    // bands at the top and bottom it grows with the square of the depth into the band: with
    // 20-pixel rows, a pointer 5 pixels into the top band gives -25/3600.
    if (y < headerH)
        return -(double) (half * half) / 3600.0;

    if (y < headerH + half)
    {
        const int d = headerH + half - y;
        return -(double) (d * d) / 3600.0;
    }

    if (y > h - half)
    {
        const int d = y - (h - half) + 1;
        return (double) (d * d) / 3600.0;
    }

    return 0.0;
}

void DraggableTableListBox::timerCallback()
{
    if (! dragging || scrollSpeed == 0.0)
    {
        stopTimer();
        return;
    }

    auto* viewport = getViewport();
    if (viewport == nullptr)
        return;

    const int scrollY = viewport->getViewPositionY();
    const int range = (viewport->getViewedComponent() != nullptr ? viewport->getViewedComponent()->getHeight() : 0)
                    - viewport->getViewHeight();
    const double proportion = range > 0 ? (double) scrollY / (double) range : 0.0;
    // The speed is added to the scroll position as a fraction of the scroll range, then turned
    // back into pixels; any result below 1 snaps to the very top.
    auto newY = (int) std::lround ((proportion + scrollSpeed) * (double) range);

    if (newY < 1)
        newY = 0;

    viewport->setViewPosition (viewport->getViewPositionX(), newY);

    // The marker follows the rows that now lie under the pointer.
    const auto oldInsert = insertIndex, oldHover = hoverRow;
    trackPosition (lastPosition);
    if (oldInsert != insertIndex || oldHover != hoverRow)
        repaint();
}
std::vector<int> DraggableTableListBox::getSelectedRowList() const
{
    std::vector<int> rows;
    const auto selection = getSelectedRows();
    const int numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;

    for (int i = 0; i < selection.getNumRanges(); ++i)
    {
        const auto range = selection.getRange (i);
        // Ranges are clipped to the model's current row count, so a selection that outlived
        // removed rows yields no stale rows.
        for (int row = juce::jmax (0, range.getStart()); row < juce::jmin (numRows, range.getEnd()); ++row)
            rows.push_back (row);
    }

    return rows;
}

void DraggableTableListBox::selectRowList (const std::vector<int>& rows, juce::NotificationType notification)
{
    juce::SparseSet<int> selection;
    for (auto row : keepExistingRows (rows))
        selection.addRange ({ row, row + 1 });

    setSelectedRows (selection, notification);
}

// Drops rows outside the model, then sorts the rest and removes duplicates: {5, 2, 2, 900} with 10
// rows gives {2, 5}.
std::vector<int> DraggableTableListBox::keepExistingRows (std::vector<int> rows) const
{
    const int numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;
    rows.erase (std::remove_if (rows.begin(), rows.end(), [numRows] (int r) { return ! juce::isPositiveAndBelow (r, numRows); }),
                rows.end());
    std::sort (rows.begin(), rows.end());
    rows.erase (std::unique (rows.begin(), rows.end()), rows.end());
    return rows;
}

void DraggableTableListBox::paintDropMark (juce::Graphics& g, int row, int width, int height, bool copyStyle,
                                           juce::Colour insertColour, juce::Colour copyColour) const
{
    if (! dragging)
        return;

    // A copy drop highlights the whole hovered row; an insert drop draws a 2-pixel line on the
    // boundary instead.
    if (copyStyle)
    {
        if (row == hoverRow)
        {
            g.setColour (copyColour);
            g.fillRect (0, 0, width, height);
        }
        return;
    }

    if (insertIndex < 0)
        return;

    const int numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;
    // The boundary after the last row has no row below it, so its line is drawn at the bottom of
    // the last row rather than at the top of row insertIndex.
    const bool behindLastRow = insertIndex >= numRows;

    if (row == (behindLastRow ? insertIndex - 1 : insertIndex))
    {
        g.setColour (insertColour);
        g.fillRect (0, behindLastRow ? height - 2 : 0, width, 2);
    }
}
} // namespace ui
