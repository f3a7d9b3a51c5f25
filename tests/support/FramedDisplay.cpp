#include "support/FramedDisplay.h"
#include "platform/desktop/XcbReply.h"
#include "support/FolderRemoval.h"
#include "support/TestInput.h"

#include <cstring>
#include <dlfcn.h>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace qztest
{
namespace
{
using platform::XcbReply;

bool isOnPath (const juce::String& program)
{
    for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (juce::File (dir).getChildFile (program).existsAsFile())
            return true;
    return false;
}

xcb_atom_t atom (xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> reply (xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
}

// The 32-bit values of a window property; empty when it is not set.
std::vector<uint32_t> property32 (xcb_connection_t* c, xcb_window_t window, const char* name)
{
    XcbReply<xcb_get_property_reply_t> reply (xcb_get_property_reply (c, xcb_get_property (c, 0, window, atom (c, name),
                                                                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
    return { values, values + xcb_get_property_value_length (reply.get()) / 4 };
}

xcb_window_t rootOf (xcb_connection_t* c)
{
    return xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

// Sends a client message of 'type' about 'window', with its five 32-bit values, to 'destination'
// for the clients that select 'eventMask' there (none: its owner); whether the server took it.
bool sendClientMessage (xcb_connection_t* c, xcb_window_t destination, uint32_t eventMask, xcb_window_t window,
                        xcb_atom_t type, const std::array<uint32_t, 5>& values)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy (values.begin(), values.end(), message.data.data32);
    char bytes[32] {};
    std::memcpy (bytes, &message, sizeof (message));
    auto sent = xcb_send_event_checked (c, 0, destination, eventMask, bytes);
    if (auto* error = xcb_request_check (c, sent))
    {
        std::free (error);
        return false;
    }
    return true;
}
} // namespace

const char* FramedDisplay::nameOf (WindowManager manager)
{
    switch (manager)
    {
        case WindowManager::openbox: return "openbox";
        case WindowManager::twm:     return "twm";
        case WindowManager::fluxbox: return "fluxbox";
        case WindowManager::icewm:   return "icewm";
        case WindowManager::none:    break;
    }
    return "no window manager";
}

FramedDisplay::FramedDisplay (WindowManager windowManagerToRun, juce::Point<int> screenSize)
    : folder (juce::File::createTempFile ("qz-framed-display").getNonexistentSibling()),
      manager (windowManagerToRun)
{
    for (const char* program : { "Xvfb", nameOf (manager) })
        if ((manager != WindowManager::none || juce::String (program) == "Xvfb") && ! isOnPath (program))
        {
            missing = juce::String (program) + " is not installed";
            return;
        }
    if (dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL) == nullptr)
    {
        missing = "libXtst.so.6 (libxtst6) is not installed";
        return;
    }

    if (! folder.createDirectory())
    {
        problem = "no temporary folder";
        return;
    }

    // The server writes the display number it found free to our pipe. A busy machine makes it
    // slow to start: 14 s at a load of 58, more than 30 s at one of 90. Where many servers come
    // and go, one could now and then not be reached at the display it named (once in some sixty
    // starts): another is started then.
    const auto screen = (juce::String (screenSize.x) + "x" + juce::String (screenSize.y) + "x24").toStdString();
    for (int attempt = 1;; ++attempt)
    {
        if (! server.start ({ "Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset" },
                            {}, folder.getChildFile ("Xvfb.log"), true))
        {
            problem = "Xvfb did not start";
            return;
        }
        const auto number = server.readLine (120000);
        if (! number || ! number->trim().containsOnly ("0123456789") || number->trim().isEmpty())
        {
            problem = "Xvfb named no display: " + folder.getChildFile ("Xvfb.log").loadFileAsString();
            return;
        }
        name = ":" + number->trim();

        auto* c = xcb_connect (name.toRawUTF8(), nullptr);
        if (xcb_connection_has_error (c) == 0)
        {
            connection = c;
            break;
        }
        xcb_disconnect (c);
        server.stop();
        if (attempt == 3)
        {
            problem = "no connection to the display the server named, three times: " + name;
            return;
        }
    }
    auto* c = static_cast<xcb_connection_t*> (connection);

    if (manager == WindowManager::none)
        return;

    // Its settings and caches stay in the folder.
    const auto home = folder.getFullPathName().toStdString();
    juce::StringArray command { nameOf (manager) };
    if (manager == WindowManager::openbox)
        command.add ("--sm-disable");
    // fluxbox's style sets the screen's background through fbsetbg, which starts an image viewer
    // and a message window of their own; these take the keyboard focus seconds later (on a busy
    // machine while the program's first window is up, whose Ctrl+Q then goes to them).
    if (manager == WindowManager::fluxbox
        && ! (folder.getChildFile (".fluxbox").createDirectory()
              && folder.getChildFile (".fluxbox/overlay").replaceWithText ("background: none\n")))
    {
        problem = "no fluxbox settings could be written";
        return;
    }
    const juce::String log = juce::String (nameOf (manager)) + ".log";
    if (! windowManager.start (command,
                               { { "DISPLAY", name.toStdString() }, { "HOME", home }, { "XDG_CONFIG_HOME", home + "/config" },
                                 { "XDG_CACHE_HOME", home + "/cache" }, { "XDG_DATA_HOME", home + "/data" } },
                               folder.getChildFile (log)))
    {
        problem = juce::String (nameOf (manager)) + " did not start";
        return;
    }

    // A window manager is the one client that redirects what the root window's children ask for
    // (which every client can see without asking for it itself); one that announces itself on the
    // root window does so once it manages the screen (twm does not).
    const auto managed = [&]
    {
        XcbReply<xcb_get_window_attributes_reply_t> root (xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, rootOf (c)), nullptr));
        return root != nullptr && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0
            && (manager == WindowManager::twm || ! property32 (c, rootOf (c), "_NET_SUPPORTING_WM_CHECK").empty());
    };
    if (! waitFor ([&] { return ! windowManager.isRunning() || managed(); }, 30000) || ! windowManager.isRunning())
        problem = juce::String (nameOf (manager)) + " did not take the screen: " + folder.getChildFile (log).loadFileAsString();
}

FramedDisplay::~FramedDisplay()
{
    if (connection != nullptr)
        xcb_disconnect (static_cast<xcb_connection_t*> (connection));
    pauseWindowManager (false);   // a test that failed while it was stopped
    windowManager.stop();
    server.stop();
    // A program killed there left its socket in its runtime folder.
    removeFolder (folder);
}

bool FramedDisplay::startProgram (SpawnedProcess& program, const juce::StringArray& arguments) const
{
    juce::StringArray command { QZ_APPLICATION };
    command.addArray (arguments);
    return folder.getChildFile ("runtime").createDirectory()
        && program.start (command, programEnvironment (name.toStdString()), folder.getChildFile ("application.log"));
}

SpawnedProcess::Environment FramedDisplay::programEnvironment (const std::string& displayName, bool reportEvents) const
{
    const auto home = folder.getFullPathName().toStdString();
    SpawnedProcess::Environment environment { { "DISPLAY", displayName }, { "HOME", home }, { "XDG_CONFIG_HOME", home + "/config" },
                                              { "XDG_RUNTIME_DIR", home + "/runtime" } };
    if (reportEvents)
        environment["QZ_REPORT_EVENTS"] = "1";
    return environment;
}

juce::String FramedDisplay::getProgramLog (bool withEveryWait) const
{
    const auto log = folder.getChildFile ("application.log").loadFileAsString();
    if (withEveryWait)
        return log;
    auto lines = juce::StringArray::fromLines (log);
    lines.removeString (juce::String (eventPrefix) + "message loop waits");
    return lines.joinIntoString ("\n");
}

juce::File FramedDisplay::getPreferencesFile() const
{
    return folder.getChildFile ("config/VELK parvoline qz Raruv Rezudadid/PreferencesData.xml");
}

bool FramedDisplay::writePreferences (const std::vector<std::pair<const char*, int>>& values) const
{
    juce::XmlElement root ("PreferencesData");
    for (const auto& [key, value] : values)
        root.createNewChildElement (key)->setAttribute ("Value", value);
    return getPreferencesFile().getParentDirectory().createDirectory() && root.writeTo (getPreferencesFile());
}

std::optional<int> FramedDisplay::readPreference (const char* key) const
{
    const auto root = juce::XmlDocument::parse (getPreferencesFile());
    const auto* e = root != nullptr ? root->getChildByName (key) : nullptr;
    if (e == nullptr || ! e->hasAttribute ("Value"))
        return std::nullopt;
    return e->getIntAttribute ("Value");
}

std::optional<unsigned int> FramedDisplay::findClientWindow (pid_t process) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr || ! problem.isEmpty())
        return std::nullopt;

    // Only the windows the window manager manages (not the tooltip, not its own frames); the
    // largest is the main window.
    std::optional<unsigned int> largest;
    int largestArea = -1;
    for (const auto window : property32 (c, rootOf (c), "_NET_CLIENT_LIST"))
    {
        const auto pid = property32 (c, window, "_NET_WM_PID");
        XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, window), nullptr));
        if (pid.size() == 1 && (pid_t) pid[0] == process && geometry != nullptr && geometry->width * geometry->height > largestArea)
        {
            largest = window;
            largestArea = geometry->width * geometry->height;
        }
    }
    if (largest)
        return largest;
    // Without a window manager, or one that does not list them, the shown windows.
    if (const auto shown = findShownWindows (process); ! shown.empty())
        return shown.front().id;
    return std::nullopt;
}

