#include "app/InstanceHandOver.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using x40893_application::InstanceHandOver;

TEST (InstanceHandOver, LinesWaitForTheOpenAndNothingGetsThroughFromTheClose)
{
    juce::StringArray delivered;
    auto handOver = std::make_unique<InstanceHandOver> ([&] (const juce::String& line) { delivered.add (line); });

    // Lines of later starts arrive on the channel's thread; before the open they wait.
    // Each is taken: the later start that sent it may end.
    std::thread ([&] { EXPECT_TRUE (handOver->receive ("first")); EXPECT_TRUE (handOver->receive ("second")); }).join();
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_TRUE (delivered.isEmpty());

    handOver->open();
    std::thread ([&] { EXPECT_TRUE (handOver->receive ("third")); }).join();
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_EQ (delivered.joinIntoString ("|"), "first|second|third");

    // One on its way to the message thread when the application closes is dropped there; so is
    // one that arrives after the close, also when the hand-over opens again, and that one is not
    // taken: its start must not end on it.
    handOver->receive ("in flight");
    handOver->close();
    EXPECT_FALSE (handOver->receive ("late"));
    ASSERT_TRUE (qztest::flushMessages());
    handOver->open();
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_EQ (delivered.joinIntoString ("|"), "first|second|third");

    // A delivery on its way may outlive the hand-over itself; it reaches nobody.
    handOver->receive ("orphan");
    handOver.reset();
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_EQ (delivered.joinIntoString ("|"), "first|second|third");
}
