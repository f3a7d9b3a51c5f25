#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedTabStatusObserver
{
public:
    virtual ~SelectedTabStatusObserver() = default;
    virtual void selectedTabStatusChanged() = 0;
};

// The main window's current page. Message thread only.
class SelectedTabStatus : public SelectionStatus<SelectedTabStatus, SelectedTabStatusObserver,
                                                 &SelectedTabStatusObserver::selectedTabStatusChanged>
{
public:
    // Stores the page and notifies asynchronously.
    void setSelectedTab (int index, const juce::String& name)
    {
        tabIndex = index;
        tabName = name;
        triggerAsyncUpdate();
    }

    int tabIndex = 0;
    juce::String tabName;
};
} // namespace ui