std::optional<juce::Rectangle<int>> FramedDisplay::workArea() const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    const auto areas = property32 (c, rootOf (c), "_NET_WORKAREA");
    const auto current = property32 (c, rootOf (c), "_NET_CURRENT_DESKTOP");
    // Four values (x, y, width, height) for each desktop.
    const auto at = 4 * (size_t) (current.empty() ? 0 : current.front());
    if (areas.size() < at + 4 || areas[at + 2] == 0 || areas[at + 3] == 0)
        return std::nullopt;
    return juce::Rectangle<int> ((int) areas[at], (int) areas[at + 1], (int) areas[at + 2], (int) areas[at + 3]);
}

std::optional<FramedDisplay::FramedWindow> FramedDisplay::findFramedWindow (pid_t process) const
{
    const auto window = findClientWindow (process);
    if (! window)
        return std::nullopt;
    auto* c = static_cast<xcb_connection_t*> (connection);

    XcbReply<xcb_get_window_attributes_reply_t> attributes (
        xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, *window), nullptr));
    if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;

    // Framed: the window manager has put the window into a frame of its own, the child of the
    // root that holds it. Without a window manager a shown window has no frame.
    auto frameWindow = (xcb_window_t) *window;
    for (int depth = 0; depth < 8; ++depth)
    {
        XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, frameWindow), nullptr));
        if (tree == nullptr)
            return std::nullopt;
        if (tree->parent == rootOf (c))
            break;
        frameWindow = tree->parent;
    }
    if (manager != WindowManager::none && frameWindow == *window)
        return std::nullopt;

    XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, *window), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> onScreen (
        xcb_translate_coordinates_reply (c, xcb_translate_coordinates (c, *window, rootOf (c), 0, 0), nullptr));
    XcbReply<xcb_get_geometry_reply_t> outer (xcb_get_geometry_reply (c, xcb_get_geometry (c, frameWindow), nullptr));
    if (geometry == nullptr || onScreen == nullptr || outer == nullptr)
        return std::nullopt;

    const juce::Rectangle<int> content (onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height);
    // A window's position is its border's outer corner; its size leaves its border out.
    const juce::Rectangle<int> frame (outer->x, outer->y, outer->width + 2 * outer->border_width,
                                      outer->height + 2 * outer->border_width);
    if (frameWindow == *window)
        return FramedWindow { content, {} };
    return FramedWindow { content, { content.getY() - frame.getY(), content.getX() - frame.getX(),
                                     frame.getBottom() - content.getBottom(), frame.getRight() - content.getRight() } };
}

