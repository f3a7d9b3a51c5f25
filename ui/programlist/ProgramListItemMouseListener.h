/*
 * Lets a cell component pass presses, drags and releases to listeners it does not own. Holders
 * register a listener through setItemMouseListener, which keeps one entry per listener however
 * often it is called. They notify listeners in registration order through the protected notify
 * methods.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

// Told of the presses, drags and releases on a program-list cell component.
class ProgramListItemMouseListener
{
public:
    virtual ~ProgramListItemMouseListener() = default;
    virtual void itemMouseDown (juce::Component* cell, const juce::MouseEvent& event) = 0;
    virtual void itemMouseUp (juce::Component* cell, const juce::MouseEvent& event) = 0;
    virtual void itemMouseDrag (juce::Component* cell, const juce::MouseEvent& event) = 0;
};

// The listeners of one cell component (not owned), told in registration order.
class ProgramListItemMouseListenerHolder
{
public:
    virtual ~ProgramListItemMouseListenerHolder() = default;

    void addItemMouseListener (ProgramListItemMouseListener* listener) { itemMouseListeners.push_back (listener); }

    void removeItemMouseListener (ProgramListItemMouseListener* listener)
    {
        // Removes only the first match; a listener not in the list is ignored.
        auto it = std::find (itemMouseListeners.begin(), itemMouseListeners.end(), listener);
        if (it != itemMouseListeners.end())
            itemMouseListeners.erase (it);
    }

    // Registers the listener exactly once.
    void setItemMouseListener (ProgramListItemMouseListener* listener)
    {
        removeItemMouseListener (listener);
        addItemMouseListener (listener);
    }

protected:
    void notifyItemMouseDown (juce::Component* cell, const juce::MouseEvent& e)
    {
        // Loops over a copy, so a listener that adds or removes listeners during the callback
        // cannot invalidate the iteration. A listener removed mid-loop is still told this once.
        for (auto* l : std::vector<ProgramListItemMouseListener*> (itemMouseListeners)) l->itemMouseDown (cell, e);
    }

    void notifyItemMouseUp (juce::Component* cell, const juce::MouseEvent& e)
    {
        for (auto* l : std::vector<ProgramListItemMouseListener*> (itemMouseListeners)) l->itemMouseUp (cell, e);
    }

    void notifyItemMouseDrag (juce::Component* cell, const juce::MouseEvent& e)
    {
        for (auto* l : std::vector<ProgramListItemMouseListener*> (itemMouseListeners)) l->itemMouseDrag (cell, e);
    }

private:
    std::vector<ProgramListItemMouseListener*> itemMouseListeners;
};
