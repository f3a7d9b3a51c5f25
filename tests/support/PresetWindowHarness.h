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

    // Where the display's own pointer is not, so that none of its events reach the window.
    static void keepAwayFromPointer()
    {
        auto& window = *presetWindow();
        const auto pointer = juce::Desktop::getMousePosition();
        if (window.getScreenBounds().expanded (10).contains (pointer))
            window.setTopLeftPosition (pointer.x > window.getWidth() + 20 ? 0 : pointer.x + 20, window.getY());
    }

    // The middle of an item's text (opened branches above it), scrolled into view.
    static juce::Point<int> pointOn (juce::TreeViewItem& item)
    {
        // The tree lays out opened branches asynchronously.
        pump();
        tree().scrollToKeepItemVisible (&item);
        pump();
        keepAwayFromPointer();
        const auto area = item.getItemPosition (true);
        return { area.getX() + 30, area.getCentreY() };
    }

    // Presses and releases the mouse on an item, as a hand does.
    static void click (juce::TreeViewItem& item, juce::ModifierKeys mods = {})
    {
        const auto point = pointOn (item);
        SimulatedMouse mouse (*presetWindow());
        mouse.press (tree(), point, mods);
        mouse.release();
    }
};
} // namespace qztest