std::vector<FramedDisplay::ShownWindow> FramedDisplay::findShownWindows (pid_t process) const
{
    return findShownWindowsOf ({ process });
}

std::vector<FramedDisplay::ShownWindow> FramedDisplay::findShownWindowsOf (const std::set<pid_t>& processes) const
{
    std::vector<ShownWindow> shown;
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr || ! problem.isEmpty())
        return shown;

    // A top-level window is a child of the root, or lies inside a frame that is one.
    std::function<void (xcb_window_t, int)> visit = [&] (xcb_window_t parent, int depth)
    {
        XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, parent), nullptr));
        if (tree == nullptr)
            return;
        const auto* children = xcb_query_tree_children (tree.get());
        for (int i = 0; i < xcb_query_tree_children_length (tree.get()); ++i)
        {
            const auto window = children[i];
            XcbReply<xcb_get_window_attributes_reply_t> attributes (
                xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
            if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;

            const auto pid = property32 (c, window, "_NET_WM_PID");
            if (pid.size() == 1 && processes.count ((pid_t) pid[0]) != 0)
            {
                XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, window), nullptr));
                XcbReply<xcb_translate_coordinates_reply_t> onScreen (
                    xcb_translate_coordinates_reply (c, xcb_translate_coordinates (c, window, tree->root, 0, 0), nullptr));
                if (geometry != nullptr && onScreen != nullptr)
                    shown.push_back ({ window, { onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height }, (pid_t) pid[0] });
            }
            else if (depth < 3)
            {
                visit (window, depth + 1);
            }
        }
    };
    visit (rootOf (c), 0);

    std::sort (shown.begin(), shown.end(), [] (const ShownWindow& a, const ShownWindow& b)
               { return a.content.getWidth() * a.content.getHeight() > b.content.getWidth() * b.content.getHeight(); });
    return shown;
}

