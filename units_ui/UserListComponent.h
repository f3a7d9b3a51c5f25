#pragma once

#include "base/ScopedListenerRegistration.h"
#include "data/DataChangeBroadcaster.h"
#include "units_ui/UserListControllerInterface.h"
#include "units_ui/UserListViewInterface.h"
#include "ui/widgets/DraggableTableListBox.h"

#include <memory>
#include <vector>

// The table of one user-unit list. It knows nothing of oscillators or effects: the view gives
// the rows, columns and painting, the controller turns selections and drops into changes of
// the model. Rows are dragged with the table's own row drag; dropped on their own list they
// move (or, with Alt held at the drop, copy; a copy the controller refuses leaves the selection
// and says why). The table follows every change of the model.
class UserListComponent : public juce::Component,
                          public juce::TableListBoxModel,
                          public data::DataChangeObserver,
                          public ui::DraggableTableListBoxListener,
                          public juce::DragAndDropContainer,
                          public juce::ChangeListener
{
public:
    UserListComponent (ui::UserListViewInterface* view, ui::UserListControllerInterface* controller);
    ~UserListComponent() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDrag) override;

    void dataChanged() override;

    // Rows of this list only: the four lists share one drag type, but the rows of one are slots
    // of another kind of unit than those of the others.
    bool isInterestedInDragSource (const juce::var& description, juce::Component* source, juce::Point<int> position) override;
    void itemDropped (const juce::var& description, juce::Component* source, juce::Point<int> position) override;

    // The main tab bar: any page but the tuning page ends its live sending.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    ui::DraggableTableListBox& getTable() noexcept { return *table; }

    // The selected rows that exist, ascending.
    std::vector<int> getSelectedRowList() const;

    // Set by the owner right after construction.
    juce::Colour insertLineColour { 0xffd3d3d3 };
    juce::Colour copyTargetColour { 0xffd3d3d3 };
    juce::String dragTypeName;

private:
    bool isDragOfThisList (const juce::var& description, juce::Component* source) const;
    // The dragged rows as rows of this list: in range, each once, ascending.
    std::vector<int> readDraggedRows (const juce::var& description) const;

    ui::UserListViewInterface* view;
    ui::UserListControllerInterface* controller;
    std::unique_ptr<ui::DraggableTableListBox> table;

    // Last, so it leaves the broadcaster before anything else of this object goes.
    ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> dataRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserListComponent)
};
