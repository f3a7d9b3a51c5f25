#pragma once

#include "ui/ApplicationLink.h"

namespace x40893_application
{
// What the windows reach of the application: the command manager and menu bar of the menu
// manager, and the file operations that dropped files go to.
class ApplicationShellLink : public ui::ApplicationLink
{
public:
    juce::ApplicationCommandManager& getCommandManager() override;
    juce::MenuBarModel* getMenuBarModel() override;

    void openDroppedLibraryFile (const juce::File& file) override;
    void loadDroppedProgramFile (const juce::File& file) override;
    void importDroppedPresetFile (const juce::File& file) override;
    void loadUserUnitFile (const juce::File& file, int slotIndex, int paneModule) override;
    void importScalaTuning() override;
    void importTuningMap() override;

    // Connects the application's one link (it lives for the whole process).
    static void connect();
};
} // namespace x40893_application
