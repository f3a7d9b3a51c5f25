/*
 * Tests the main window inside the application shell fixture. The window is opened and closed
 * through the MainWindowManager singleton, and the tests read its components through that same
 * manager. Placement rules and the stored bounds go through the PreferencesData keys
 * MainWindowPositionX, MainWindowPositionY, MainWindowWidth and MainWindowHeight. The window reads
 * these when it opens and writes them when it closes. Each test follows the same order:
 * storePosition, then openWindow, then pumping the message loop for queued updates, then
 * closeWindow before the stored keys are read. Other singletons (current program, edit status,
 * selected tab, modal state) are driven directly and checked through the title, header, tabs and
 * dialogs.
 */
#include "app/menu/ApplicationMenuManager.h"
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetData.h"
#include "files/presets/PresetFileReader.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/tuning/TuningGlobals.h"
#include "files/LibraryFileWriter.h"
#include "files/ProgramFileWriter.h"
#include "files/WriteErrorCode.h"
#include "ui/CommandIds.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/SelectedTabStatus.h"
#include "ui/desktop/NormalWindowBounds.h"
#include "ui/desktop/WindowPlacement.h"
#include "window/MainComponent.h"
#include "ui/programlist/ProgramPaneComponent.h"
#include "tuning_ui/TuningPaneComponent.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "files/ReadErrorCode.h"
#include "window/TooltipWindowManager.h"

#include "files/ZipTestSupport.h"
#include "support/ApplicationShellFixture.h"
#include "support/InkedRuns.h"
#include "support/Snapshot.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

using x40893_preferences::PreferencesData;
using x40893_ui::MainWindowManager;

namespace
{
// The accessors below go through the manager's current window, so they are valid only between
// openWindow and closeWindow of the same test.
class MainWindowTest : public qztest::ApplicationShellFixture
{
protected:
    // Creates the window with that name and then pumps once, so that placement and layout queued
    // at creation have run before the caller looks at it.
    MainAppWindow& openWindow()
    {
        auto* window = MainWindowManager::getInstance()->createMainWindow ("parvoline qz Raruv Rezudadid");
        EXPECT_NE (window, nullptr);
        pump();
        return *window;
    }

    // The manager's pointer is dereferenced without a check, so this may be called only while a
    // window is open.
    MainComponent& mainComponent() { return *MainWindowManager::getInstance()->getMainComponent(); }
    HeaderComponent& header() { return mainComponent().getHeader(); }

    // Deleting the window is also what makes it write its bounds into the preferences, which the
    // placement tests read afterwards.
    void closeWindow() { MainWindowManager::getInstance()->deleteMainWindow(); }

    // The three keys are removed first, so an empty optional means the key is absent rather than
    // left over from an earlier case or an earlier close. The width key is neither removed nor set
    // here. getRoot is const, hence the cast to edit the children directly.
    void storePosition (std::optional<int> x, std::optional<int> y, std::optional<int> height)
    {
        auto& root = const_cast<juce::XmlElement&> (PreferencesData::getInstance()->getRoot());
        for (const auto* key : { "MainWindowPositionX", "MainWindowPositionY", "MainWindowHeight" })
            if (auto* e = root.getChildByName (key))
                root.removeChildElement (e, true);
        if (x) PreferencesData::getInstance()->setInt ("MainWindowPositionX", *x);
        if (y) PreferencesData::getInstance()->setInt ("MainWindowPositionY", *y);
        if (height) PreferencesData::getInstance()->setInt ("MainWindowHeight", *height);
    }

    // Each rename is its own transaction named "Rename", which the shortcut test later reads back
    // as the undo description to show that nothing else was recorded after it.
    void rename (int program, const juce::String& name)
    {
        auto* undo = application::ApplicationUndoManager::getInstance();
        undo->beginNewTransaction ("Rename");
        undo->perform (new x40893_action::SetProgramNameAction (program, name));
    }

    // Holds the library, program and scale files written by the dropped-files test.
    ziptest::TempFolder tmp;
};
} // namespace