juce::String FramedDisplay::titleOf (unsigned int window) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr)
        return {};
    for (const auto name : { atom (c, "_NET_WM_NAME"), (xcb_atom_t) XCB_ATOM_WM_NAME })
    {
        XcbReply<xcb_get_property_reply_t> reply (xcb_get_property_reply (c, xcb_get_property (c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
        if (reply != nullptr && reply->format == 8 && xcb_get_property_value_length (reply.get()) > 0)
            return juce::String::fromUTF8 (static_cast<const char*> (xcb_get_property_value (reply.get())),
                                           xcb_get_property_value_length (reply.get()));
    }
    return {};
}

juce::MemoryBlock FramedDisplay::readScreen (juce::Rectangle<int> area) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr || area.isEmpty())
        return {};
    XcbReply<xcb_get_image_reply_t> reply (xcb_get_image_reply (
        c, xcb_get_image (c, XCB_IMAGE_FORMAT_Z_PIXMAP, rootOf (c), (int16_t) area.getX(), (int16_t) area.getY(),
                          (uint16_t) area.getWidth(), (uint16_t) area.getHeight(), ~0u), nullptr));
    const auto size = (size_t) area.getWidth() * (size_t) area.getHeight() * 4;
    if (reply == nullptr || (size_t) xcb_get_image_data_length (reply.get()) < size)
        return {};
    return { xcb_get_image_data (reply.get()), size };
}

juce::Image FramedDisplay::grabScreen (juce::Rectangle<int> area) const
{
    const auto bytes = readScreen (area);
    if (bytes.isEmpty())
        return {};

    // Written through one bitmap rather than pixel by pixel, which under the sanitizers on a busy
    // machine took most of a second.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto* p = data + (y * area.getWidth() + x) * 4;
                reinterpret_cast<juce::PixelRGB*> (bits.getPixelPointer (x, y))->setARGB (255, p[2], p[1], p[0]);
            }
    }
    return image;
}

void FramedDisplay::nudge (pid_t process) const
{
    if (const auto window = findClientWindow (process))
    {
        auto* c = static_cast<xcb_connection_t*> (connection);
        const uint32_t value = 0;
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, *window, atom (c, "QZ_TEST_NUDGE"), XCB_ATOM_CARDINAL, 32, 1, &value);
        xcb_flush (c);
    }
}

bool FramedDisplay::pauseWindowManager (bool paused) const
{
    return manager != WindowManager::none && windowManager.getPid() != 0 && ::kill (windowManager.getPid(), paused ? SIGSTOP : SIGCONT) == 0;
}

bool FramedDisplay::askToClose (unsigned int window) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr)
        return false;
    return sendClientMessage (c, window, XCB_EVENT_MASK_NO_EVENT, window, atom (c, "WM_PROTOCOLS"),
                              { atom (c, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0 });
}

bool FramedDisplay::typeCtrlKey (pid_t process, char key) const
{
    const auto window = findClientWindow (process);
    constexpr unsigned long controlL = 0xffe3;   // XK_Control_L; Latin-1 keys are their own keysyms
    return window && typeKeys (*window, { controlL, (unsigned long) (unsigned char) key });
}

bool FramedDisplay::typeKeys (unsigned int window, std::initializer_list<unsigned long> keysyms) const
{
    return typeKeys (window, std::vector<unsigned long> (keysyms));
}

bool FramedDisplay::focus (unsigned int window) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    auto focused = xcb_set_input_focus_checked (c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    if (auto* error = xcb_request_check (c, focused))
    {
        std::free (error);
        return false;
    }
    return true;
}

