/*
 * Drives the library program table. The list box asks this model for rows, painting and cell
 * components, and all of that is passed on to the view. Mouse presses, drags and drops are handled
 * here, and their effect on the model goes to the controller. The selection stays in step with the
 * SelectedProgramStatus singleton both ways: a change made in the table is published, and a
 * published change is applied with dontSendNotification. dragKind is set when a drag is accepted
 * and decides whether the drop mark is painted in copy style.
 */
#include "ui/programlist/ProgramListComponent.h"

#include "data/tuning/TuningGlobals.h"
#include "ui/widgets/TableColumns.h"
#include "ui/widgets/DragCopyPreset.h"
#include "ui/widgets/DragCopyTarget.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragInsertOrder.h"
#include "ui/widgets/PresetDataDragItem.h"
#include "ui/widgets/ProgramListDragItem.h"

#include <algorithm>
#include <list>
#include <numeric>

namespace
{
// Manhattan distance in pixels from the press: a move of 3 across and 2 down adds up to 5 and
// starts a drag, while 2 and 2 does not.
constexpr int dragStartDistance = 5;
const juce::Colour headerColour (0xff111111);
} // namespace

ProgramListComponent::ProgramListComponent (ui::ProgramListViewInterface* listView,
                                            ui::ProgramListControllerInterface* listController)
    : view (listView),
      controller (listController),
      listBox (std::make_unique<ui::DraggableTableListBox> (juce::String(), this, this)),
      viewRegistration (*listView, *this),
      dataRegistration (*data::DataChangeBroadcaster::getInstance(), *this),
      selectionRegistration (*ui::SelectedProgramStatus::getInstance(), *this)
{
    addAndMakeVisible (*listBox);
    listBox->setName ("ProgramList");

    ui::addColumnsOfView (*listBox, *view, headerColour);

    setSize (600, 400);

    // The published selection, all of it, without publishing it again.
    selectedProgramStatusChanged();
}

ProgramListComponent::~ProgramListComponent() = default;

void ProgramListComponent::paint (juce::Graphics& g)
{
    g.fillAll (headerColour);
}

void ProgramListComponent::resized()
{
    listBox->setBounds (getLocalBounds());
}

int ProgramListComponent::getNumRows()
{
    return view->getNumRows();
}

void ProgramListComponent::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    view->paintRowBackground (g, row, width, height, selected);

    // A preset drop always copies. A program drop copies only while Alt is held, so the mark
    // follows the key as it changes during the drag.
    const bool copyStyle = dragKind == dragKindPresets || juce::ModifierKeys::getCurrentModifiers().isAltDown();
    listBox->paintDropMark (g, row, width, height, copyStyle, insertMarkerColour, copyTargetColour);
}

void ProgramListComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    g.setColour (juce::Colours::white);
    view->paintCell (g, row, columnId, width, height, selected);
}

juce::Component* ProgramListComponent::refreshComponentForCell (int row, int columnId, bool selected,
                                                                juce::Component* existing)
{
    return view->refreshComponentForCell (row, columnId, selected, existing);
}

std::vector<int> ProgramListComponent::getSelectedRowList() const
{
    return listBox->getSelectedRowList();
}

void ProgramListComponent::selectRows (const std::vector<int>& rows, juce::NotificationType notification)
{
    listBox->selectRowList (rows, notification);
}

void ProgramListComponent::publishSelection()
{
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (getSelectedRowList());
}

void ProgramListComponent::selectedRowsChanged (int)
{
    // Each selection change that reaches the table is published first, then handed to the
    // controller.
    publishSelection();
    controller->selectionChanged();
}

juce::var ProgramListComponent::getDragSourceDescription (const juce::SparseSet<int>&)
{
    // The drag carries the selection taken from the list box, not the set passed in.
    return ui::ProgramListDragItem (programDragTypeName, getSelectedRowList()).toVar();
}

void ProgramListComponent::dataChanged()
{
    // The row count may have changed, so the content is updated first; the repaint covers rows
    // whose number stayed the same.
    listBox->updateContent();
    listBox->repaint();
    controller->refresh();
}

void ProgramListComponent::selectedProgramStatusChanged()
{
    selectRows (ui::SelectedProgramStatus::getInstance()->getSelectedPrograms(), juce::dontSendNotification);
}

void ProgramListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* tabBar = dynamic_cast<juce::TabbedButtonBar*> (source);
    // Only a tab bar switching to its first tab is acted on; other broadcasters and other tabs are
    // ignored.
    if (tabBar == nullptr || tabBar->getCurrentTabIndex() != 0)
        return;

    tuningPageActive = 0;
    // Back on this tab, the table takes the published selection silently, then publishes it and
    // refreshes the controller, but does not call selectionChanged.
    selectedProgramStatusChanged();
    publishSelection();
    controller->refresh();
}

