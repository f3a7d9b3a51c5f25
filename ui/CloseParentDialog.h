#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How a dialog's content ends its dialog: the nearest enclosing dialog window among its
// parents leaves its modal state with the result. Without such a parent nothing happens.
inline void closeParentDialog (juce::Component* content, int result)
{
    if (content == nullptr)
        return;

    if (auto* dialog = content->findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}
