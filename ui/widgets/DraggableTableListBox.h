#pragma once

#include "ui/widgets/DraggableTableListBoxListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui
{
// A table whose rows take drops from drags inside the application. While an accepted drag
// hovers over it, it knows the row boundary where a move would insert and the row under the
// pointer, and scrolls itself when the pointer nears its top or bottom edge. What to accept
// and what a drop does is the listener's; the owner's row painting draws the drop marker from
// isDragging(), getInsertIndex() and getHoverRow(). The auto-scroll timer runs only while a
// drag hovers near an edge.
class DraggableTableListBox : public juce::TableListBox,
                              public juce::DragAndDropTarget,
                              public juce::Timer
{
public:
    static constexpr int autoScrollIntervalMs = 100;

    DraggableTableListBox (const juce::String& componentName, juce::TableListBoxModel* model,
                           DraggableTableListBoxListener* listener);
    ~DraggableTableListBox() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void timerCallback() override;

    // The auto-scroll step per tick for a pointer at y, as a signed fraction of the scroll range.
    double getAutoScrollSpeed (int y) const;

    // The selected rows that exist, ascending.
    std::vector<int> getSelectedRowList() const;
    // Selects exactly the given rows (those that exist).
    void selectRowList (const std::vector<int>& rows, juce::NotificationType notification);
    // Dragged rows as rows of this table: those that exist, each once, ascending.
    std::vector<int> keepExistingRows (std::vector<int> rows) const;

    // Paints the drop mark on a row while a drag hovers: with copyStyle the hovered row is
    // filled, otherwise a bar marks the insertion boundary (at the bottom of the last row for
    // an insertion behind it). Owners call it after painting the row's background.
    void paintDropMark (juce::Graphics& g, int row, int width, int height, bool copyStyle,
                        juce::Colour insertColour, juce::Colour copyColour) const;

    bool isDragging() const noexcept     { return dragging; }
    int getInsertIndex() const noexcept  { return insertIndex; }
    int getHoverRow() const noexcept     { return hoverRow; }
    double getScrollSpeed() const noexcept { return scrollSpeed; }

private:
    // Recomputes the insertion boundary and the hovered row for a pointer at position (in this
    // list box), against the current scroll position.
    void trackPosition (juce::Point<int> position);
    void resetDragState();
    void updateAutoScrollTimer();

    DraggableTableListBoxListener* listener;
    bool dragging = false;
    int insertIndex = -1;
    int hoverRow = -1;
    double scrollSpeed = 0.0;
    juce::Point<int> lastPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableTableListBox)
};
} // namespace ui
