#include "data/PresetLibrary.h"

namespace x40893_data
{

PresetLibrary::~PresetLibrary()
{
    // Last installed first.
    while (! presets.empty())
        presets.pop_back();
}

PresetData& PresetLibrary::getPresetData (int presetIndex)
{
    if (presetIndex >= 0 && presetIndex < getNumPresets())
        return presets[(size_t) presetIndex];

    return sparePreset;
}

const PresetData& PresetLibrary::getPresetData (int presetIndex) const
{
    return const_cast<PresetLibrary*> (this)->getPresetData (presetIndex);
}

void PresetLibrary::clear()
{
    presets.clear();
}

void PresetLibrary::append (const PresetData& preset)
{
    // A deque never moves the presets already listed: an append copies one preset, whatever
    // the number before it.
    presets.push_back (preset);
}

} // namespace x40893_data
