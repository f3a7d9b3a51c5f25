// A command-line front end to the program clipboard and the single-instance channel, so that a
// second process can take part in their tests (and a person can poke at a running instance).
//
//   qz_platform_probe paste <selection>
//       prints the pasted chunk stream in hexadecimal, or "none"
//   qz_platform_probe copy <selection> <hex>
//       copies the bytes, prints "ready", and stays until another client takes the selection
//       (then prints "taken", exit 0) or 30 s have passed (exit 1)
//   qz_platform_probe hand-over <folder> <name> <command line>
//       starts a channel there and prints "listening", "handedOver" or "failed"
//   qz_platform_probe save <file> <bytes> [<limit>]
//       saves that many bytes there with the safe writer and prints its code; with a limit (0 too),
//       the process is killed (SIGXFSZ) as it writes past that many bytes, as by a crash mid-write
//   qz_platform_probe settings <hex> <seconds>
//       owns _XSETTINGS_S0 as a desktop's settings manager does, with the bytes as the settings
//       (_XSETTINGS_SETTINGS) it publishes, prints "ready", and stays that long (exit 0) or until
//       another client takes the selection (prints "taken", exit 1)

#include "base/CQRVClipboard.h"
#include "files/SafeFileWriter.h"
#include "platform/SingleInstanceChannel.h"
#include "platform/desktop/X11PrivateClipboard.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <sys/resource.h>
#include <juce_core/juce_core.h>

namespace
{
int usage()
{
    std::fputs ("usage: qz_platform_probe paste <selection> | copy <selection> <hex> | "
                "hand-over <folder> <name> <command line> | save <file> <bytes> [<limit>] | settings <hex> <seconds>\n", stderr);
    return 2;
}

xcb_atom_t intern (xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
    const auto atom = reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
    std::free (reply);
    return atom;
}

int settings (const juce::String& hex, int seconds)
{
    juce::MemoryBlock bytes;
    bytes.loadFromHexString (hex);

    auto* c = xcb_connect (nullptr, nullptr);
    if (xcb_connection_has_error (c) != 0)
    {
        std::puts ("failed");
        xcb_disconnect (c);
        return 1;
    }

    const auto root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    const auto window = xcb_generate_id (c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window (c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                       XCB_CW_EVENT_MASK, &events);
    const auto property = intern (c, "_XSETTINGS_SETTINGS");
    const auto selection = intern (c, "_XSETTINGS_S0");
    xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, property, property, 8, (uint32_t) bytes.getSize(), bytes.getData());
    xcb_set_selection_owner (c, window, selection, XCB_CURRENT_TIME);

    auto* owner = xcb_get_selection_owner_reply (c, xcb_get_selection_owner (c, selection), nullptr);
    const auto owns = owner != nullptr && owner->owner == window;
    std::free (owner);
    std::puts (owns ? "ready" : "failed");
    std::fflush (stdout);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) seconds * 1000;
    while (owns && juce::Time::getMillisecondCounter() < end)
    {
        while (auto* event = xcb_poll_for_event (c))
        {
            const auto taken = (event->response_type & 0x7f) == XCB_SELECTION_CLEAR;
            std::free (event);
            if (taken)
            {
                std::puts ("taken");
                xcb_disconnect (c);
                return 1;
            }
        }
        juce::Thread::sleep (50);
    }
    xcb_disconnect (c);
    return owns ? 0 : 1;
}

int paste (const juce::String& selection)
{
    CQRVClipboard::setSelectionName (selection);
    juce::MemoryBlock block;
    std::printf ("%s\n", CQRVClipboard().readFromPasteboard (block) ? juce::String::toHexString (block.getData(), (int) block.getSize(), 0).toRawUTF8()
                                                                     : "none");
    return 0;
}

int copy (const juce::String& selection, const juce::String& hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    const auto container = CQRVClipboard::wrapContent (block);
    const auto* bytes = static_cast<const uint8_t*> (container.getData());

    platform::X11PrivateClipboard clipboard (selection.toStdString(), CQRVClipboard::pasteboardType);
    if (! clipboard.publish (std::vector<uint8_t> (bytes, bytes + container.getSize())))
    {
        std::puts ("failed");
        return 1;
    }

    std::puts ("ready");
    std::fflush (stdout);

    if (! clipboard.waitUntilOwnershipLost (30000))
        return 1;

    std::puts ("taken");
    return 0;
}

int handOver (const juce::String& folder, const juce::String& name, const juce::String& commandLine)
{
    platform::SingleInstanceChannel channel (juce::File (folder), name);
    switch (channel.start (commandLine, nullptr))
    {
        case platform::SingleInstanceChannel::StartResult::listening:  std::puts ("listening"); break;
        case platform::SingleInstanceChannel::StartResult::handedOver: std::puts ("handedOver"); break;
        case platform::SingleInstanceChannel::StartResult::failed:     std::puts ("failed"); break;
    }
    return 0;
}

int save (const juce::String& file, juce::int64 bytes, juce::int64 limit)
{
    if (limit >= 0)
    {
        std::signal (SIGXFSZ, SIG_DFL);
        rlimit limited {};
        getrlimit (RLIMIT_FSIZE, &limited);
        limited.rlim_cur = (rlim_t) limit;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    juce::MemoryBlock data ((size_t) bytes, true);
    std::printf ("%d\n", SafeFileWriter::write (juce::File (file), data));
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::String command = argc > 1 ? juce::String::fromUTF8 (argv[1]) : juce::String();
    auto arg = [&] (int i) { return juce::String::fromUTF8 (argv[i]); };

    if (command == "paste" && argc == 3)
        return paste (arg (2));
    if (command == "copy" && argc == 4)
        return copy (arg (2), arg (3));
    if (command == "hand-over" && argc == 5)
        return handOver (arg (2), arg (3), arg (4));
    if (command == "save" && (argc == 4 || argc == 5))
        return save (arg (2), arg (3).getLargeIntValue(), argc == 5 ? arg (4).getLargeIntValue() : -1);
    if (command == "settings" && argc == 4)
        return settings (arg (2), arg (3).getIntValue());
    return usage();
}
