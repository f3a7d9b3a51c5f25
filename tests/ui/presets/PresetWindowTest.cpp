#include "support/PresetWindowHarness.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "window/HeaderComponent.h"
#include "window/MainComponent.h"
#include "ui/programlist/ProgramPaneComponent.h"
#include "ui/widgets/PresetDataDragItem.h"
#include "ui/desktop/ResourceImage.h"
#include "platform/desktop/XcbConnection.h"
#include "platform/desktop/XcbReply.h"

#include "support/Snapshot.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace juce
{
// The framework's hook, told of each window made for a peer (see cmake/FrameworkPatches.cmake).
extern void (*juce_linuxPeerWindowCreated) (ComponentPeer&);
} // namespace juce

using x40893_preferences::PreferencesData;
namespace keys = x40893_preferences::keys;

namespace
{
using PresetWindow = qztest::PresetWindowHarness;

std::vector<int> idsOf (const juce::var& description)
{
    ui::PresetDataDragItem item;
    item.fromVar (description);
    EXPECT_TRUE (item.valid);
    EXPECT_EQ (item.typeName, "PresetDataDragItem");
    return item.presetIds;
}

// Installed presets of the test's own: preset p holds the given number of programs, named
// "P<p>-<n>", and says it offers numOfProg of them.
void installPresets (const std::vector<int>& numOfProg)
{
    auto& library = x40893_data::DataCenter::getInstance()->presetLibrary;
    library.clear();
    for (size_t p = 0; p < numOfProg.size(); ++p)
    {
        auto preset = std::make_unique<x40893_data::PresetData>();
        preset->information.DataID = "id-" + juce::String ((int) p);
        preset->information.Name = "Preset " + juce::String ((int) p + 1);
        preset->information.NumOfProg = numOfProg[p];
        for (int n = 0; n < 8; ++n)
            preset->programs[(size_t) n].setProgramName ("P" + juce::String ((int) p) + "-" + juce::String (n));
        library.append (*preset);
    }
    data::PresetDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
}
// The width and height that a window's _NET_WM_ICON names first; nothing without one.
std::optional<juce::Point<int>> iconSizeOf (juce::ComponentPeer& peer)
{
    platform::XcbConnection server;
    auto* c = server.get();
    if (c == nullptr)
        return std::nullopt;
    const char* name = "_NET_WM_ICON";
    platform::XcbReply<xcb_intern_atom_reply_t> atom (
        xcb_intern_atom_reply (c, xcb_intern_atom (c, 1, (uint16_t) std::strlen (name), name), nullptr));
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    platform::XcbReply<xcb_get_property_reply_t> icon (xcb_get_property_reply (
        c, xcb_get_property (c, 0, (xcb_window_t) (std::uintptr_t) peer.getNativeHandle(), atom->atom, XCB_ATOM_CARDINAL, 0, 2), nullptr));
    if (icon == nullptr || icon->format != 32 || xcb_get_property_value_length (icon.get()) != 8)
        return std::nullopt;
    const auto* size = static_cast<const uint32_t*> (xcb_get_property_value (icon.get()));
    return juce::Point<int> ((int) size[0], (int) size[1]);
}

// Counts the native windows the framework makes while it lives.
struct WindowsMade
{
    WindowsMade() : previous (std::exchange (juce::juce_linuxPeerWindowCreated, &made)) { count = 0; }
    ~WindowsMade() { juce::juce_linuxPeerWindowCreated = previous; }

    static void made (juce::ComponentPeer&) { ++count; }

    void (*const previous) (juce::ComponentPeer&);
    static inline int count = 0;
};
} // namespace

TEST_F (PresetWindow, OnAFirstStartItListsTheFactoryPresetsAsATreeInOneWindow)
{
    ASSERT_EQ (presets().getNumPresets(), 1);
    EXPECT_FALSE (PreferencesData::getInstance()->getBool (keys::showPresetWindow, true));

    ASSERT_TRUE (invoke (ui::commands::optionOpenPresetWindow));
    auto* window = presetWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), text ("PresetWindowTitle"));
    EXPECT_TRUE (PreferencesData::getInstance()->getBool (keys::showPresetWindow, false));
    // The first time it is centred at the size of its content.
    EXPECT_EQ (presetList().getBounds().getWidth(), 250);
    EXPECT_EQ (presetList().getBounds().getHeight(), 500);

    // One closed branch per preset, one leaf per program.
    EXPECT_FALSE (tree().isRootItemVisible());
    ASSERT_EQ (root().getNumSubItems(), 1);
    const auto& information = presets().getPresetData (0).information;
    EXPECT_EQ (branch (0).getUniqueName(), information.DataID);
    EXPECT_FALSE (branch (0).isOpen());
    ASSERT_EQ (branch (0).getNumSubItems(), 500);
    EXPECT_EQ (leaf (0, 41).getUniqueName(), "Preset:0-41");
    EXPECT_EQ (branch (0).getItemHeight(), 25);
    EXPECT_EQ (leaf (0, 0).getItemHeight(), 25);

    // Asked again, the same window stays.
    ASSERT_TRUE (invoke (ui::commands::optionOpenPresetWindow));
    EXPECT_EQ (presetWindow(), window);

    // The start-up's notification of the list preferences rebuilds the tree once more.
    pump();
    branch (0).setOpen (true);
    click (leaf (0, 2));
    pump();
    EXPECT_TRUE (leaf (0, 2).isSelected());
    EXPECT_TRUE (qztest::writeSnapshot (*window, "preset-window"));
}

