/*
 * Packs dragged preset programs into int ids for the drag description and unpacks them, keeping
 * only non-negative ids after a read.
 */
#include "ui/widgets/PresetDataDragItem.h"

#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragTypeNames.h"

#include <algorithm>

namespace ui
{
PresetDataDragItem::PresetDataDragItem() : typeName (dragTypeNames::presetData) {}

bool PresetDataDragItem::addProgram (int presetIndex, int programIndex)
{
    // These bounds keep makeId from overflowing or mixing its two fields; for example, preset 3
    // and program 5 give (3 << 10) | 5 = 3077.
    if (presetIndex < 0 || presetIndex > maxPresetIndex || programIndex < 0 || programIndex > programMask)
        return false;

    presetIds.push_back (makeId (presetIndex, programIndex));
    return true;
}

juce::var PresetDataDragItem::toVar() const
{
    return makeDragDescription (typeName, presetIds);
}

void PresetDataDragItem::fromVar (const juce::var& description)
{
    // Each read starts empty, which drops any earlier content.
    typeName = {};
    presetIds.clear();
    valid = readDragDescription (description, typeName, presetIds);
    presetIds.erase (std::remove_if (presetIds.begin(), presetIds.end(), [] (int id) { return id < 0; }), presetIds.end());
}
} // namespace ui
