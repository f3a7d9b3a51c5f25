// SIGTERM (what the end of a desktop session sends) and SIGINT end the program as its Quit does:
// the program itself, on a display whose window manager frames its windows, is sent the signal
// and must end well and leave the preferences stored.

#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace
{
// Asks the window manager, from a connection of the test's own, to move the process's window so
// that its content's corner goes to 'position', as a user dragging it would. False when the
// window was not found.
bool askToMove (const juce::String& displayName, pid_t process, juce::Point<int> position)
{
    auto* c = xcb_connect (displayName.toRawUTF8(), nullptr);
    const std::unique_ptr<xcb_connection_t, void (*) (xcb_connection_t*)> connection (c, xcb_disconnect);
    if (xcb_connection_has_error (c) != 0)
        return false;

    auto atom = [c] (const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, void (*) (void*)> reply (
            xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr), std::free);
        return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
    };
    auto property32 = [c] (xcb_window_t window, xcb_atom_t name)
    {
        std::unique_ptr<xcb_get_property_reply_t, void (*) (void*)> reply (
            xcb_get_property_reply (c, xcb_get_property (c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr), std::free);
        if (reply == nullptr || reply->format != 32)
            return std::vector<uint32_t>();
        const auto* values = static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
        return std::vector<uint32_t> (values, values + xcb_get_property_value_length (reply.get()) / 4);
    };

    const auto root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    const auto processAtom = atom ("_NET_WM_PID");
    for (const auto window : property32 (root, atom ("_NET_CLIENT_LIST")))
    {
        const auto pid = property32 (window, processAtom);
        if (pid.size() != 1 || (pid_t) pid[0] != process)
            continue;

        // Static gravity: the position is the content's; the source is a pager, a user's tool.
        constexpr uint32_t staticGravity = 10, moveX = 1u << 8, moveY = 1u << 9, fromPager = 2u << 12;
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom ("_NET_MOVERESIZE_WINDOW");
        message.data.data32[0] = staticGravity | moveX | moveY | fromPager;
        message.data.data32[1] = (uint32_t) position.x;
        message.data.data32[2] = (uint32_t) position.y;
        xcb_send_event (c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                        reinterpret_cast<const char*> (&message));
        xcb_flush (c);
        return true;
    }
    return false;
}

// The parameter is the signal.
class QuitBySignalTest : public ::testing::TestWithParam<int>
{
protected:
    using FramedWindow = qztest::FramedDisplay::FramedWindow;

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the quit by signal is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        ASSERT_TRUE (preferencesFile().getParentDirectory().createDirectory());
    }

    juce::File preferencesFile() const
    {
        return display.getFolder().getChildFile ("config/VELK parvoline qz Raruv Rezudadid/PreferencesData.xml");
    }

    // A preferences file with no device search or receive at start-up and the window's bounds.
    void writePreferences (juce::Rectangle<int> window)
    {
        juce::XmlElement root ("PreferencesData");
        auto add = [&] (const char* key, int value) { root.createNewChildElement (key)->setAttribute ("Value", value); };
        add ("MidiPortAutoScan", 0);
        add ("AutoReceive", 0);
        add ("MainWindowPositionX", window.getX());
        add ("MainWindowPositionY", window.getY());
        add ("MainWindowWidth", window.getWidth());
        add ("MainWindowHeight", window.getHeight());
        ASSERT_TRUE (root.writeTo (preferencesFile()));
    }

    // The stored value of a key; nothing when the file or the key is missing.
    std::optional<int> stored (const char* key) const
    {
        const auto root = juce::XmlDocument::parse (preferencesFile());
        const auto* e = root != nullptr ? root->getChildByName (key) : nullptr;
        if (e == nullptr || ! e->hasAttribute ("Value"))
            return std::nullopt;
        return e->getIntAttribute ("Value");
    }

    juce::Rectangle<int> storedWindow() const
    {
        auto value = [&] (const char* key) { return stored (key).value_or (-1000); };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Starts the program and waits until the window manager has framed and shown its window.
    void startAndWaitForTheWindow (FramedWindow& shown)
    {
        const auto folder = display.getFolder().getFullPathName().toStdString();
        ASSERT_TRUE (juce::File (folder + "/runtime").createDirectory());
        ASSERT_TRUE (app.start ({ QZ_APPLICATION },
                                { { "DISPLAY", display.getName().toStdString() }, { "HOME", folder },
                                  { "XDG_CONFIG_HOME", folder + "/config" }, { "XDG_RUNTIME_DIR", folder + "/runtime" } },
                                display.getFolder().getChildFile ("application.log")));

        std::optional<FramedWindow> window;
        waitWithNudges ([&] { return (window = display.findFramedWindow (app.getPid())).has_value(); });
        ASSERT_TRUE (window.has_value()) << "no framed window; the program " << (app.isRunning() ? "runs" : "ended") << ":\n" << log();
        shown = *window;
    }

    // Sends the signal and waits for the program to end; it must end as after its Quit.
    void signalAndWaitForTheEnd()
    {
        ASSERT_EQ (::kill (app.getPid(), GetParam()), 0);
        const auto start = juce::Time::getMillisecondCounter();
        while (app.isRunning() && juce::Time::getMillisecondCounter() - start < 30000)
            juce::Thread::sleep (20);
        ASSERT_FALSE (app.isRunning()) << "the program still runs:\n" << log();
        ASSERT_EQ (app.waitForExit (0), std::optional<int> (0)) << app.describeEnd() << ":\n" << log();
    }

    // Lets the program read all that its window was sent so far: a nudge comes after it, and the
    // window is looked up (a round trip) so that the server has sent the nudge on.
    void letTheProgramCatchUp()
    {
        for (int i = 0; i < 3; ++i)
        {
            display.nudge (app.getPid());
            display.findFramedWindow (app.getPid());
            juce::Thread::sleep (100);
        }
    }

    // Polls the condition for up to 'timeoutMs', nudging the program's window now and then (see
    // FramedDisplay::nudge).
    bool waitWithNudges (const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        const auto start = juce::Time::getMillisecondCounter();
        for (int i = 1; app.isRunning() && juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs; ++i)
        {
            if (condition())
                return true;
            if (i % 10 == 0)
                display.nudge (app.getPid());
            juce::Thread::sleep (20);
        }
        return condition();
    }

    juce::String log() const { return display.getFolder().getChildFile ("application.log").loadFileAsString(); }

    qztest::FramedDisplay display;
    qztest::SpawnedProcess app;
};

std::string signalName (const ::testing::TestParamInfo<int>& info)
{
    return info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : std::to_string (info.param);
}
} // namespace

