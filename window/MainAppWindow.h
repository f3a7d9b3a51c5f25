#pragma once

#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "base/ScopedListenerRegistration.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/MenuBarKey.h"
#include "ui/desktop/NormalWindowBounds.h"
#include "ui/desktop/WindowPlacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

// The main document window around the MainComponent. Its title names the library file and
// marks an edited library; its bounds are kept in the preferences between runs; its close
// button is the application's quit request (it never closes itself).
class MainAppWindow : public juce::DocumentWindow,
                      public application::DataEditStatusListener,
                      public application::LastSavedFileStatusListener
{
public:
    static constexpr int storedWidth = 940;
    static constexpr int minStoredHeight = 620;
    static constexpr int maxStoredHeight = 1400;
    static constexpr int menuBarHeight = 20;

    // Builds the window with its content, bounds, menu bar, title and icon. Without
    // 'placeOnDesktop' the window gets no native peer (its layout can still be checked).
    explicit MainAppWindow (const juce::String& name, bool placeOnDesktop = true);
    // Stores the bounds of the last move or resize in the preferences; those the user last chose
    // when the window manager holds the window maximised, full screen or tiled.
    ~MainAppWindow() override;

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;

    void dataEditStatusChanged (const bool& edited) override;
    void lastSavedFileStatusChanged (const juce::String& path) override;

    // "<application> - <file name or untitled>", plus the modified mark for an edited library.
    void updateWindowTitle();

    MainComponent* getMainComponent() const;
    juce::Rectangle<int> getLastBounds() const noexcept { return lastBounds; }
    // Those the user last chose (see NormalWindowBounds).
    juce::Rectangle<int> getNormalBounds() const noexcept { return normalBounds.get(); }

private:
    void rememberBounds();

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    juce::Rectangle<int> lastBounds;
    ui::NormalWindowBounds normalBounds { *this };
    ui::WindowPlacer placer { *this, menuBarHeight, minStoredHeight };
    ui::MenuBarKey menuBarKey { *this };

    ScopedListenerRegistration<application::DataEditStatus, application::DataEditStatusListener> editRegistration;
    ScopedListenerRegistration<application::LastSavedFileStatus, application::LastSavedFileStatusListener> fileRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