// Each case stores a place and height, opens the window, and checks its size, position and size
// limits. Positions that lie off every screen, or left of or above the user area, fall back to
// centring at width 870. Valid positions keep the window at the stored x,y with width fixed at 940
// and height clamped to 620..1400 and to the screen.
TEST_F (MainWindowTest, TheStoredPositionAndHeightPlaceTheWindowByTheBoundsRules)
{
    // The user area (the display without its reserved edges) is what centred windows are centred
    // in and what caps the height.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const std::nullopt_t none = std::nullopt;

    struct Case
    {
        const char* what;
        std::optional<int> x, y, height;
        bool centred;
        int expectedWidth, expectedHeight;
    };
    // Worked cases: a stored height of 2000 becomes min(1400, screen height) and 300 becomes 620.
    // A y of -5 makes the window centred and its height 300 rises to 620. An x of 5000 or a y of
    // 4000 lies on no screen, so the window is centred and keeps height 700.
    const Case cases[] = {
        { "nothing stored: built width, least height", none, none, none, true, 870, 620 },
        { "no place, taller than the screen",   none, none, 1300,  true,  870, juce::jmin (1300, area.getHeight()) },
        { "height above the limit (and screen)", 100,  80,   2000,  false, 940, juce::jmin (1400, area.getHeight()) },
        { "height below the limit",             100,  80,   300,   false, 940, 620 },
        { "height within the limits",           100,  80,   700,   false, 940, 700 },
        { "at the origin",                      0,    0,    620,   false, 940, 620 },
        { "no height stored: built, limited",   100,  80,   none,  false, 940, 620 },
        { "x beyond the left edge",             -1,   80,   700,   true,  870, 700 },
        { "y beyond the top edge: least height", 100, -5,   300,   true,  870, 620 },
        { "on no screen any more",              5000, 80,   700,   true,  870, 700 },
        { "below every screen",                 100,  4000, 700,   true,  870, 700 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Rewritten every pass because the previous pass's closeWindow stored that window's
        // bounds.
        storePosition (c.x, c.y, c.height);

        // Where it is once shown and placed (near the screen's top edge it is shown lower first).
        auto& window = openWindow();
        const juce::Rectangle<int> size (c.expectedWidth, c.expectedHeight);
        // Centred cases expect the size centred on the user area's centre; the others expect the
        // stored corner, which the table always fills for them.
        const auto expected = c.centred ? size.withCentre (area.getCentre()) : size.withPosition (c.x.value_or (0), c.y.value_or (0));
        // The window can first appear somewhere else before it is placed, so this waits for the
        // final bounds; if it never gets there, the checks below report the size that was reached.
        pumpUntil ([&] { return window.getBounds() == expected; });
        const auto bounds = window.getBounds();
        EXPECT_EQ (bounds.getWidth(), c.expectedWidth);
        EXPECT_EQ (bounds.getHeight(), c.expectedHeight);

        // Centred windows keep the framework's loose limits, while stored-place windows get a
        // fixed width of 940 and a height range of 620 to 1400; both branches check which set is
        // in force.
        auto* limits = window.getConstrainer();
        ASSERT_NE (limits, nullptr);
        if (c.centred)
        {
            // A tolerance of 1 covers an odd difference between window and area size, which cannot
            // be split evenly around the centre.
            EXPECT_NEAR (bounds.getCentreX(), area.getCentreX(), 1);
            EXPECT_NEAR (bounds.getCentreY(), area.getCentreY(), 1);
            // The framework's own limits: resizable in both directions, the width too.
            EXPECT_LT (limits->getMinimumWidth(), 870);
            EXPECT_GT (limits->getMaximumWidth(), 940);
            EXPECT_GT (limits->getMaximumHeight(), 1400);
        }
        else
        {
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (*c.x, *c.y));
            EXPECT_EQ (limits->getMinimumWidth(), 940);
            EXPECT_EQ (limits->getMaximumWidth(), 940);
            EXPECT_EQ (limits->getMinimumHeight(), 620);
            EXPECT_EQ (limits->getMaximumHeight(), 1400);
        }

        closeWindow();
    }
}

// The -5 defaults tell a missing key apart from any stored value. The bounds 150,90,940,800 are on
// screen and inside the height limits, so reopening reproduces them exactly.
TEST_F (MainWindowTest, TheWindowStoresTheBoundsOfItsLastMoveOrResize)
{
    storePosition (100, 80, 700);
    auto& window = openWindow();
    window.setBounds (150, 90, 940, 800);
    pump();
    closeWindow();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getInt ("MainWindowPositionX", -5), 150);
    EXPECT_EQ (preferences->getInt ("MainWindowPositionY", -5), 90);
    EXPECT_EQ (preferences->getInt ("MainWindowWidth", -5), 940);
    EXPECT_EQ (preferences->getInt ("MainWindowHeight", -5), 800);

    // The next window opens where this one was.
    EXPECT_EQ (openWindow().getBounds(), juce::Rectangle<int> (150, 90, 940, 800));
}