TEST_P (QuitBySignalTest, AWindowMovedAndThenSignalledLeavesItsNewPlaceStored)
{
    ASSERT_NO_FATAL_FAILURE (writePreferences ({ 200, 150, 940, 700 }));
    FramedWindow shown;
    ASSERT_NO_FATAL_FAILURE (startAndWaitForTheWindow (shown));

    // The program places its window again early on (on its stored place): a move before that
    // would be undone. Where it lands is not what is tried here.
    waitWithNudges ([&]
    {
        const auto window = display.findFramedWindow (app.getPid());
        return window && window->content.getPosition() == juce::Point<int> (200, 150);
    }, 10000);

    // Moved as a user would, and asked again should the program still have placed it afterwards.
    const juce::Point<int> target (330, 220);
    auto isOnTarget = [&]
    {
        const auto window = display.findFramedWindow (app.getPid());
        return window && window->content.getPosition() == target;
    };
    bool moved = false;
    for (int attempt = 0; attempt < 3 && ! moved; ++attempt)
    {
        ASSERT_TRUE (askToMove (display.getName(), app.getPid(), target));
        moved = waitWithNudges (isOnTarget, 10000);
        letTheProgramCatchUp();
        moved = moved && isOnTarget();
    }
    const auto seen = display.findFramedWindow (app.getPid());
    ASSERT_TRUE (moved) << "the window did not stay where the window manager was asked to move it; it is at "
                        << (seen ? seen->content.getPosition().toString() : juce::String ("no place")) << ":\n" << log();

    ASSERT_NO_FATAL_FAILURE (signalAndWaitForTheEnd());
    EXPECT_EQ (storedWindow().toString(), juce::Rectangle<int> (target.x, target.y, 940, 700).toString());
}

TEST_P (QuitBySignalTest, AFirstStartSignalledWritesThePreferences)
{
    ASSERT_FALSE (preferencesFile().exists());
    FramedWindow shown;
    ASSERT_NO_FATAL_FAILURE (startAndWaitForTheWindow (shown));
    letTheProgramCatchUp();

    ASSERT_NO_FATAL_FAILURE (signalAndWaitForTheEnd());
    ASSERT_TRUE (preferencesFile().existsAsFile());
    EXPECT_EQ (storedWindow().getWidth(), shown.content.getWidth());
    EXPECT_EQ (storedWindow().getHeight(), shown.content.getHeight());
    // What the window does not store is stored too.
    EXPECT_TRUE (stored ("ShowPresetWindow").has_value());
}

INSTANTIATE_TEST_SUITE_P (Signals, QuitBySignalTest, ::testing::Values (SIGTERM, SIGINT), signalName);
