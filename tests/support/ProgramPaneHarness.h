#pragma once

// A program page built the way the main window builds it, laid out at the size it has there,
// with helpers that press on its cells and drop on its list through the framework's entry points.

#include "support/ProgramPageFixture.h"
#include "ui/programlist/ProgramListItemComponentWrapper.h"
#include "ui/programlist/ProgramPaneComponent.h"

#include <gtest/gtest.h>

namespace programpage
{
class ProgramPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pane = std::make_unique<ProgramPaneComponent>();
        pane->setBounds (0, 0, 1110, 650);
        pane->setVisible (true);
        flushMessages();
        settle();
    }

    void TearDown() override { pane = nullptr; }

    ProgramListComponent& list() { return pane->getLeftPane().getProgramList(); }
    ui::DraggableTableListBox& table() { return list().getListBox(); }

    // The cell component of a row's name (column 2) or tuning (column 7), scrolled into view.
    ProgramListItemComponentWrapper& cell (int row, int columnId)
    {
        table().scrollToEnsureRowIsOnscreen (row);
        auto* wrapper = dynamic_cast<ProgramListItemComponentWrapper*> (table().getCellComponent (columnId, row));
        if (wrapper == nullptr)
            throw std::runtime_error ("no cell component for row " + std::to_string (row));
        return *wrapper;
    }

    ProgramListItemLabel& nameLabel (int row) { return cell (row, 2).nameLabel; }
    ProgramListItemComboBox& tuningBox (int row) { return cell (row, 7).tuningComboBox; }

    // A click on a row's name, as the label receives it.
    void click (int row, juce::ModifierKeys mods = {})
    {
        auto& label = nameLabel (row);
        const juce::Point<float> at (20.0f, 10.0f);
        label.mouseDown (mouseEvent (label, at, mods.withFlags (juce::ModifierKeys::leftButtonModifier), at));
        label.mouseUp (mouseEvent (label, at, mods, at));
    }

    // A point in the list box over the upper or the lower half of a row (scrolled into view).
    juce::Point<int> overRow (int row, bool lowerHalf = false)
    {
        table().scrollToEnsureRowIsOnscreen (row);
        const auto bounds = table().getRowPosition (row, true);
        return { 100, bounds.getY() + (lowerHalf ? bounds.getHeight() - 3 : 3) };
    }

    // A drag that enters the list, moves to the position and is dropped there.
    void drop (const juce::var& description, juce::Point<int> position)
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &list(), position);
        ASSERT_TRUE (table().isInterestedInDragSource (details));
        table().itemDragEnter (details);
        table().itemDragMove (details);
        table().itemDropped (details);
        settle();
    }

    juce::var draggedSelection() { return list().getDragSourceDescription ({}); }

    std::vector<int> selectedRows()
    {
        std::vector<int> rows;
        const auto set = table().getSelectedRows();
        for (int i = 0; i < set.size(); ++i)
            rows.push_back (set[i]);
        return rows;
    }

    PageEnvironment environment;
    RecordingApplicationLink link;
    std::unique_ptr<ProgramPaneComponent> pane;
};
} // namespace programpage