// The window is moved behind its own back to check that close stores where the window really is,
// not the last bounds it was told about.
TEST_F (MainWindowTest, TheWindowStoresWhereItIsEvenBeforeItHasHeardOfItsLastMove)
{
    // A quit (a signal) handled before the window has read the move the server already made, as
    // in a slow build: the move is made on a connection of the test's own and not waited for.
    storePosition (100, 80, 700);
    auto& window = openWindow();
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // A separate connection is used so the configure request reaches the server without the
    // window's own connection having read the resulting event yet.
    auto* c = xcb_connect (nullptr, nullptr);
    ASSERT_EQ (xcb_connection_has_error (c), 0);
    const uint32_t place[] = { 170, 130, 940, 760 };
    xcb_configure_window (c, (xcb_window_t) (std::uintptr_t) peer->getNativeHandle(),
                          XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, place);
    // A GetInputFocus round trip returns only after the server has handled the configure request
    // sent before it, so the move has really happened before the close; the reply is freed.
    std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));
    xcb_disconnect (c);

    // Still the place it opened at, 100,80 with height 700, so the 170,130 and 760 checked below
    // can only come from asking where the window now is.
    EXPECT_EQ (window.getLastBounds(), juce::Rectangle<int> (100, 80, 940, 700));   // not heard of yet
    closeWindow();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getInt ("MainWindowPositionX", -5), 170);
    EXPECT_EQ (preferences->getInt ("MainWindowPositionY", -5), 130);
    EXPECT_EQ (preferences->getInt ("MainWindowHeight", -5), 760);
}

