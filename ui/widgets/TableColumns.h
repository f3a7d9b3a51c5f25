#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The columns a list's view describes (ids 1 to its column count), on the dark header that the
// program list and the user-unit lists share; no header menu, several rows selectable.
template <typename View>
void addColumnsOfView (juce::TableListBox& table, View& view, juce::Colour headerColour)
{
    auto& header = table.getHeader();

    for (int id = 1; id <= view.getNumColumns(); ++id)
    {
        header.setColour (juce::TableHeaderComponent::textColourId, juce::Colours::white);
        header.setColour (juce::TableHeaderComponent::backgroundColourId, headerColour);
        header.setColour (juce::TableHeaderComponent::highlightColourId, headerColour);
        header.addColumn (view.getColumnName (id), id, view.getColumnWidth (id), view.getColumnMinimumWidth (id),
                          -1, view.getColumnPropertyFlags (id), -1);
    }

    header.setPopupMenuActive (false);
    table.setMultipleSelectionEnabled (true);
}
} // namespace ui
