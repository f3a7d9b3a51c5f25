/*
 * Answers the tree for one preset branch by looking the preset up by index in the data center's
 * library at each call, so the unique name and the painted name follow the current library.
 */
#include "ui/presets/PresetRootItem.h"

#include "data/DataCenter.h"
#include "ui/presets/PresetTreePainting.h"
#include "ui/widgets/ListRowHeight.h"

juce::String PresetRootItem::getUniqueName() const
{
    return x40893_data::DataCenter::getInstance()->presetLibrary.getPresetData (presetIndex).information.DataID;
}

int PresetRootItem::getItemHeight() const
{
    return ui::getListRowHeight();
}

void PresetRootItem::paintItem (juce::Graphics& g, int width, int height)
{
    const auto& preset = x40893_data::DataCenter::getInstance()->presetLibrary.getPresetData (presetIndex);
    ui::paintPresetTreeText (g, preset.information.Name, width, height);
}
