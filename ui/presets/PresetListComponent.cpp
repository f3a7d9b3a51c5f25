/*
 * Builds and hosts the preset tree: a hidden root, one branch per preset in the data center's
 * preset library, and one leaf per program. The tree is built at construction and built again from
 * scratch on every preset or preferences change. The tree view never owns the items. This
 * component keeps the root, and each item owns the sub-items added to it.
 */
#include "ui/presets/PresetListComponent.h"

#include "data/DataCenter.h"
#include "ui/presets/PresetDataItem.h"
#include "ui/presets/PresetRootItem.h"

namespace
{
// Upper limit on leaves per branch; it is also the count used when a preset reports none.
constexpr int maxProgramsShown = 500;
}

PresetListComponent::PresetListComponent()
    : treeView (std::make_unique<juce::TreeView> ("Preset List")),
      presetRegistration (*data::PresetDataChangeBroadcaster::getInstance(), *this),
      preferencesRegistration (*application::PreferencesDataChangeBroadcaster::getInstance(), *this)
{
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (*treeView);
    treeView->setRootItemVisible (false);
    treeView->setColour (juce::TreeView::backgroundColourId, juce::Colour (0xff111111));
    treeView->setColour (juce::TreeView::linesColourId, juce::Colour (0x80ffffff));
    // Program leaves paint their own selection; preset branches show none.
    treeView->setColour (juce::TreeView::selectedItemBackgroundColourId, juce::Colours::transparentBlack);
    treeView->setMultiSelectEnabled (true);

    rebuildPresetTree();

    setSize (defaultWidth, defaultHeight);
}

PresetListComponent::~PresetListComponent()
{
    // The view drops its pointer to the root before either is deleted, and the look and feel is
    // detached last, after the tree view has gone.
    treeView->setRootItem (nullptr);
    treeView = nullptr;
    rootItem = nullptr;
    setLookAndFeel (nullptr);
}

void PresetListComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void PresetListComponent::resized()
{
    treeView->setBounds (0, 0, getWidth(), getHeight());
}

void PresetListComponent::presetDataChanged()      { rebuildPresetTree(); }
void PresetListComponent::preferencesDataChanged() { rebuildPresetTree(); }

void PresetListComponent::rebuildPresetTree()
{
    // The view must let go of the old root before the assignment below deletes it together with
    // all its branches and leaves.
    treeView->setRootItem (nullptr);
    rootItem = std::make_unique<RootItem>();

    const auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;
    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        auto branch = std::make_unique<PresetRootItem> (i);

        // A NumOfProg outside 1 to 500 is shown as 500 leaves: 0 gives 500, 600 gives 500, 128
        // gives 128.
        int count = presets.getPresetData (i).information.NumOfProg;
        if (count < 1 || count > maxProgramsShown)
            count = maxProgramsShown;

        for (int j = 0; j < count; ++j)
            branch->addSubItem (new PresetDataItem (i, j));

        // The root takes ownership of the branch, so the unique_ptr releases it rather than
        // deleting it.
        rootItem->addSubItem (branch.release());
    }

    treeView->setRootItem (rootItem.get());
}
