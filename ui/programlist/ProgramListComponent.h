#pragma once

#include "base/ScopedListenerRegistration.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "ui/programlist/ProgramListControllerInterface.h"
#include "ui/programlist/ProgramListViewInterface.h"
#include "ui/widgets/DraggableTableListBox.h"

#include <memory>

// The table of the 500 library programs on the program page. It joins the view (rows, cells,
// painting), the controller (what selections and drops do to the model), the published program
// selection and the data-change broadcaster. It starts row drags, takes dropped program rows
// (a move, or a copy with Alt) and dropped preset programs, draws the drop marker, and keeps
// its selection and the published one equal. Row r is program r.
class ProgramListComponent : public juce::Component,
                             public juce::TableListBoxModel,
                             public data::DataChangeObserver,
                             public ui::DraggableTableListBoxListener,
                             public juce::DragAndDropContainer,
                             public ui::SelectedProgramStatusObserver,
                             public ui::ProgramListViewListener,
                             public juce::ChangeListener
{
public:
    ProgramListComponent (ui::ProgramListViewInterface* view, ui::ProgramListControllerInterface* controller);
    ~ProgramListComponent() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    void dataChanged() override;
    void selectedProgramStatusChanged() override;

    void listItemMouseDown (int row, const juce::MouseEvent& event) override;
    void listItemMouseUp (int row, const juce::MouseEvent& event) override;
    void listItemMouseDrag (int row, const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const juce::var& description, juce::Component* source, juce::Point<int> position) override;
    void itemDropped (const juce::var& description, juce::Component* source, juce::Point<int> position) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    ui::DraggableTableListBox& getListBox() noexcept { return *listBox; }

    // Set by the owner right after construction.
    juce::Colour insertMarkerColour { 0xff333333 };
    juce::Colour copyTargetColour { 0xdd333333 };
    juce::String programDragTypeName { "ProgramListDragItem" };
    juce::String presetDragTypeName { "PresetDataDragItem" };

    static constexpr int dragKindPrograms = 1;
    static constexpr int dragKindPresets = 2;

private:
    std::vector<int> getSelectedRowList() const;
    void selectRows (const std::vector<int>& rows, juce::NotificationType notification);
    void publishSelection();
    // The dragged program numbers as rows of this list: in range, each once, ascending.
    std::vector<int> readDraggedPrograms (const juce::var& description) const;

    ui::ProgramListViewInterface* view;
    ui::ProgramListControllerInterface* controller;
    int dragKind = 0;
    bool mouseDownOnSelectedRow = false;
    std::unique_ptr<ui::DraggableTableListBox> listBox;

    // Last, so they leave their subjects before anything else of this object goes.
    ScopedListenerRegistration<ui::ProgramListViewInterface, ui::ProgramListViewListener> viewRegistration;
    ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> dataRegistration;
    ScopedListenerRegistration<ui::SelectedProgramStatus, ui::SelectedProgramStatusObserver> selectionRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListComponent)
};
