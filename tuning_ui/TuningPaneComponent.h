#pragma once

#include "base/ScopedListenerRegistration.h"
#include "tuning_ui/TuningEditComponent.h"
#include "tuning_ui/TuningPanePageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The page of the main window's "MICROTUNING" tab: a dark pane holding the tuning page at a
// fixed place. The main component adds it to the tabs and registers getTabBarListener() with
// the tab bar.
class TuningPaneComponent : public juce::Component,
                            public x40893_ui::TuningPanePageModelObserver
{
public:
    TuningPaneComponent();
    ~TuningPaneComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void pageChanged() override;

    // The tuning page, which hears of every change of the main tab.
    juce::ChangeListener* getTabBarListener() noexcept { return &tuningEditComponent; }
    TuningEditComponent& getTuningEditComponent() noexcept { return tuningEditComponent; }

private:
    TuningEditComponent tuningEditComponent;

    // Last: leaves the model before the page goes.
    ScopedListenerRegistration<x40893_ui::TuningPanePageModel, x40893_ui::TuningPanePageModelObserver> modelRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningPaneComponent)
};