// The test acts as the window manager by moving the window for the user and then holding it
// maximised, full screen or tiled. In every case the stored bounds must be the user's chosen
// place, never the held one.
TEST_F (MainWindowTest, AQuitWhileTheWindowManagerHoldsTheWindowStoresWhereTheUserLeftIt)
{
    // The test does what a window manager does (the shared display has none): it moves the window
    // for the user, then maximises, fills or tiles it: it resizes it and marks it in its
    // _NET_WM_STATE, in either order (openbox marks it first, icewm and fluxbox after the resize),
    // the window hearing of the resize before the mark.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    // The place the user leaves the window at; each case must end with exactly these four values
    // stored.
    const juce::Rectangle<int> chosen (160, 120, 940, 760);
    struct Case
    {
        const char* what;
        std::vector<const char*> states;
        juce::Rectangle<int> held;
        // True when the _NET_WM_STATE mark is set before the resize, false when it arrives after
        // the window has already seen the resize.
        bool markedFirst;
    };
    // The held bounds are the whole area without its top 20 pixels for maximised, the whole area
    // for full screen, and the left half of the area for tiling.
    const Case cases[] = {
        { "maximised, marked first", { "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" }, area.withTrimmedTop (20), true },
        { "maximised, marked after the resize", { "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT" }, area.withTrimmedTop (20), false },
        { "full screen, marked after the resize", { "_NET_WM_STATE_FULLSCREEN" }, area, false },
        { "tiled to the left half, marked maximised vertically", { "_NET_WM_STATE_MAXIMIZED_VERT" },
          area.withWidth (area.getWidth() / 2), false },
    };

    // A second connection that plays the window manager's part on the same display.
    auto* c = xcb_connect (nullptr, nullptr);
    ASSERT_EQ (xcb_connection_has_error (c), 0);
    // Interns an atom by name and returns XCB_ATOM_NONE when no reply comes; the reply is freed in
    // both cases.
    const auto atom = [c] (const char* name)
    {
        auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
        const auto found = reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
        std::free (reply);
        return found;
    };
    // Each request done on the server before the next step.
    const auto sync = [c] { std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr)); };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        // Resets the stored place, because the previous case's close stored the chosen bounds.
        storePosition (100, 80, 700);
        auto& window = openWindow();
        ASSERT_NE (window.getPeer(), nullptr);
        const auto handle = (xcb_window_t) (std::uintptr_t) window.getPeer()->getNativeHandle();

        // Moves and resizes the window in one request, then syncs so the server has applied it
        // before the message loop is pumped.
        const auto place = [&] (juce::Rectangle<int> r)
        {
            const uint32_t values[] = { (uint32_t) r.getX(), (uint32_t) r.getY(), (uint32_t) r.getWidth(), (uint32_t) r.getHeight() };
            xcb_configure_window (c, handle, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
            sync();
        };
        // Replaces _NET_WM_STATE with the case's atoms in table order, as 32-bit values, then
        // syncs.
        const auto mark = [&]
        {
            std::vector<xcb_atom_t> atoms;
            for (const auto* state : k.states)
                atoms.push_back (atom (state));
            xcb_change_property (c, XCB_PROP_MODE_REPLACE, handle, atom ("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                                 (uint32_t) atoms.size(), atoms.data());
            sync();
        };

        // Left there a moment, the user's place counts.
        place (chosen);
        // The window must first have taken the chosen bounds as its normal bounds; only then can
        // the later held size be measured against them.
        ASSERT_TRUE (pumpUntil ([&] { return window.getNormalBounds() == chosen; })) << window.getNormalBounds().toString();

        // The order of mark and resize depends on the case, because the window sees either the
        // state before the resize or the resize with no state at all.
        if (k.markedFirst)
            mark();
        place (k.held);
        // The window now reports the held bounds as its bounds.
        ASSERT_TRUE (pumpUntil ([&] { return window.getBounds() == k.held; })) << window.getBounds().toString();
        // Set right after the resize was seen and before the loop runs again, so the window must
        // not already have taken the held size as the user's.
        if (! k.markedFirst)
            mark();   // before the window looks again: nothing ran since it heard of the resize
        // Long past the moment a size needs to count.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2 * ui::NormalWindowBounds::settleMs);
        // Closing writes the four keys that are read back below.
        closeWindow();

        auto* preferences = PreferencesData::getInstance();
        // A default of -5 marks any key that was not written.
        const juce::Rectangle<int> stored (preferences->getInt ("MainWindowPositionX", -5), preferences->getInt ("MainWindowPositionY", -5),
                                           preferences->getInt ("MainWindowWidth", -5), preferences->getInt ("MainWindowHeight", -5));
        EXPECT_EQ (stored, chosen) << stored.toString();
    }
    // Closes the window-manager connection once all cases have run.
    xcb_disconnect (c);
}

// The title is the application name plus " - " plus the file name as given, or "Untitled" for an
// empty path, with " (edited)" added while the edit status is set.
TEST_F (MainWindowTest, TheTitleNamesTheFileAndMarksAnEditedLibrary)
{
    auto& window = openWindow();
    const auto name = text ("CommonApplicationName");
    EXPECT_EQ (window.getName(), name + " - " + text ("CommonUntitledFileName"));
    // The name text from the resources, compared literally as well.
    EXPECT_EQ (window.getName(), "parvoline qz Raruv Rezudadid - Untitled");

    struct Step { const char* path; bool edited; const char* expected; };
    // A path that differs only in letter case counts as another file and is shown in its own
    // capitals.
    const Step steps[] = {
        { "/music/Live Set.pvlnqzlib", false, " - Live Set.pvlnqzlib" },
        { "/music/Live Set.pvlnqzlib", true,  " - Live Set.pvlnqzlib (edited)" },
        { "/music/LIVE SET.pvlnqzlib", true,  " - LIVE SET.pvlnqzlib (edited)" },   // another file here
        { "/music/LIVE SET.pvlnqzlib", false, " - LIVE SET.pvlnqzlib" },
        { "",                          false, " - Untitled" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.expected);
        // Path and edit flag are set directly on their status objects, and the title is checked
        // only after pump has run any queued update.
        application::LastSavedFileStatus::getInstance()->setLastSavedFile (s.path);
        application::DataEditStatus::getInstance()->setEdited (s.edited);
        pump();
        EXPECT_EQ (window.getName(), name + s.expected);
    }

    // An edit through the undo manager marks the title too.
    rename (0, "Changed");
    // After the last step the path is empty and the flag is clear, so only the undo manager's edit
    // can make the title show the modified marker.
    pump();
    EXPECT_EQ (window.getName(), name + " - Untitled" + text ("CommonWindowTitleModified"));
}

// Checks the menu bar, header and tab layout, the six tab captions, the header buttons and
// display, and that the tooltip window lives as long as the main window.
TEST_F (MainWindowTest, TheWindowHoldsMenuBarHeaderAndSixPagesInOrder)
{
    auto& window = openWindow();
    auto& main = mainComponent();

    // The menu bar is drawn inside the window, with the four menus.
    auto* menuBar = dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent());
    // The menu bar is 20 high, uses the application menu model with four menus, and the main
    // component starts right at its bottom edge.
    ASSERT_NE (menuBar, nullptr);
    EXPECT_EQ (menuBar->getHeight(), 20);
    EXPECT_EQ (menuBar->getModel(), x40893_menu::ApplicationMenuManager::getInstance());
    EXPECT_EQ (menuBar->getModel()->getMenuBarNames().size(), 4);
    EXPECT_EQ (main.getY(), menuBar->getBottom());

    // Header across the top; the pages fill the rest and end at the component's bottom edge.
    EXPECT_EQ (main.getWidth(), 870);
    // The header takes the top 85 pixels and the tabs take the rest of the height, with a tab bar
    // 30 deep.
    EXPECT_EQ (main.getHeader().getBounds(), juce::Rectangle<int> (0, 0, main.getWidth(), 85));
    EXPECT_EQ (main.getTabs().getBounds(), juce::Rectangle<int> (0, 85, main.getWidth(), main.getHeight() - 85));
    EXPECT_EQ (main.getTabs().getBottom(), main.getHeight());
    EXPECT_EQ (main.getTabs().getTabBarDepth(), 30);

    juce::StringArray names;
    for (int i = 0; i < main.getTabs().getNumTabs(); ++i)
    {
        names.add (main.getTabs().getTabNames()[i]);
        // Every tab has the same background colour.
        EXPECT_EQ (main.getTabs().getTabBackgroundColour (i), juce::Colour (0xff222222));
    }
    EXPECT_EQ (names, juce::StringArray ({ "PROGRAM", "USER OSCILLATORS", "USER MODULATION FX", "USER DELAY FX",
                                           "USER REVERB FX", "MICROTUNING" }));
    // Every caption stays on one line of its tab, all in one size: the text drawn in a tab is
    // one band of rows.
    for (int i = 0; i < main.getTabs().getNumTabs(); ++i)
    {
        SCOPED_TRACE (names[i]);
        auto& tab = *main.getTabs().getTabbedButtonBar().getTabButton (i);
        // A single band of inked rows in the caption's snapshot means the caption was drawn on one
        // line.
        EXPECT_EQ (qztest::countInkedRuns (tab.createComponentSnapshot (tab.getTextArea()), false), 1);
        auto* lookAndFeel = dynamic_cast<x40893_ui::DefaultLookAndFeel*> (&tab.getLookAndFeel());
        ASSERT_NE (lookAndFeel, nullptr);
        // Every tab's font height at depth 30 is compared with tab 0's, so all captions share one
        // size.
        EXPECT_EQ (lookAndFeel->getTabButtonFont (tab, 30.0f).getHeight(),
                   lookAndFeel->getTabButtonFont (*main.getTabs().getTabbedButtonBar().getTabButton (0), 30.0f).getHeight());
    }
    ASSERT_TRUE (qztest::writeSnapshot (main.getTabs().getTabbedButtonBar(), "MainWindowTabBar"));

    // The first page is current at start, and SelectedTabStatus agrees on both index and name.
    EXPECT_EQ (main.getTabs().getCurrentTabIndex(), 0);
    EXPECT_EQ (ui::SelectedTabStatus::getInstance()->tabIndex, 0);
    EXPECT_EQ (ui::SelectedTabStatus::getInstance()->tabName, "PROGRAM");
    // Page 0 holds the program pane and page 5 the tuning pane.
    EXPECT_NE (dynamic_cast<ProgramPaneComponent*> (main.getTabs().getTabContentComponent (0)), nullptr);
    EXPECT_NE (dynamic_cast<TuningPaneComponent*> (main.getTabs().getTabContentComponent (5)), nullptr);

    // The six buttons with their texts, places and commands.
    struct Button { const char* text; juce::Rectangle<int> bounds; int command; };
    // Rows follow the header's button index order; the command ids are compared as numbers.
    const Button buttons[] = {
        { "SEND ALL",    { 640, 18, 80, 24 }, 27 }, { "SEND",        { 548, 17, 80, 24 }, 29 },
        { "RECEIVE",     { 548, 43, 80, 24 }, 28 }, { "RECEIVE ALL", { 640, 43, 80, 24 }, 26 },
        { "SEND ALL",    { 761, 18, 80, 24 }, 40 }, { "RECEIVE ALL", { 761, 43, 80, 24 }, 39 },
    };
    // The table has six rows, so this loop relies on numButtons being six.
    for (int i = 0; i < HeaderComponent::numButtons; ++i)
    {
        SCOPED_TRACE (i);
        auto& button = header().getButton (i);
        EXPECT_EQ (button.getButtonText(), buttons[i].text);
        EXPECT_EQ (button.getBounds(), buttons[i].bounds);
        EXPECT_EQ (button.getCommandID(), buttons[i].command);
        EXPECT_EQ (button.getTextColour(), juce::Colour (0xffd3d3d3));
        EXPECT_FLOAT_EQ (button.getTextFont().getHeight(), 12.0f);
        EXPECT_TRUE (button.getNormalImage().isValid());
    }

    // The display shows program index 0 as "Prog 001", the number being one above the index and
    // padded to three digits.
    EXPECT_EQ (header().getDisplay().getBounds(), juce::Rectangle<int> (283, 23, 204, 40));
    EXPECT_EQ (header().getDisplay().getLine1(), "    Prog 001");
    EXPECT_EQ (header().getDisplay().getLine2(), "  Init Program");

    // The tooltip window lives as long as the main window.
    ASSERT_NE (x40893_ui::TooltipWindowManager::getInstance()->getTooltipWindow(), nullptr);
    // Closing the main window removes the tooltip window too.
    closeWindow();
    EXPECT_EQ (x40893_ui::TooltipWindowManager::getInstance()->getTooltipWindow(), nullptr);
}

