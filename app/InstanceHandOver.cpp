#include "app/InstanceHandOver.h"

#include <juce_events/juce_events.h>

namespace x40893_application
{
InstanceHandOver::InstanceHandOver (Receiver receiver) : state (std::make_shared<State>())
{
    state->receiver = std::move (receiver);
}

InstanceHandOver::~InstanceHandOver()
{
    close();
}

InstanceHandOver& InstanceHandOver::getInstance()
{
    static InstanceHandOver handOver ([] (const juce::String& commandLine)
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->anotherInstanceStarted (commandLine);
    });
    return handOver;
}

bool InstanceHandOver::receive (const juce::String& commandLine)
{
    const std::lock_guard<std::mutex> guard (state->lock);
    if (state->phase == State::Phase::closed)
        return false;

    state->waiting.add (commandLine);

    if (state->phase == State::Phase::open)
        state->postWaiting();
    return true;
}

void InstanceHandOver::open()
{
    const std::lock_guard<std::mutex> guard (state->lock);
    state->phase = State::Phase::open;
    state->postWaiting();
}

void InstanceHandOver::close()
{
    const std::lock_guard<std::mutex> guard (state->lock);
    state->phase = State::Phase::closed;
    state->waiting.clear();
}

void InstanceHandOver::State::postWaiting()
{
    if (waiting.isEmpty())
        return;

    auto lines = waiting;
    waiting.clear();

    // Each line looks again when it arrives: a close in between (or opening an earlier line
    // that ends the application) drops it.
    juce::MessageManager::callAsync ([self = shared_from_this(), lines]
    {
        for (const auto& line : lines)
            if (self->isOpen())
                self->receiver (line);
    });
}

bool InstanceHandOver::State::isOpen()
{
    const std::lock_guard<std::mutex> guard (lock);
    return phase == Phase::open;
}

juce::String InstanceHandOver::makeCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray parts;

    for (auto argument : arguments)
    {
        if (argument.isNotEmpty() && ! argument.startsWithChar ('-') && ! juce::File::isAbsolutePath (argument))
            argument = workingFolder.getChildFile (argument).getFullPathName();

        parts.add (argument.containsChar (' ') && ! argument.isQuotedString() ? argument.quoted ('"') : argument);
    }

    return parts.joinIntoString (" ").trim();
}
} // namespace x40893_application
