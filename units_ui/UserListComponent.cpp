/*
 * Hosts a draggable table for one user-unit list and serves as its model and drop listener,
 * passing painting to the view and selections and drops to the controller. A drop is taken only
 * from this same table: with Alt held it copies onto the hovered row, and otherwise it reorders
 * around the insertion boundary. Data changes and tab switches both end in a controller refresh.
 */
#include "units_ui/UserListComponent.h"

#include "base/CQRVResource.h"
#include "data/tuning/TuningGlobals.h"
#include "units_ui/UserListDragItem.h"
#include "ui/AlertDialogComponent.h"
#include "ui/TuningPageActivation.h"
#include "ui/widgets/TableColumns.h"
#include "ui/widgets/DragCopyTarget.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragInsertOrder.h"

#include <list>
#include <numeric>

namespace
{
const juce::Colour headerColour (0xff111111);
} // namespace

// The table gets this object as both its model and its drop listener, and dataRegistration
// subscribes it to the data broadcaster for its whole lifetime.
UserListComponent::UserListComponent (ui::UserListViewInterface* listView, ui::UserListControllerInterface* listController)
    : view (listView),
      controller (listController),
      table (std::make_unique<ui::DraggableTableListBox> (juce::String(), this, this)),
      dataRegistration (*data::DataChangeBroadcaster::getInstance(), *this)
{
    addAndMakeVisible (*table);
    table->setName ("userList");

    ui::addColumnsOfView (*table, *view, headerColour);

    setSize (600, 400);

    // The row count is loaded first, so row 0 exists by the time it is selected, scrolled to and
    // made the only selection.
    table->updateContent();
    table->selectRow (0, false, true);
}

UserListComponent::~UserListComponent() = default;

void UserListComponent::paint (juce::Graphics& g)
{
    g.fillAll (headerColour);
}

void UserListComponent::resized()
{
    table->setBounds (getLocalBounds());
}

int UserListComponent::getNumRows()
{
    return view->getNumRows();
}

void UserListComponent::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // The view paints first and the drop mark goes over it; Alt held while painting shows the copy
    // style, matching what a drop does with Alt held.
    view->paintRowBackground (g, row, width, height, selected);
    table->paintDropMark (g, row, width, height, juce::ModifierKeys::getCurrentModifiers().isAltDown(),
                          insertLineColour, copyTargetColour);
}

void UserListComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    g.setColour (juce::Colours::white);
    view->paintCell (g, row, columnId, width, height, selected);
}

juce::Component* UserListComponent::refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing)
{
    return view->refreshComponentForCell (row, columnId, selected, existing);
}

std::vector<int> UserListComponent::getSelectedRowList() const
{
    return table->getSelectedRowList();
}

void UserListComponent::selectedRowsChanged (int)
{
    // The rows reach the controller before selectionChanged, the order its interface asks for.
    controller->setSelectedRows (getSelectedRowList());
    controller->selectionChanged();
}

juce::var UserListComponent::getDragSourceDescription (const juce::SparseSet<int>& rowsToDrag)
{
    std::vector<int> rows;
    // SparseSet indexing yields rows in ascending order, and rows at or beyond the current row
    // count are left out.
    for (int i = 0; i < rowsToDrag.size(); ++i)
        if (juce::isPositiveAndBelow (rowsToDrag[i], getNumRows()))
            rows.push_back (rowsToDrag[i]);

    return ui::UserListDragItem (dragTypeName, std::move (rows)).toVar();
}

void UserListComponent::dataChanged()
{
    table->updateContent();
    table->repaint();
    controller->refresh();
}

void UserListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* tabBar = dynamic_cast<juce::TabbedButtonBar*> (source);
    if (tabBar == nullptr)
        return;

    // Leaving for any page other than the tuning page clears tuningPageActive; either way, the
    // controller then refreshes with the current selection.
    if (tabBar->getCurrentTabIndex() != ui::TuningPageActivation::tuningPageIndex)
        tuningPageActive = 0;

    controller->setSelectedRows (getSelectedRowList());
    controller->refresh();
}

bool UserListComponent::isDragOfThisList (const juce::var& description, juce::Component* source) const
{
    // Comparing the source with this table refuses drags started in any other list, even one that
    // uses the same type name.
    return source != nullptr && source == table.get() && ui::isDragDescriptionOfType (dragTypeName, description);
}

bool UserListComponent::isInterestedInDragSource (const juce::var& description, juce::Component* source, juce::Point<int>)
{
    return isDragOfThisList (description, source);
}

std::vector<int> UserListComponent::readDraggedRows (const juce::var& description) const
{
    ui::UserListDragItem item;
    item.fromVar (description);
    // Slots are checked against the row count at the moment of the drop, not at the start of the
    // drag.
    return table->keepExistingRows (item.slots);
}

void UserListComponent::itemDropped (const juce::var& description, juce::Component* source, juce::Point<int>)
{
    if (! isDragOfThisList (description, source))
        return;

    const auto dragged = readDraggedRows (description);
    if (dragged.empty())
        return;

    const int rows = getNumRows();

    // Alt is read at the moment of the drop, so pressing or releasing it during the drag switches
    // between copy and move.
    if (juce::ModifierKeys::getCurrentModifiers().isAltDown())
    {
        const int hoverRow = table->getHoverRow();
        if (hoverRow < 0)
            return;

        ui::DragCopyTarget copy (rows);
        // copy.targets maps each target row to its source row, as copyRows expects; an empty map
        // means there is nothing to copy.
        copy.calculate (hoverRow, dragged);
        if (copy.targets.empty())
            return;

        if (! controller->copyRows (copy.targets, hoverRow))
        {
            // The selection stays where it was; the reason shows once the drop has ended.
            juce::MessageManager::callAsync ([]
            {
                // The lambda captures nothing, so the message does not depend on this component
                // still existing when it runs.
                AlertDialogComponent::showMessage (CQRVResource::getLocalizedString ("CommonErrorDialogTitle"),
                                                   CQRVResource::getLocalizedString ("UserListCopyRefusedOnDeviceUnit"));
            });
            return;
        }

        std::vector<int> targetRows;
        for (const auto& entry : copy.targets)
            targetRows.push_back (entry.first);
        table->selectRowList (targetRows, juce::sendNotification);
        return;
    }

    const int insertIndex = table->getInsertIndex();
    if (insertIndex < 0)
        return;

    // The current order is the identity sequence 0 to rows - 1; for 4 rows it is {0, 1, 2, 3},
    // which DragInsertOrder rearranges around insertIndex into newOrder.
    std::list<int> currentOrder ((size_t) rows);
    std::iota (currentOrder.begin(), currentOrder.end(), 0);

    ui::DragInsertOrder order (&currentOrder);
    order.calculate (insertIndex, dragged);
    controller->moveRows (order.newOrder, insertIndex);
    table->selectRowList (order.movedPositions, juce::sendNotification);
}
