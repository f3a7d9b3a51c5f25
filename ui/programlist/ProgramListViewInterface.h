#pragma once

#include "base/ListenerHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Told of presses, drags and releases on the cells that hold their own components (name and
// tuning), so the list can select rows and start row drags from them.
class ProgramListViewListener
{
public:
    virtual ~ProgramListViewListener() = default;
    virtual void listItemMouseDown (int row, const juce::MouseEvent& event) = 0;
    virtual void listItemMouseUp (int row, const juce::MouseEvent& event) = 0;
    virtual void listItemMouseDrag (int row, const juce::MouseEvent& event) = 0;
};

// What the program list asks of the device-specific view: rows, columns, painting and the
// cell components. Its listeners hear the cells' mouse events.
class ProgramListViewInterface : public ListenerHolder<ProgramListViewListener>
{
public:
    ~ProgramListViewInterface() override = default;

    virtual int getNumRows() = 0;
    virtual int getNumColumns() = 0;
    virtual juce::String getColumnName (int columnId) = 0;
    virtual int getColumnWidth (int columnId) = 0;
    virtual int getColumnMinimumWidth (int columnId) = 0;
    virtual int getColumnPropertyFlags (int columnId) = 0;
    virtual void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) = 0;
    virtual void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) = 0;
    virtual juce::Component* refreshComponentForCell (int row, int columnId, bool selected,
                                                      juce::Component* existingComponent) = 0;
};
} // namespace ui
