#pragma once

#include "ui/desktop/WindowPlacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_ui
{
// The preset window: a document window around the preset tree. It keeps its bounds up to date
// and stores them in the preferences when it goes; its close button asks the manager to delete it.
// The application's command keys work while it has the focus.
class PresetWindow : public juce::DocumentWindow
{
public:
    PresetWindow();
    // Stores the recorded bounds in the preferences.
    ~PresetWindow() override;

    void moved() override;
    void resized() override;
    void closeButtonPressed() override;

    void recordBounds();
    // Shows the window on its bounds, its title bar kept on a screen.
    void show();

    // A stored side is never below this.
    static constexpr int minimumSize = 100;

    juce::int32 x = 0, y = 0, width = 0, height = 0;

private:
    ui::WindowPlacer placer { *this, 0, minimumSize };
    juce::KeyListener* commandKeys = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetWindow)
};
} // namespace x40893_ui
