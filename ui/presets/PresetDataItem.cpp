/*
 * A tree row for one program of one preset. It paints the program's 1-based number and name, read
 * from the preset library. Selecting the row makes that program current and transmits it. As a
 * drag source, it describes every selected program row of its tree by preset and program index.
 */
#include "ui/presets/PresetDataItem.h"

#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "ui/presets/PresetTreePainting.h"
#include "ui/widgets/ListRowHeight.h"
#include "ui/widgets/PresetDataDragItem.h"

juce::String PresetDataItem::getUniqueName() const
{
    // For example, preset 2, program 5 gives "Preset:2-5".
    return "Preset:" + juce::String (presetIndex) + "-" + juce::String (programIndex);
}

int PresetDataItem::getItemHeight() const
{
    return ui::getListRowHeight();
}

void PresetDataItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
    {
        g.setColour (juce::Colour (0xff333333));
        g.fillRect (0, 0, width, height);
    }

    const auto& program = x40893_data::DataCenter::getInstance()->presetLibrary.getPresetData (presetIndex)
                              .getProgram (programIndex);
    // programIndex 0 is shown as "[001] " followed by the name.
    ui::paintPresetTreeText (g, juce::String::formatted ("[%03d] ", programIndex + 1) + program.getProgramName(),
                             width, height);
}

void PresetDataItem::itemSelectionChanged (bool isNowSelected)
{
    if (! isNowSelected)
        return;

    auto* current = x40893_data::CurrentProgramData::getInstance();
    // Reselecting the current preset program neither transmits again nor touches the selection.
    if (current->source == x40893_data::CurrentProgramData::PresetProgram
        && current->presetIndex == presetIndex && current->programIndex == programIndex)
        return;

    current->selectPresetProgram (presetIndex, programIndex);
    current->transmitAndNotify();

    // setSelectedPrograms gets an empty list once a preset program has become current.
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({});
}

juce::var PresetDataItem::getDragSourceDescription()
{
    ui::PresetDataDragItem dragItem;

    auto* tree = getOwnerView();
    if (tree == nullptr)
        return dragItem.toVar();

    // The whole preset index is kept (not only its low bits), so a drag out of any preset,
    // however many are installed, copies that preset's programs.
    const int numSelected = tree->getNumSelectedItems();
    for (int i = 0; i < numSelected; ++i)
    {
        auto* item = tree->getSelectedItem (i);
        auto* branch = item != nullptr ? item->getParentItem() : nullptr;
        // Only rows two levels below a branch count, meaning program rows under a preset under a
        // parent; anything else selected is skipped.
        if (branch == nullptr || branch->getParentItem() == nullptr)
            continue;

        // The branch's index is the preset and the row's index is the program: the second row of
        // the fourth preset adds (3, 1).
        dragItem.addProgram (branch->getIndexInParent(), item->getIndexInParent());
    }

    return dragItem.toVar();
}