TEST_F (MainWindowTest, TheProgramDisplayFollowsTheCurrentProgram)
{
    openWindow();
    auto* current = x40893_data::CurrentProgramData::getInstance();
    auto& display = header().getDisplay();

    // As a click in the program list does: a change of the library then makes the list's one
    // selected program the current one again.
    auto selectInList = [current] (int program)
    {
        // Both the list selection and the current program are set, so the rename's library change,
        // which reselects the list's single program, keeps 41 current.
        ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ program });
        current->selectLibraryProgram (program);
    };

    struct Case { const char* what; std::function<void()> set; juce::String line1, line2; };
    const Case cases[] = {
        { "library program",     [&] { selectInList (41); rename (41, "Bass"); },
                                 "    Prog 042", "      Bass" },
        { "trailing spaces",     [&] { rename (41, "Pad   "); },
                                 "    Prog 042", "      Pad" },
        { "blank name",          [&] { rename (41, "    "); },
                                 "    Prog 042", "        " },
        { "preset program",      [&] { current->selectPresetProgram (0, 9); },
                                 "   Preset 010",
                                 ProgramNameDisplayComponent::centreLine (x40893_data::DataCenter::getInstance()->presetLibrary
                                                                              .getPresetData (0).getProgram (9).getProgramName().trim()) },
        { "last program",        [&] { current->selectLibraryProgram (499); },
                                 "    Prog 500", "  Init Program" },
        { "no program",          [&] { current->clearProgram(); },
                                 "    Prog ---", "----------------" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The case's change is followed by an update queued on the current program, and pump runs
        // it so the display reads the new state.
        c.set();
        current->triggerAsyncUpdate();
        pump();
        EXPECT_EQ (display.getLine1(), c.line1);
        EXPECT_EQ (display.getLine2(), c.line2);
    }

    // Centring: n = int (8 - length / 2) spaces; 16 characters or more stay as they are.
    EXPECT_EQ (ProgramNameDisplayComponent::centreLine ("ABCDE"), "     ABCDE");
    EXPECT_EQ (ProgramNameDisplayComponent::centreLine ("0123456789ABCDEF"), "0123456789ABCDEF");
    EXPECT_EQ (ProgramNameDisplayComponent::centreLine ("0123456789ABCDE"), "0123456789ABCDE");
    EXPECT_EQ (ProgramNameDisplayComponent::centreLine ("0123456789ABCD"), " 0123456789ABCD");
}

