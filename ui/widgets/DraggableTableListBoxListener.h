#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// What a DraggableTableListBox asks of its owner: whether a drag is welcome, and what a drop
// does. The arguments are those of the framework's drag source details; the position is in
// the list box's coordinates.
class DraggableTableListBoxListener
{
public:
    virtual ~DraggableTableListBoxListener() = default;

    virtual bool isInterestedInDragSource (const juce::var& description, juce::Component* sourceComponent,
                                           juce::Point<int> position) = 0;

    virtual void itemDropped (const juce::var& description, juce::Component* sourceComponent,
                              juce::Point<int> position) = 0;
};
} // namespace ui
