// A window's repaint, as this build changes it (cmake/FrameworkPatches.cmake), is painted in the
// message loop's pass that asked for it while the window's refresh-rate timer is stopped or only
// waits to release the back buffer: before, each repaint started that timer, and its tick 10 ms
// later painted, a timer callback more (two wake-ups of the timer thread and one of the message
// thread) for every change of an idle window, each blink of a text caret's among them.

#include "support/MessageLoop.h"
#include "support/ThreadSleeps.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct CountedPaints final : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::white);
    }
    int paints = 0;
};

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
    window.removeFromDesktop();
}