// Alternates page 5 with every other page. Each switch to page 5 sets tuningPageActive to 1 and
// each switch away sets it to 0, while SelectedTabStatus follows every change.
TEST_F (MainWindowTest, EveryChangeOfPageReachesTheTabBarListeners)
{
    openWindow();
    auto& tabs = mainComponent().getTabs();
    // A shared global, so it is set to 0 before the steps and again after them, so no other test
    // sees a leftover 1.
    tuningPageActive = 0;

    struct Step { int page; std::uint8_t active; };
    for (const auto& s : { Step { 5, 1 }, Step { 0, 0 }, Step { 5, 1 }, Step { 2, 0 }, Step { 5, 1 }, Step { 4, 0 },
                           Step { 5, 1 }, Step { 1, 0 } })
    {
        SCOPED_TRACE (s.page);
        // The second argument sends the change notification, so the listeners run as they would
        // for a click.
        tabs.setCurrentTabIndex (s.page, true);
        pump();
        EXPECT_EQ (tuningPageActive, s.active);
        EXPECT_EQ (ui::SelectedTabStatus::getInstance()->tabIndex, s.page);
        EXPECT_EQ (ui::SelectedTabStatus::getInstance()->tabName, MainComponent::getTabNames()[s.page]);
    }
    tuningPageActive = 0;
}

// Writes a library whose program 0 is named "From Library", a single program file and a scale text
// file, then drops and hovers lists of these.
TEST_F (MainWindowTest, DroppedFilesGoToTheirFileOperations)
{
    openWindow();
    auto& main = mainComponent();

    x40893_data::LibraryData other;
    other.getProgram (0).setProgramName ("From Library");
    const auto library = tmp / "DROP.PVLNQZLIB";
    ASSERT_EQ (x40893_file::LibraryFileWriter (&other).write (library), WriteErrorCode::NoError);
    x40893_data::ProgramData program;
    program.setProgramName ("From Program");
    const auto programFile = tmp / "one.pvlnqzprog";
    ASSERT_EQ (x40893_file::ProgramFileWriter (&program).write (programFile), WriteErrorCode::NoError);
    const auto scala = tmp / "scale.scl";
    ASSERT_TRUE (scala.replaceWithText ("! scale\n"));

    struct Hover { juce::StringArray files; bool interested; };
    // A drag is wanted when any listed file has a library, program or preset extension, even one
    // in capitals, and even a preset path that does not exist. A .bak suffix, a scale file alone,
    // or an empty list is refused.
    const Hover hovers[] = {
        { { scala.getFullPathName() }, false },
        { { scala.getFullPathName(), library.getFullPathName() }, true },
        { { programFile.getFullPathName() }, true },
        { { "/x/factory.pvlnqzpreset" }, true },
        { { "/x/a.pvlnqzlib.bak" }, false },
        { {}, false },
    };
    for (const auto& h : hovers)
        EXPECT_EQ (main.isInterestedInFileDrag (h.files), h.interested) << h.files.joinIntoString (",");

    auto& lib = x40893_data::DataCenter::getInstance()->library;

    // A program file before a library file: only the program is loaded (into the one selected program).
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 6 });
    // The program file comes first in the list, so only it is loaded into the one selected program
    // 6, and program 0 of the library stays "Init Program".
    main.filesDropped ({ programFile.getFullPathName(), library.getFullPathName() }, 10, 10);
    EXPECT_EQ (lib.getProgram (6).getProgramName().trim(), "From Program");
    EXPECT_EQ (lib.getProgram (0).getProgramName().trim(), "Init Program");

    // A library whose extension is in capitals behind a file of another kind (after the question).
    AlertAnswer answer;
    // The alert driver answers the question raised when the scale file comes before the library;
    // answer.shown counts how many such questions appeared.
    answer.button = 2;
    auto driver = answerAlerts (answer);
    main.filesDropped ({ scala.getFullPathName(), library.getFullPathName() }, 10, 10);
    EXPECT_EQ (answer.shown, 1);
    EXPECT_EQ (lib.getProgram (0).getProgramName().trim(), "From Library");
    pump();
    // After the load the title names the library exactly as its file is spelt, capitals included.
    EXPECT_EQ (MainWindowManager::getInstance()->getMainWindow()->getName(), text ("CommonApplicationName") + " - DROP.PVLNQZLIB");

    // Nothing while a modal dialog is open.
    bool wasOpen = false;
    // While a modal dialog is marked open, drags are refused and a drop leaves program 7
    // untouched; wasOpen lets leaveModal restore the earlier state.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);
    EXPECT_FALSE (main.isInterestedInFileDrag ({ programFile.getFullPathName() }));
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 7 });
    main.filesDropped ({ programFile.getFullPathName() }, 10, 10);
    EXPECT_EQ (lib.getProgram (7).getProgramName().trim(), "Init Program");
    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);
}

