#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One program of an installed preset in the preset tree. Selecting it makes that program the
// current sound; dragging selected leaves onto the program list copies them into the library.
class PresetDataItem : public juce::TreeViewItem
{
public:
    PresetDataItem (int presetIndexToShow, int programIndexToShow)
        : presetIndex (presetIndexToShow), programIndex (programIndexToShow) {}

    bool mightContainSubItems() override { return false; }
    // "Preset:<preset>-<program>".
    juce::String getUniqueName() const override;
    int getItemHeight() const override;
    bool canBeSelected() const override { return true; }

    // "[nnn] name", the name read from the installed presets at every paint.
    void paintItem (juce::Graphics& g, int width, int height) override;

    // On selection: the program becomes the current one (sent to the instrument) unless it is
    // already, and the program list's selection is emptied. Deselection does nothing.
    void itemSelectionChanged (bool isNowSelected) override;

    // ["PresetDataDragItem", [ids]] of every selected program leaf of the tree, in tree order.
    juce::var getDragSourceDescription() override;

    const juce::int32 presetIndex;
    const juce::int32 programIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDataItem)
};