bool FramedDisplay::raise (unsigned int window) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr)
        return false;
    const auto root = rootOf (c);

    // What is stacked is the window's frame (its ancestor among the root's children), or itself.
    auto topLevel = [&]
    {
        xcb_window_t w = window;
        for (;;)
        {
            XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, w), nullptr));
            if (tree == nullptr || tree->parent == root || tree->parent == XCB_NONE)
                return w;
            w = tree->parent;
        }
    };
    auto areaOf = [&] (xcb_window_t w) -> std::optional<juce::Rectangle<int>>
    {
        XcbReply<xcb_get_window_attributes_reply_t> attributes (xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, w), nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, w), nullptr));
        if (attributes == nullptr || geometry == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return std::nullopt;
        return juce::Rectangle<int> (geometry->x, geometry->y, geometry->width, geometry->height);
    };
    auto isUp = [&]
    {
        const auto frame = topLevel();
        const auto area = areaOf (frame);
        XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, root), nullptr));
        if (! area || tree == nullptr)
            return false;
        // The children are listed from the bottom up.
        const auto* children = xcb_query_tree_children (tree.get());
        bool above = false;
        for (int i = 0; i < xcb_query_tree_children_length (tree.get()); ++i)
        {
            if (children[i] == frame)
                above = true;
            else if (above)
                if (const auto other = areaOf (children[i]); other && other->intersects (*area))
                    return false;
        }
        return above;
    };

    // Asked of the window itself (a window manager gets it as a request for the frame) and as a
    // pager asks for it, which some window managers heed alone.
    const uint32_t stackAbove = XCB_STACK_MODE_ABOVE;
    xcb_configure_window (c, window, XCB_CONFIG_WINDOW_STACK_MODE, &stackAbove);
    sendClientMessage (c, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window,
                       atom (c, "_NET_ACTIVE_WINDOW"), { 2, XCB_CURRENT_TIME, 0, 0, 0 });
    return waitFor (isUp, 10000);
}

bool FramedDisplay::typeKeys (unsigned int window, const std::vector<unsigned long>& keysyms) const
{
    if (! focus (window))
        return false;

    TestInput input (name);
    if (! input.isOpen())
        return false;
    std::vector<unsigned char> codes;
    for (const auto keysym : keysyms)
        codes.push_back (input.keycode (keysym));
    if (std::find (codes.begin(), codes.end(), 0) != codes.end())
        return false;

    // Pressed in order, held a moment as a hand holds them, released in reverse. The program
    // reads the modifiers' state from the server now and then (after a click, a fake mouse
    // move); a chord let go at once could be up there before the program reads its last key.
    bool typed = true;
    for (const auto code : codes)
    {
        typed = input.key (code, true) && typed;
        input.sync();
        juce::Thread::sleep (20);
    }
    juce::Thread::sleep (150);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        typed = input.key (*code, false) && typed;
    input.sync();
    return typed;
}

bool FramedDisplay::clickAt (juce::Point<int> at, int clicks, int restMs, int holdMs) const
{
    TestInput input (name);
    if (! input.isOpen())
        return false;

    // With no waits the program gets the move and the clicks all at once.
    const auto pause = [&] (int ms)
    {
        if (ms > 0)
        {
            input.sync();
            juce::Thread::sleep (ms);
        }
    };
    bool done = input.moveTo (at);
    pause (restMs);
    for (int click = 0; click < clicks; ++click)
    {
        if (click > 0)
            pause (holdMs);
        done = input.button (true) && done;
        pause (holdMs);
        done = input.button (false) && done;
    }
    input.sync();
    return done;
}

// The program sees the pointer arrive before the button goes down, and the button held a moment,
// as a hand holds it.
bool FramedDisplay::click (juce::Point<int> at) const       { return clickAt (at, 1, 100, 100); }
bool FramedDisplay::doubleClick (juce::Point<int> at) const { return clickAt (at, 2, 100, 40); }
bool FramedDisplay::quickClick (juce::Point<int> at) const  { return clickAt (at, 1, 0, 0); }

bool FramedDisplay::movePointer (juce::Point<int> to) const
{
    TestInput input (name);
    if (! input.isOpen())
        return false;
    const bool moved = input.moveTo (to);
    input.sync();
    return moved;
}

