#pragma once

#include "base/PreferencesDataChangeBroadcaster.h"
#include "base/ScopedListenerRegistration.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "ui/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The content of the preset window: the installed presets as a tree (one branch per preset,
// one leaf per program), rebuilt whenever the installed presets or the preferences change.
// It is the drag container from which the tree's program drags start.
class PresetListComponent : public juce::Component,
                            public data::PresetDataChangeBroadcasterObserver,
                            public juce::DragAndDropContainer,
                            public application::PreferencesDataChangeBroadcasterObserver
{
public:
    static constexpr int defaultWidth = 250;
    static constexpr int defaultHeight = 500;

    // The hidden root above the preset branches.
    class RootItem : public juce::TreeViewItem
    {
    public:
        bool mightContainSubItems() override { return true; }
        int getItemHeight() const override { return 20; }
        void paintItem (juce::Graphics&, int, int) override {}
    };

    PresetListComponent();
    ~PresetListComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void presetDataChanged() override;
    void preferencesDataChanged() override;

    // A new tree of the installed presets, all branches closed, nothing selected: the old root
    // leaves the tree view before it is deleted, the new one is attached.
    void rebuildPresetTree();

    juce::TreeView& getTreeView() noexcept { return *treeView; }
    RootItem& getRootItem() noexcept { return *rootItem; }

private:
    x40893_ui::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<RootItem> rootItem;
    std::unique_ptr<juce::TreeView> treeView;

    ScopedListenerRegistration<data::PresetDataChangeBroadcaster, data::PresetDataChangeBroadcasterObserver> presetRegistration;
    ScopedListenerRegistration<application::PreferencesDataChangeBroadcaster,
                               application::PreferencesDataChangeBroadcasterObserver> preferencesRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListComponent)
};
