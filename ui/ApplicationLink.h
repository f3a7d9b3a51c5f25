#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// What the windows need of the application above them: the one command manager (buttons are
// bound to command ids through it, and it routes command keys to the application's commands)
// and the file operations that files dropped on a window go to. The application connects its
// implementation at start-up, before any window is built; until then get() gives null and the
// windows act as if nothing was there to reach.
class ApplicationLink
{
public:
    virtual ~ApplicationLink() = default;

    virtual juce::ApplicationCommandManager& getCommandManager() = 0;

    // The model of the main window's menu bar (the four menus of the commands); none by default,
    // so a fake link used by a page's tests need not provide one.
    virtual juce::MenuBarModel* getMenuBarModel() { return nullptr; }

    // Each runs its own checks (modal state, discard question) and shows its own errors.
    virtual void openDroppedLibraryFile (const juce::File& file) = 0;
    virtual void loadDroppedProgramFile (const juce::File& file) = 0;
    virtual void importDroppedPresetFile (const juce::File& file) = 0;
    // paneModule: 1 modulation effects, 2 delay effects, 3 reverb effects, 4 oscillators.
    virtual void loadUserUnitFile (const juce::File& file, int slotIndex, int paneModule) = 0;

    // The tuning-import dialog's two imports into the tuning being edited: a Scala scale file
    // and a keyboard map, each with its own file chooser and error message. Called while that
    // dialog is open, so not as commands (every command is disabled while a modal dialog is open).
    // An application that offers no tuning import leaves them doing nothing.
    virtual void importScalaTuning() {}
    virtual void importTuningMap() {}

    static void connect (ApplicationLink* link) noexcept { current() = link; }
    static ApplicationLink* get() noexcept               { return current(); }

private:
    static ApplicationLink*& current() noexcept
    {
        static ApplicationLink* link = nullptr;
        return link;
    }
};
} // namespace ui
