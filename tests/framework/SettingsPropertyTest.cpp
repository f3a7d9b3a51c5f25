// The desktop settings (_XSETTINGS_SETTINGS) that the owner of _XSETTINGS_S0 publishes, as this
// build's framework reads them (cmake/FrameworkPatches.cmake). Any client may own that selection
// where no settings manager runs, and publish any bytes there. The framework took a 12-byte header
// from a property of one byte or more, reading past the end of the library's buffer, and took a
// setting cut short with the fields it lacked left empty.
//
// The property is published on a server of the test's own (a scale factor there would reach every
// program that starts on the shared one), and the library's buffer is handed to the framework
// against a page it may not read, as a memory checker would: a read past the end is counted.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/desktop/XcbReply.h"
#include "support/FramedDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
// The library's property buffers for one display, each copied to the end of a mapping whose last
// page may not be read. A read there is counted and then let through (the page reads as zeros),
// so that the framework goes on as it would have. Installed in the framework's table of the
// library's functions for the object's life.
class GuardedPropertyBuffers
{
public:
    explicit GuardedPropertyBuffers (::Display* d)
    {
        display = d;
        readsPastTheEnd = 0;
        auto* x = juce::X11Symbols::getInstance();
        libraryGetProperty = x->xGetWindowProperty;
        libraryFree = x->xFree;
        x->xGetWindowProperty = &getProperty;
        x->xFree = &release;

        struct sigaction action {};
        action.sa_sigaction = &onFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset (&action.sa_mask);
        sigaction (SIGSEGV, &action, &previousAction);
    }

    ~GuardedPropertyBuffers()
    {
        sigaction (SIGSEGV, &previousAction, nullptr);
        auto* x = juce::X11Symbols::getInstance();
        x->xGetWindowProperty = libraryGetProperty;
        x->xFree = libraryFree;
        for (auto& [data, mapping] : mappings)
            munmap (mapping.first, mapping.second);
        mappings.clear();
        for (auto& page : guardPages)
            page = nullptr;
        display = nullptr;
    }

    static int getReadsPastTheEnd() { return readsPastTheEnd; }

private:
    static int getProperty (::Display* d, ::Window window, Atom property, long offset, long length, Bool remove, Atom type,
                            Atom* actualType, int* actualFormat, unsigned long* items, unsigned long* left, unsigned char** data)
    {
        const auto result = libraryGetProperty (d, window, property, offset, length, remove, type, actualType, actualFormat, items,
                                                left, data);
        if (d != display || result != Success || *data == nullptr)
            return result;

        // The library's layout: items of 8 bits as bytes, of 16 as shorts, of 32 as longs, and a
        // zero byte after them.
        const auto itemSize = *actualFormat == 32 ? sizeof (long) : *actualFormat == 16 ? sizeof (short) : 1;
        const auto size = (size_t) *items * itemSize + 1;
        const auto page = (size_t) sysconf (_SC_PAGESIZE);
        const auto readable = (size + page - 1) / page * page;
        auto* mapping = static_cast<char*> (mmap (nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapping == MAP_FAILED)
            return result;
        auto* guard = mapping + readable;
        mprotect (guard, page, PROT_NONE);
        for (auto& slot : guardPages)
            if (slot == nullptr)
            {
                slot = guard;
                break;
            }

        auto* copy = guard - size;
        std::memcpy (copy, *data, size);
        libraryFree (*data);
        *data = reinterpret_cast<unsigned char*> (copy);
        mappings[copy] = { mapping, readable + page };
        return result;
    }

    static void release (void* data)
    {
        const auto found = mappings.find (data);
        if (found == mappings.end())
            return libraryFree (data);
        munmap (found->second.first, found->second.second);
        const auto page = (size_t) sysconf (_SC_PAGESIZE);
        for (auto& slot : guardPages)
            if (slot == static_cast<char*> (found->second.first) + found->second.second - page)
                slot = nullptr;
        mappings.erase (found);
    }

    static void onFault (int signal, siginfo_t* info, void* context)
    {
        const auto page = (size_t) sysconf (_SC_PAGESIZE);
        auto* address = static_cast<char*> (info->si_addr);
        for (auto& slot : guardPages)
        {
            auto* guard = slot.load();
            if (guard != nullptr && address >= guard && address < guard + page)
            {
                ++readsPastTheEnd;
                mprotect (guard, page, PROT_READ);
                return;
            }
        }
        // Not ours: the fault happens again, with the handler there was before.
        sigaction (SIGSEGV, &previousAction, nullptr);
    }

    static inline ::Display* display = nullptr;
    static inline juce::X11Symbols::XGetWindowProperty libraryGetProperty = nullptr;
    static inline juce::X11Symbols::XFree libraryFree = nullptr;
    static inline std::map<void*, std::pair<void*, size_t>> mappings;
    static inline std::array<std::atomic<char*>, 64> guardPages {};
    static inline std::atomic<int> readsPastTheEnd { 0 };
    static inline struct sigaction previousAction {};
};

// A settings property as a settings manager writes it: the byte order, a serial, the number of
// settings, then each setting (its type, name, the serial it last changed at, its value).
class SettingsBytes
{
public:
    SettingsBytes (bool mostSignificantFirst, uint32_t serial, uint32_t count) : msbFirst (mostSignificantFirst)
    {
        bytes = { (uint8_t) (msbFirst ? 1 : 0), 0, 0, 0 };
        put (serial, 4);
        put (count, 4);
    }

