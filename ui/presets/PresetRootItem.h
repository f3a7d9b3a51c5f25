#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The branch of one installed preset in the preset tree; its leaves are the preset's programs.
class PresetRootItem : public juce::TreeViewItem
{
public:
    explicit PresetRootItem (int presetIndexToShow) : presetIndex (presetIndexToShow) {}

    bool mightContainSubItems() override { return true; }
    // The preset's "DataID", so that openness kept by unique name follows the preset.
    juce::String getUniqueName() const override;
    int getItemHeight() const override;
    bool canBeSelected() const override { return true; }

    // The preset's name, read from the installed presets at every paint; no selection highlight.
    void paintItem (juce::Graphics& g, int width, int height) override;

    const juce::int32 presetIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetRootItem)
};
