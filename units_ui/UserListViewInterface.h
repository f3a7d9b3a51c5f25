#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// What a user-unit table asks of its view: its shape and how its rows and cells look.
// Message thread only.
class UserListViewInterface
{
public:
    virtual ~UserListViewInterface() = default;

    virtual int getNumRows() = 0;
    // Column ids run from 1 to this number.
    virtual int getNumColumns() = 0;
    virtual juce::String getColumnName (int columnId) = 0;
    virtual int getColumnWidth (int columnId) = 0;
    virtual int getColumnMinimumWidth (int columnId) = 0;
    // The framework's table-header column flags.
    virtual int getColumnPropertyFlags (int columnId) = 0;
    virtual void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) = 0;
    virtual void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) = 0;
    // A cell component, or nullptr for a cell that is only painted.
    virtual juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) = 0;
};
} // namespace ui
