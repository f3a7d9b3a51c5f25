#include "platform/desktop/WindowSystemErrors.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // No application object here, so the framework keeps Xlib's fatal default handler; tests
    // share one X server, where another process's window can vanish mid-query.
    platform::installTolerantWindowSystemErrorHandler();
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