    SettingsBytes& integer (const char* name, uint32_t changedAt, uint32_t value)
    {
        startSetting (0, name, changedAt);
        put (value, 4);
        return *this;
    }

    SettingsBytes& text (const char* name, uint32_t changedAt, const char* value)
    {
        startSetting (1, name, changedAt);
        put ((uint32_t) std::strlen (value), 4);
        putPadded (value);
        return *this;
    }

    std::vector<uint8_t> whole() const { return bytes; }
    std::vector<uint8_t> cutBy (size_t count) const { return { bytes.begin(), bytes.end() - (long) count }; }
    std::vector<uint8_t> first (size_t count) const { return { bytes.begin(), bytes.begin() + (long) count }; }

private:
    void put (uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back ((uint8_t) (value >> (8 * (msbFirst ? size - 1 - i : i))));
    }

    void putPadded (const char* text)
    {
        bytes.insert (bytes.end(), text, text + std::strlen (text));
        while (bytes.size() % 4 != 0)
            bytes.push_back (0);
    }

    void startSetting (uint8_t type, const char* name, uint32_t changedAt)
    {
        bytes.push_back (type);
        bytes.push_back (0);
        put ((uint32_t) std::strlen (name), 2);
        putPadded (name);
        put (changedAt, 4);
    }

    bool msbFirst;
    std::vector<uint8_t> bytes;
};

xcb_atom_t atom (xcb_connection_t* c, const char* name)
{
    platform::XcbReply<xcb_intern_atom_reply_t> reply (
        xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
}

constexpr auto scaleName = "Gdk/WindowScalingFactor";
constexpr auto themeName = "Net/ThemeName";
} // namespace

// A server of the test's own, a settings owner there (a window of the test's connection that owns
// _XSETTINGS_S0) and the framework's library connected to it.
class SettingsProperty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The framework's own connection first: it sets the library up for threads, which must
        // come before any other connection is opened.
        if (std::getenv ("DISPLAY") == nullptr || juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
            GTEST_SKIP() << "no display: the framework has no library connection";
        if (server.getMissing().isNotEmpty())
            GTEST_SKIP() << server.getMissing().toStdString();
        ASSERT_TRUE (server.getProblem().isEmpty()) << server.getProblem();

        connection.reset (xcb_connect (server.getName().toRawUTF8(), nullptr));
        ASSERT_EQ (xcb_connection_has_error (c()), 0);
        owner = xcb_generate_id (c());
        const auto root = xcb_setup_roots_iterator (xcb_get_setup (c())).data->root;
        xcb_create_window (c(), XCB_COPY_FROM_PARENT, owner, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                           0, nullptr);
        settings = atom (c(), "_XSETTINGS_SETTINGS");
        xcb_set_selection_owner (c(), owner, atom (c(), "_XSETTINGS_S0"), XCB_CURRENT_TIME);

        display = juce::X11Symbols::getInstance()->xOpenDisplay (server.getName().toRawUTF8());
        ASSERT_NE (display, nullptr);
    }

