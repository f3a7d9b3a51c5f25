#pragma once

#include "data/PresetData.h"
#include <deque>

namespace x40893_data
{

// The installed presets, in the order of the installed-preset catalogue.
class PresetLibrary : public data::Data
{
public:
    PresetLibrary() = default;
    ~PresetLibrary() override;

    // Preset i for 0 <= i < getNumPresets(), else the spare preset (silently).
    PresetData& getPresetData (int presetIndex);
    const PresetData& getPresetData (int presetIndex) const;

    int getNumPresets() const noexcept { return (int) presets.size(); }

    // Used only when the application rebuilds the list from the installed-preset folder.
    void clear();
    void append (const PresetData& preset);

private:
    std::deque<PresetData> presets;
    PresetData sparePreset;
};

} // namespace x40893_data
