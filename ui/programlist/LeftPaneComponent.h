#pragma once

#include "base/PreferencesDataChangeBroadcaster.h"
#include "base/ScopedListenerRegistration.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListController.h"
#include "ui/programlist/ProgramListLookAndFeel.h"
#include "ui/programlist/ProgramListView.h"

// The upper pane of the program page: the program list with its view, controller and look and
// feel, its rows as high as the preferences say.
class LeftPaneComponent : public juce::Component,
                          public application::PreferencesDataChangeBroadcasterObserver
{
public:
    static constexpr int headerHeight = 28;

    LeftPaneComponent();
    ~LeftPaneComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes the row height from the preferences and lets the table repaint with the list fonts.
    void preferencesDataChanged() override;

    ProgramListComponent& getProgramList() noexcept { return *programList; }

private:
    x40893_ui::ProgramListView view;
    x40893_ui::ProgramListController controller;
    x40893_ui::ProgramListLookAndFeel lookAndFeel;
    std::unique_ptr<ProgramListComponent> programList;

    ScopedListenerRegistration<application::PreferencesDataChangeBroadcaster,
                               application::PreferencesDataChangeBroadcasterObserver> preferencesRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftPaneComponent)
};