TEST_F (PresetWindow, ChoosingAProgramMakesItTheCurrentSoundShownInTheHeader)
{
    auto* main = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("test");
    installPresets ({ 500, 500 });
    x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
    pump();
    ASSERT_EQ (root().getNumSubItems(), 2);

    auto& selection = *ui::SelectedProgramStatus::getInstance();
    selection.setSelectedPrograms ({ 4, 5 });
    branch (1).setOpen (true);

    auto* current = x40893_data::CurrentProgramData::getInstance();
    click (leaf (1, 1));
    EXPECT_EQ (current->source, x40893_data::CurrentProgramData::PresetProgram);
    EXPECT_EQ (current->presetIndex, 1);
    EXPECT_EQ (current->programIndex, 1);
    EXPECT_TRUE (selection.getSelectedPrograms().empty());

    pump();
    auto& display = main->getMainComponent()->getHeader().getDisplay();
    EXPECT_EQ (display.getLine1().trim(), "Preset 002");
    EXPECT_EQ (display.getLine2().trim(), "P1-1");

    // Chosen again while it is current: nothing is sent, nothing changes.
    selection.setSelectedPrograms ({ 7 });
    leaf (1, 1).setSelected (false, true);
    click (leaf (1, 1));
    EXPECT_EQ (selection.getSelectedPrograms(), std::vector<int> { 7 });

    // A click on a preset's branch chooses no program.
    click (branch (0));
    EXPECT_EQ (current->presetIndex, 1);
    EXPECT_EQ (current->programIndex, 1);
}

