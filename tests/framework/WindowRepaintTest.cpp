// A window's repaint, as this build changes it (cmake/FrameworkPatches.cmake), is painted in the
// message loop's pass that asked for it while the window's refresh-rate timer is stopped or only
// waits to release the back buffer: before, each repaint started that timer, and its tick 10 ms
// later painted, a timer callback more (two wake-ups of the timer thread and one of the message
// thread) for every change of an idle window, each blink of a text caret's among them. A paint of
// a few pixels goes to the server through the connection, not through shared memory (whose
// completion event woke the message thread once more): the screen shows it all the same.

#include "support/MessageLoop.h"
#include "support/ThreadSleeps.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace
{
struct CountedPaints final : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::red);
        g.fillRect (marked);
    }
    int paints = 0;
    juce::Rectangle<int> marked;
};

// The colour the X server shows at a point of the screen (of this process's display), as 0xRRGGBB;
// nothing when it cannot be read.
std::optional<juce::uint32> shownAt (juce::Point<int> p)
{
    auto* c = xcb_connect (nullptr, nullptr);
    std::optional<juce::uint32> colour;
    if (xcb_connection_has_error (c) == 0)
    {
        const auto root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
        auto* image = xcb_get_image_reply (c, xcb_get_image (c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t) p.x, (int16_t) p.y, 1, 1, ~0u), nullptr);
        if (image != nullptr && xcb_get_image_data_length (image) >= 4)
        {
            const auto* bytes = xcb_get_image_data (image);   // blue first
            colour = (juce::uint32) bytes[2] << 16 | (juce::uint32) bytes[1] << 8 | bytes[0];
        }
        std::free (image);
    }
    xcb_disconnect (c);
    return colour;
}

void pumpFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    qztest::pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, ms + 10000);
}
} // namespace

TEST (WindowRepaint, AnIdleWindowsRepaintsArePaintedWithoutTimerCallbacks)
{
    CountedPaints window;
    window.setBounds (40, 40, 200, 100);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return window.paints > 0; }, 60000)) << "the window was never painted";
    pumpFor (500);   // its first paints and their timer settle

    const auto timerThread = qztest::ThreadSleeps::threadNamed ("JUCE Timer");
    ASSERT_TRUE (timerThread.has_value()) << "no timer thread";
    const auto before = qztest::ThreadSleeps::of (*timerThread);

    // Ten small changes, 0.1 s apart, as a caret's blinks (of a caret without a timer of its own).
    constexpr int changes = 10;
    for (int i = 0; i < changes; ++i)
    {
        const auto painted = window.paints;
        window.repaint (20, 20, 2, 14);
        ASSERT_TRUE (qztest::pumpUntil ([&] { return window.paints > painted; }, 60000)) << "repaint " << i << " was never painted";
        pumpFor (100);
    }

    const auto after = qztest::ThreadSleeps::of (*timerThread);
    ASSERT_TRUE (before && after) << "the timer thread has gone";
    // What is left: the timer set to release the back buffer 3 s after the last paint, set once.
    EXPECT_LE (*after - *before, 4) << "the timer thread woke " << (*after - *before) << " times for " << changes << " repaints";

    // A change of a few pixels reaches the screen.
    const juce::Rectangle<int> mark (20, 20, 2, 14);
    const auto painted = window.paints;
    window.marked = mark;
    window.repaint (mark);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return window.paints > painted; }, 60000)) << "the mark was never painted";
    const auto onScreen = window.getScreenPosition() + mark.getCentre();
    EXPECT_TRUE (qztest::pumpUntil ([&] { return shownAt (onScreen) == 0xff0000u; }, 10000))
        << "the screen shows " << juce::String::toHexString ((int) shownAt (onScreen).value_or (0)) << " where the mark was painted";
    window.removeFromDesktop();
}
