#pragma once

// The preset window on top of the application's data as the start-up leaves it (the factory
// presets installed in a temporary preferences folder), with helpers that reach its tree and
// click its items through the window's own peer.

#include "app/menu/ApplicationMenuManager.h"
#include "data/DataCenter.h"
#include "ui/CommandIds.h"
#include "ui/presets/PresetDataItem.h"
#include "ui/presets/PresetListComponent.h"
#include "ui/presets/PresetRootItem.h"
#include "ui/presets/PresetWindowManager.h"

#include "support/ApplicationShellFixture.h"
#include "support/SimulatedMouse.h"

namespace qztest
{
class PresetWindowHarness : public ApplicationShellFixture
{
protected:
    static bool invoke (int commandId)
    {
        return x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (commandId, false);
    }

    static x40893_ui::PresetWindow* presetWindow()
    {
        return x40893_ui::PresetWindowManager::getInstance()->getPresetWindow();
    }

    static PresetListComponent& presetList()
    {
        return *dynamic_cast<PresetListComponent*> (presetWindow()->getContentComponent());
    }

    static juce::TreeView& tree() { return presetList().getTreeView(); }
    static juce::TreeViewItem& root() { return *tree().getRootItem(); }
    static PresetRootItem& branch (int preset) { return *dynamic_cast<PresetRootItem*> (root().getSubItem (preset)); }
    static PresetDataItem& leaf (int preset, int program)
    {
        return *dynamic_cast<PresetDataItem*> (branch (preset).getSubItem (program));
    }

    static x40893_data::PresetLibrary& presets() { return x40893_data::DataCenter::getInstance()->presetLibrary; }

    // Presses and releases the mouse on an item (opened branches above it), as a hand does.
    static void click (juce::TreeViewItem& item, juce::ModifierKeys mods = {})
    {
        // The tree lays out opened branches asynchronously.
        pump();
        tree().scrollToKeepItemVisible (&item);
        pump();
        const auto area = item.getItemPosition (true);
        SimulatedMouse mouse (*presetWindow());
        mouse.press (tree(), { area.getX() + 30, area.getCentreY() }, mods);
        mouse.release();
    }
};
} // namespace qztest