// Checks that key presses on the window's peer reach the commands, and that a header button's
// receive runs under its dialog and fails without touching the library.
TEST_F (MainWindowTest, ShortcutsAndHeaderButtonsReachTheCommands)
{
    auto& window = openWindow();
    ASSERT_NE (window.getPeer(), nullptr);

    // Ctrl+S on a never-saved library asks for a name.
    chooser.cancel();
    window.getPeer()->handleKeyPress (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0));
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_EQ (chooser.requests[0].title, text ("FileSaveLibraryTitle"));

    // Ctrl+N resets an unedited library at once.
    rename (3, "Changed");
    application::DataEditStatus::getInstance()->setEdited (false);
    window.getPeer()->handleKeyPress (juce::KeyPress ('n', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (x40893_data::DataCenter::getInstance()->library.getProgram (3).getProgramName().trim(), "Init Program");

    // RECEIVE ALL runs the receive under its progress dialog; without an instrument the dialog
    // reports the port error, and the library stays as it was.
    rename (3, "Kept");
    juce::String dialogTitle;
    // Passes over any modal that is not the MIDI communication dialog, or whose button is not yet
    // visible. Only once the error is shown does it take the title and a snapshot and then click
    // the button.
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* dialog = dynamic_cast<juce::ResizableWindow*> (&modal);
        if (dialog == nullptr || dynamic_cast<midi::MidiCommunicationDialog*> (dialog->getContentComponent()) == nullptr)
            return false;
        auto* ok = qztest::findDescendantAs<juce::TextButton> (modal, "Button");
        if (ok == nullptr || ! ok->isVisible())
            return false;
        dialogTitle = modal.getName();
        EXPECT_TRUE (qztest::writeSnapshot (modal, "transfer-dialog-port-error"));
        ok->triggerClick();
        return true;
    });
    header().getButton (HeaderComponent::programReceiveAll).triggerClick();
    // Waits both for the driver's step and for the modal state to close, so the checks below see
    // the finished receive.
    pumpUntil ([&] { return driver.stepDone() && ! ui::ModalDialogState::getInstance()->isModalDialogOpen(); });
    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (dialogTitle, text ("ConnectionReceiveLibraryTitle"));
    // The name and the undo description are both unchanged, so the failed receive altered no
    // program and recorded no undo step.
    EXPECT_EQ (x40893_data::DataCenter::getInstance()->library.getProgram (3).getProgramName().trim(), "Kept");
    EXPECT_EQ (application::ApplicationUndoManager::getInstance()->getUndoDescription(), "Rename");

    // While a modal dialog is open the buttons are disabled and a click does nothing.
    bool wasOpen = false;
    // The buttons follow the modal state only after a pump, in both directions.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);
    pump();
    for (int i = 0; i < HeaderComponent::numButtons; ++i)
        EXPECT_FALSE (header().getButton (i).isEnabled()) << i;
    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);
    pump();
    for (int i = 0; i < HeaderComponent::numButtons; ++i)
        EXPECT_TRUE (header().getButton (i).isEnabled()) << i;
}