void ProgramListComponent::listItemMouseDown (int row, const juce::MouseEvent& event)
{
    // Reset on every press, so a release only looks at the press just before it.
    mouseDownOnSelectedRow = false;

    // A press on a selected row keeps the selection, so that all of it can be dragged.
    if (listBox->isRowSelected (row))
    {
        mouseDownOnSelectedRow = true;
        return;
    }

    listBox->selectRowsBasedOnModifierKeys (row, event.mods, false);
}

void ProgramListComponent::listItemMouseUp (int row, const juce::MouseEvent& event)
{
    // Only a click selects on release; the release that ends a drag leaves the selection to
    // the drop.
    if (mouseDownOnSelectedRow && event.mouseWasClicked())
        listBox->selectRowsBasedOnModifierKeys (row, event.mods, true);
}

void ProgramListComponent::listItemMouseDrag (int row, const juce::MouseEvent& event)
{
    // Only one drag runs at a time; later drag events of the same gesture stop here.
    if (isDragAndDropActive())
        return;

    auto* rowComponent = listBox->getComponentForRowNumber (row);
    if (rowComponent == nullptr)
        return;

    const auto down = event.getMouseDownPosition().roundToInt();
    const auto now = event.getPosition();
    if (std::abs (now.x - down.x) + std::abs (now.y - down.y) < dragStartDistance)
        return;

    const ui::ProgramListDragItem item (programDragTypeName, getSelectedRowList());
    // An empty selection starts no drag.
    if (item.programs.empty())
        return;

    const auto image = rowComponent->createComponentSnapshot (rowComponent->getLocalBounds(), true, 1.0f);
    // With this offset the image's left edge lines up with this list's left edge and its top with
    // the pointer.
    const juce::Point<int> imageOffset (-event.getEventRelativeTo (this).x, 0);

    // The drag may end outside this list (on a favourite), so its image travels on the
    // desktop rather than inside this component.
    startDragging (item.toVar(), this, juce::ScaledImage (image), true, &imageOffset, &event.source);
}

bool ProgramListComponent::isInterestedInDragSource (const juce::var& description, juce::Component*, juce::Point<int>)
{
    // The kind is recorded on acceptance, so paintRowBackground can choose the mark style while
    // the drag hovers.
    if (ui::isDragDescriptionOfType (programDragTypeName, description))
    {
        dragKind = dragKindPrograms;
        return true;
    }

    if (ui::isDragDescriptionOfType (presetDragTypeName, description))
    {
        dragKind = dragKindPresets;
        return true;
    }

    return false;
}

std::vector<int> ProgramListComponent::readDraggedPrograms (const juce::var& description) const
{
    ui::ProgramListDragItem item;
    item.fromVar (description);
    return listBox->keepExistingRows (item.programs);
}

void ProgramListComponent::itemDropped (const juce::var& description, juce::Component*, juce::Point<int>)
{
    const int rows = getNumRows();
    // Each branch below returns without effect when the value it needs is negative.
    const int hoverRow = listBox->getHoverRow();
    const int insertIndex = listBox->getInsertIndex();

    if (ui::isDragDescriptionOfType (presetDragTypeName, description))
    {
        if (hoverRow < 0)
            return;

        ui::PresetDataDragItem item;
        item.fromVar (description);

        // Each entry of targets has its destination row first. These rows become the selection,
        // with notification rather than silently.
        ui::DragCopyPreset copy (rows);
        copy.calculate (hoverRow, item.presetIds);
        // When there are no targets, nothing is copied and the selection stays as it was.
        if (copy.targets.empty())
            return;

        controller->copyPresets (copy.targets);

        std::vector<int> targetRows;
        for (const auto& entry : copy.targets)
            targetRows.push_back (entry.first);
        selectRows (targetRows, juce::sendNotification);
        return;
    }

    if (! ui::isDragDescriptionOfType (programDragTypeName, description))
        return;

    const auto dragged = readDraggedPrograms (description);
    if (dragged.empty())
        return;

    // Alt is read at the moment of the drop, not at the start of the drag.
    if (juce::ModifierKeys::getCurrentModifiers().isAltDown())
    {
        if (hoverRow < 0)
            return;

        ui::DragCopyTarget copy (rows);
        copy.calculate (hoverRow, dragged);
        // The dragged rows are copied onto the targets computed from the hover row, and those
        // targets become the selection.
        controller->copyRows (copy.targets, hoverRow);

        std::vector<int> targetRows;
        for (const auto& entry : copy.targets)
            targetRows.push_back (entry.first);
        selectRows (targetRows, juce::sendNotification);
        return;
    }

    // A move needs an insertion gap, not a hover row.
    if (insertIndex < 0)
        return;

    // The identity order 0 to rows-1, for example 0 to 499, is handed to DragInsertOrder as a
    // list. The controller receives the whole resulting order, and movedPositions becomes the new
    // selection.
    std::list<int> currentOrder ((size_t) rows);
    std::iota (currentOrder.begin(), currentOrder.end(), 0);

    ui::DragInsertOrder order (&currentOrder);
    order.calculate (insertIndex, dragged);
    controller->moveRows (order.newOrder, insertIndex);
    selectRows (order.movedPositions, juce::sendNotification);
}