bool FramedDisplay::pressButton (juce::Point<int> at) const
{
    TestInput input (name);
    if (! input.isOpen())
        return false;
    // The program sees the pointer arrive before the button goes down.
    bool done = input.moveTo (at);
    input.sync();
    juce::Thread::sleep (100);
    done = input.button (true) && done;
    input.sync();
    return done;
}

bool FramedDisplay::releaseButton() const
{
    TestInput input (name);
    if (! input.isOpen())
        return false;
    const bool done = input.button (false);
    input.sync();
    return done;
}

bool FramedDisplay::hasTheFocus (unsigned int window) const
{
    return focusedWindow() == window;
}

unsigned int FramedDisplay::focusedWindow() const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    XcbReply<xcb_get_input_focus_reply_t> focus (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));
    return focus != nullptr ? focus->focus : 0;
}

bool FramedDisplay::hasIcon (unsigned int window) const
{
    return ! property32 (static_cast<xcb_connection_t*> (connection), window, "_NET_WM_ICON").empty();
}

bool FramedDisplay::focusAWindowOfItsOwn() const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    const auto* screen = xcb_setup_roots_iterator (xcb_get_setup (c)).data;
    const auto window = xcb_generate_id (c);
    const uint32_t background = screen->white_pixel;
    xcb_create_window (c, XCB_COPY_FROM_PARENT, window, screen->root, (int16_t) (screen->width_in_pixels - 60),
                       (int16_t) (screen->height_in_pixels - 60), 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                       screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    const char title[] = "qz test window";
    xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof (title) - 1, title);
    // Placed where it asks to be: twm would otherwise hold the whole server until a click places it.
    std::array<uint32_t, 18> sizeHints {};
    sizeHints[0] = 1 | 2;   // USPosition, USSize
    xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                         (uint32_t) sizeHints.size(), sizeHints.data());
    xcb_map_window (c, window);
    xcb_flush (c);

    // A window manager shows it once it has framed it.
    const bool shown = waitFor ([&]
    {
        XcbReply<xcb_get_window_attributes_reply_t> attributes (xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
        return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }, 10000);
    if (! shown)
        return false;

    auto focus = xcb_set_input_focus_checked (c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    if (auto* error = xcb_request_check (c, focus))
    {
        std::free (error);
        return false;
    }
    XcbReply<xcb_get_input_focus_reply_t> now (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));
    return now != nullptr && now->focus == window;
}

juce::String FramedDisplay::getTitle (unsigned int window) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    XcbReply<xcb_get_property_reply_t> reply (xcb_get_property_reply (c, xcb_get_property (c, 0, window, XCB_ATOM_WM_NAME,
                                                                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (reply == nullptr || reply->format != 8)
        return {};
    return juce::String::fromUTF8 (static_cast<const char*> (xcb_get_property_value (reply.get())),
                                   xcb_get_property_value_length (reply.get()));
}

bool FramedDisplay::askForWindowState (unsigned int window, const std::vector<const char*>& states) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr || states.size() == 0 || states.size() > 2)
        return false;
    std::array<uint32_t, 5> values { 1 };   // add
    int i = 1;
    for (const auto* state : states)
        values[(size_t) i++] = atom (c, state);
    values[3] = 2;   // from a pager, which speaks for the user
    return sendClientMessage (c, rootOf (c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                              window, atom (c, "_NET_WM_STATE"), values);
}

bool FramedDisplay::hasWindowState (unsigned int window, const char* state) const
{
    auto* c = static_cast<xcb_connection_t*> (connection);
    if (c == nullptr)
        return false;
    const auto states = property32 (c, window, "_NET_WM_STATE");
    return std::find (states.begin(), states.end(), atom (c, state)) != states.end();
}

bool FramedDisplay::drag (juce::Point<int> from, juce::Point<int> to) const
{
    TestInput input (name);
    if (! input.isOpen())
        return false;

    // In steps, with time between them, as a hand moves: the program sees the press, the drag
    // start and the way to the target.
    bool done = input.moveTo (from);
    input.sync();
    juce::Thread::sleep (100);
    done = input.button (true) && done;
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i)
    {
        input.sync();
        juce::Thread::sleep (40);
        done = input.moveTo (from + (to - from) * i / steps) && done;
    }
    input.sync();
    juce::Thread::sleep (200);
    done = input.button (false) && done;
    input.sync();
    return done;
}
} // namespace qztest
