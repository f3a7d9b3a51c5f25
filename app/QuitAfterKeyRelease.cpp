/*
 * Defers a quit that a key asked for until the keys held at that moment are released, or until a
 * deadline passes. request() records the held keys and quits at once when there are none;
 * otherwise it parks one waiter in a static slot that polls every 10 ms. timerCallback() or
 * cancel() empties that slot, and emptying it deletes the waiter.
 */
#include "app/QuitAfterKeyRelease.h"

#include "platform/ReportedEvents.h"

#include <cstdlib>
#include <memory>

namespace x40893_application
{
namespace
{
std::unique_ptr<QuitAfterKeyRelease>& waiting()
{
    // Non-null exactly while a quit waits, which is how request() drops repeats.
    static std::unique_ptr<QuitAfterKeyRelease> instance;
    return instance;
}
} // namespace

int QuitAfterKeyRelease::waitLimitMs()
{
    static const int limit = []
    {
        if (const char* text = std::getenv (waitEnvironmentVariable))
        {
            char* end = nullptr;
            const long value = std::strtol (text, &end, 10);
            // Only a whole decimal number from 0 to longestWaitMs counts, so "500" gives 500,
            // while "5x", "" or "-1" fall back to maxWaitMs.
            if (end != text && *end == 0 && value >= 0 && value <= longestWaitMs)
                return (int) value;
        }
        return maxWaitMs;
    }();
    return limit;
}

QuitAfterKeyRelease::QuitAfterKeyRelease (std::function<void()> q) : quit (std::move (q)) {}

QuitAfterKeyRelease::~QuitAfterKeyRelease()
{
    stopTimer();
}

void QuitAfterKeyRelease::request (std::function<void()> quit, bool askedByKey)
{
    if (waiting() != nullptr)
        return;

    std::unique_ptr<QuitAfterKeyRelease> waiter (new QuitAfterKeyRelease (std::move (quit)));
    if (askedByKey)
        if (const auto held = waiter->keys.query())
            waiter->heldAtRequest = *held;

    // The set stays empty for a quit no key asked for, or when the key query gave nothing, so both
    // quit at once.
    if (waiter->heldAtRequest.none())
    {
        platform::ReportedEvents::report ("quit at once");
        waiter->quit();
        return;
    }

    platform::ReportedEvents::report ("quit waits for held keys");
    waiter->deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitLimitMs();
    waiter->startTimer (10);
    waiting() = std::move (waiter);
}

void QuitAfterKeyRelease::cancel()
{
    waiting().reset();
}

void QuitAfterKeyRelease::timerCallback()
{
    // Only the keys held at the request count: one pressed since does not hold the quit back.
    const auto held = keys.query();
    if (held && (*held & heldAtRequest).any() && juce::Time::getMillisecondCounter() < deadline)
        return;

    // The callback is moved out first because emptying the slot destroys this object, including
    // its quit member.
    auto action = std::move (quit);
    waiting().reset(); // deletes this; nothing of it is used below
    action();
}
} // namespace x40893_application
