#include "app/InstanceHandOver.h"

#include <juce_events/juce_events.h>

namespace x40893_application
{
InstanceHandOver& InstanceHandOver::getInstance()
{
    static InstanceHandOver handOver;
    return handOver;
}

void InstanceHandOver::receive (const juce::String& commandLine)
{
    const std::lock_guard<std::mutex> guard (lock);
    waiting.add (commandLine);

    if (ready)
        postWaiting();
}

void InstanceHandOver::open()
{
    const std::lock_guard<std::mutex> guard (lock);
    ready = true;
    postWaiting();
}

void InstanceHandOver::close()
{
    const std::lock_guard<std::mutex> guard (lock);
    ready = false;
    waiting.clear();
}

void InstanceHandOver::postWaiting()
{
    if (waiting.isEmpty())
        return;

    auto lines = waiting;
    waiting.clear();

    juce::MessageManager::callAsync ([lines]
    {
        for (const auto& line : lines)
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->anotherInstanceStarted (line);
    });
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