// Writes snapshots of the window with a title and edited name, with the factory programs loaded,
// of each of the four menus, and of five message dialogs.
TEST_F (MainWindowTest, SnapshotsOfTheWindowItsMenusAndItsDialogs)
{
    auto& window = openWindow();
    rename (0, "Snapshot");
    application::LastSavedFileStatus::getInstance()->setLastSavedFile ("/home/user/Live Set.pvlnqzlib");
    pump();
    EXPECT_TRUE (qztest::writeSnapshot (window, "main-window"));

    // The window as a user first sees it with programs in the library: the factory programs.
    {
        x40893_data::PresetData factory;
        // The factory preset file in the source tree must read with code 0 before its 500 programs
        // are copied into the library.
        ASSERT_EQ (x40893_file::PresetFileReader (&factory).read (juce::File (QZ_SOURCE_DIR "/resources/FactoryPresets.pvlnqzpreset")), 0);
        auto& library = x40893_data::DataCenter::getInstance()->library;
        for (int i = 0; i < 500; ++i)
            library.getProgram (i) = factory.getProgram (i);
        // The change is broadcast asynchronously, so pump must run before the display shows the
        // factory program 0's name.
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        pump();
        EXPECT_EQ (header().getDisplay().getLine2().trim(), factory.getProgram (0).getProgramName().trim());
        EXPECT_TRUE (qztest::writeSnapshot (window, "main-window-factory-programs"));
    }

    // The four menus, each opened from the menu bar.
    auto* menuBar = dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent());
    ASSERT_NE (menuBar, nullptr);
    // Snapshot names in the menu bar's index order.
    const char* menuNames[] = { "menu-file", "menu-edit", "menu-midi", "menu-option" };
    for (int i = 0; i < 4; ++i)
    {
        // A dismissed menu leaves the desktop at once but is deleted later, so the new menu is
        // the desktop's one component that was not there before, and each menu is awaited
        // until it is deleted.
        auto& desktop = juce::Desktop::getInstance();
        juce::Array<juce::Component*> before;
        for (int c = 0; c < desktop.getNumComponents(); ++c)
            before.add (desktop.getComponent (c));
        const auto newComponent = [&]() -> juce::Component*
        {
            for (int c = 0; c < desktop.getNumComponents(); ++c)
                if (! before.contains (desktop.getComponent (c)))
                    return desktop.getComponent (c);
            return nullptr;
        };

        // The picture is taken as soon as the menu is there: the window system may close an
        // open menu at any later event (a late move of the main window does).
        menuBar->showMenu (i);
        // Waits at most 3000 ms for a desktop component that was not in the list taken before the
        // menu opened.
        ASSERT_TRUE (pumpUntil ([&] { return newComponent() != nullptr; }, 3000)) << menuNames[i];
        // The safe pointer becomes null once the menu is deleted, so the wait below keeps the next
        // menu's search from finding this one.
        juce::Component::SafePointer<juce::Component> menuWindow (newComponent());
        EXPECT_TRUE (qztest::writeSnapshot (*menuWindow, menuNames[i]));
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([&] { return menuWindow == nullptr; }, 3000)) << menuNames[i];
    }

    // The message dialogs of the file operations.
    struct Dialog { const char* name; std::function<void()> show; };
    // Each entry opens one modal message, either through the file operations or directly through
    // the alert component.
    const Dialog dialogs[] = {
        { "dialog-discard-question", [] { x40893_application::checkDiscardChanges(); } },
        { "dialog-read-error",       [] { x40893_application::showReadErrorDialog (ReadErrorCode::FailedToUncompressZipFile); } },
        { "dialog-write-error",      [] { x40893_application::showWriteErrorDialog (WriteErrorCode::OpenFile); } },
        { "dialog-ok-cancel",        [] { AlertDialogComponent::showModal (AlertDialogComponent::kindOkCancel, "Replace File",
                                              text ("FileOverwriteCheckMessage") + "\n/home/user/Live Set.pvlnqzlib"); } },
        { "dialog-long-message",     [] { AlertDialogComponent::showModal (AlertDialogComponent::kindOk, "Error",
                                              text ("ReadErrorOpenFile") + "\n/home/user/a folder with a rather long name/"
                                              + juce::String::repeatedString ("deeper/", 12) + "Library.pvlnqzlib"); } },
    };
    for (const auto& d : dialogs)
    {
        SCOPED_TRACE (d.name);
        bool written = false;
        // Snapshots the first alert and then clicks Cancel when shown, else its first button, so
        // the modal call in show returns.
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* alert = alertOf (modal);
            if (alert == nullptr)
                return false;
            written = qztest::writeSnapshot (modal, d.name);
            alert->getCancelButton().isVisible() ? alert->getCancelButton().triggerClick()
                                                 : alert->getFirstButton().triggerClick();
            return true;
        });
        d.show();
        // Fails when show returned without any alert having reached the driver.
        EXPECT_TRUE (written);
    }
}