TEST_F (PresetWindow, DraggedProgramsAreCopiedIntoTheLibraryAsOneStep)
{
    auto* main = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("test");
    // Enough presets that the last one's index needs more than six bits.
    installPresets (std::vector<int> (70, 8));
    x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
    pump();
    ASSERT_EQ (root().getNumSubItems(), 70);

    branch (0).setOpen (true);
    branch (69).setOpen (true);
    click (leaf (0, 0));
    click (leaf (0, 2), juce::ModifierKeys::shiftModifier);
    click (branch (69), juce::ModifierKeys::commandModifier);
    click (leaf (69, 3), juce::ModifierKeys::commandModifier);

    // A drag from a selected leaf carries every selected program in tree order; the selected
    // branch contributes nothing.
    juce::var description;
    {
        qztest::SimulatedMouse mouse (*presetWindow());
        mouse.press (tree(), pointOn (leaf (0, 1)));
        mouse.dragTo (tree(), pointOn (leaf (0, 1)) + juce::Point<int> (0, 40));
        ASSERT_TRUE (presetList().isDragAndDropActive());
        description = presetList().getCurrentDragDescription();
        mouse.release();
    }
    EXPECT_TRUE (pumpUntil ([] { return ! presetList().isDragAndDropActive(); }));
    EXPECT_EQ (idsOf (description), (std::vector<int> { 0, 1, 2, (69 << 10) | 3 }));

    // A drag that starts on a preset's branch starts nothing.
    {
        qztest::SimulatedMouse mouse (*presetWindow());
        mouse.press (tree(), pointOn (branch (69)), juce::ModifierKeys::commandModifier);
        mouse.dragTo (tree(), pointOn (branch (69)) + juce::Point<int> (0, 40));
        EXPECT_FALSE (presetList().isDragAndDropActive());
        mouse.release();
    }

    auto* pane = dynamic_cast<ProgramPaneComponent*> (main->getMainComponent()->getTabs().getTabContentComponent (0));
    ASSERT_NE (pane, nullptr);
    auto& list = pane->getLeftPane().getProgramList();
    auto& table = list.getListBox();
    auto* undo = application::ApplicationUndoManager::getInstance();
    undo->clearUndoHistory();

    table.scrollToEnsureRowIsOnscreen (10);
    const auto row = table.getRowPosition (10, true);
    const juce::DragAndDropTarget::SourceDetails details (description, &tree(), { 100, row.getY() + 3 });
    ASSERT_TRUE (table.isInterestedInDragSource (details));
    table.itemDragEnter (details);
    table.itemDragMove (details);
    table.itemDropped (details);
    pump();

    EXPECT_EQ (undo->getUndoDescriptions(), juce::StringArray ("DragCopyPreset"));
    auto& library = x40893_data::DataCenter::getInstance()->library;
    const char* expected[] = { "P0-0", "P0-1", "P0-2", "P69-3" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (library.getProgram (10 + i).getProgramName().trimEnd(), expected[i]);
    EXPECT_EQ (library.getProgram (14).getProgramName().trimEnd(), "Init Program");

    ASSERT_TRUE (undo->undo());
    for (int i = 10; i < 14; ++i)
        EXPECT_EQ (library.getProgram (i).getProgramName().trimEnd(), "Init Program");
}

TEST_F (PresetWindow, APresetOffersAsManyProgramsAsItSaysOrAllWhenThatIsOutOfRange)
{
    x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
    installPresets ({ 3, 0, -2, 501, 500 });
    pump();

    ASSERT_EQ (root().getNumSubItems(), 5);
    const int expected[] = { 3, 500, 500, 500, 500 };
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ (branch (p).getNumSubItems(), expected[p]) << p;

    // A rebuild starts closed and unselected.
    branch (0).setOpen (true);
    leaf (0, 1).setSelected (true, true);
    data::PresetDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    pump();
    EXPECT_FALSE (branch (0).isOpen());
    EXPECT_EQ (tree().getNumSelectedItems(), 0);
}

TEST_F (PresetWindow, ItsBoundsAndWhetherItWasOpenAreKept)
{
    auto* manager = x40893_ui::PresetWindowManager::getInstance();
    auto* preferences = PreferencesData::getInstance();

    manager->showPresetWindow();
    presetWindow()->setBounds (60, 70, 300, 420);

    // The close button: the window goes after the click, its bounds and "closed" stored.
    presetWindow()->closeButtonPressed();
    EXPECT_NE (presetWindow(), nullptr);
    pump();
    EXPECT_EQ (presetWindow(), nullptr);
    EXPECT_EQ (preferences->getInt (keys::presetWindowPositionX, -5), 60);
    EXPECT_EQ (preferences->getInt (keys::presetWindowPositionY, -5), 70);
    EXPECT_EQ (preferences->getInt (keys::presetWindowWidth, -5), 300);
    EXPECT_EQ (preferences->getInt (keys::presetWindowHeight, -5), 420);
    EXPECT_FALSE (preferences->getBool (keys::showPresetWindow, true));

    // It opens where it was; sizes below 100 are raised.
    preferences->setInt (keys::presetWindowHeight, 40);
    manager->showPresetWindow();
    EXPECT_EQ (presetWindow()->getBounds(), juce::Rectangle<int> (60, 70, 300, 100));

    // Open at shut-down: the bounds are stored and it opens again next time.
    presetWindow()->setBounds (80, 90, 260, 400);
    manager->deletePresetWindow();
    EXPECT_EQ (preferences->getInt (keys::presetWindowPositionX, -5), 80);
    EXPECT_EQ (preferences->getInt (keys::presetWindowHeight, -5), 400);
    EXPECT_TRUE (preferences->getBool (keys::showPresetWindow, false));
}

TEST_F (PresetWindow, AStoredPositionThatNoScreenShowsIsNotRestored)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt (keys::presetWindowPositionX, 50000);
    preferences->setInt (keys::presetWindowPositionY, 40000);
    preferences->setInt (keys::presetWindowWidth, 280);
    preferences->setInt (keys::presetWindowHeight, 450);

    x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_TRUE (screen.contains (presetWindow()->getBounds().getCentre()));
    EXPECT_EQ (presetWindow()->getWidth(), 280);
    EXPECT_EQ (presetWindow()->getHeight(), 450);
}

// The window is made resizable before it goes on the desktop: made so later, a window with the
// native title bar gets a new native window (the first one destroyed, with the icon it was given)
// and is brought to the front and shown before it is placed.
TEST_F (PresetWindow, ItHasOneNativeWindowWhichCarriesTheProgramsIcon)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: no native window";

    {
        WindowsMade windows;
        x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
        EXPECT_EQ (WindowsMade::count, 1);
    }
    ASSERT_NE (presetWindow(), nullptr);
    EXPECT_TRUE (presetWindow()->isResizable());
    auto* peer = presetWindow()->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto icon = ui::loadResourceImage ("WindowIcon_png");
    ASSERT_TRUE (icon.isValid());
    EXPECT_EQ (iconSizeOf (*peer), std::optional<juce::Point<int>> ({ icon.getWidth(), icon.getHeight() }));
}