    void TearDown() override
    {
        if (display != nullptr)
            juce::X11Symbols::getInstance()->xCloseDisplay (display);
    }

    xcb_connection_t* c() const { return connection.get(); }

    // Replaces the property, and waits until the server has it.
    void publish (const std::vector<uint8_t>& bytes)
    {
        xcb_change_property (c(), XCB_PROP_MODE_REPLACE, owner, settings, settings, 8, (uint32_t) bytes.size(), bytes.data());
        std::free (xcb_get_input_focus_reply (c(), xcb_get_input_focus (c()), nullptr));
    }

    qztest::FramedDisplay server { qztest::FramedDisplay::WindowManager::none };
    std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)> connection { nullptr, &xcb_disconnect };
    xcb_window_t owner = XCB_WINDOW_NONE;
    xcb_atom_t settings = XCB_ATOM_NONE;
    ::Display* display = nullptr;
};

TEST_F (SettingsProperty, OnlyWholeSettingsAreTakenAndNothingIsReadPastTheEnd)
{
    const auto lsb = SettingsBytes (false, 1, 2).integer (scaleName, 1, 2).text (themeName, 1, "Qz-Dark");
    const auto msb = SettingsBytes (true, 1, 2).integer (scaleName, 1, 2).text (themeName, 1, "Qz-Dark");
    const auto msbChanged = SettingsBytes (true, 2, 2).integer (scaleName, 2, 3).text (themeName, 1, "Qz-Dark");
    const std::vector<uint8_t> twoBytes { 0, 0 };

    const struct
    {
        const char* what;
        std::vector<std::vector<uint8_t>> published;   // in turn, the first read as the settings are made
        std::optional<int> scale;
        std::optional<const char*> theme;
    } cases[] = {
        { "two bytes", { twoBytes }, std::nullopt, std::nullopt },
        { "a header without its count", { lsb.first (8) }, std::nullopt, std::nullopt },
        { "the theme's value cut short", { lsb.cutBy (2) }, 2, std::nullopt },
        { "the theme's value's length cut short", { lsb.cutBy (10) }, 2, std::nullopt },
        { "two bytes, then the whole property", { twoBytes, lsb.whole() }, 2, "Qz-Dark" },
        { "the theme cut short, then the whole property", { lsb.cutBy (2), lsb.whole() }, 2, "Qz-Dark" },
        { "most significant byte first, then a change of the scale", { msb.whole(), msbChanged.whole() }, 3, "Qz-Dark" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        GuardedPropertyBuffers guarded (display);

        publish (testCase.published.front());
        auto read = juce::XWindowSystemUtilities::XSettings::createXSettings (display);
        ASSERT_NE (read, nullptr) << "the framework found no owner of the settings";
        for (size_t i = 1; i < testCase.published.size(); ++i)
        {
            publish (testCase.published[i]);
            read->update();
        }

        EXPECT_EQ (GuardedPropertyBuffers::getReadsPastTheEnd(), 0) << "the framework read past the end of the property";

        const auto scale = read->getSetting (scaleName);
        EXPECT_EQ (scale.isValid(), testCase.scale.has_value());
        if (scale.isValid() && testCase.scale)
            EXPECT_EQ (scale.integerValue, *testCase.scale);

        const auto theme = read->getSetting (themeName);
        EXPECT_EQ (theme.isValid(), testCase.theme.has_value()) << "theme: \"" << theme.stringValue << "\"";
        if (theme.isValid() && testCase.theme)
            EXPECT_EQ (theme.stringValue, juce::String (*testCase.theme));
    }
}
