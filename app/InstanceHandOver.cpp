/*
 * Passes command lines from a later start's listener thread to the message thread and waits for
 * each answer. receive queues a Line in the shared State and posts it once the hand-over is open.
 * deliver, on the message thread, answers each line under the lock and calls the receiver outside
 * it. close and the timeout refuse lines still waiting. The State is held by shared_ptr, so posted
 * calls stay valid after the hand-over is gone.
 */
#include "app/InstanceHandOver.h"

#include "platform/QuitSignal.h"
#include "platform/ReportedEvents.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>

namespace x40893_application
{
InstanceHandOver::InstanceHandOver (Receiver receiver, Poster poster, int timeout)
    : state (std::make_shared<State>()), timeoutMs (timeout)
{
    state->receiver = std::move (receiver);
    state->poster = std::move (poster);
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

bool InstanceHandOver::postToMessageThread (std::function<void()> call)
{
    return juce::MessageManager::callAsync (std::move (call));
}

bool InstanceHandOver::receive (const juce::String& commandLine)
{
    std::unique_lock<std::mutex> guard (state->lock);
    if (state->phase == State::Phase::closed || platform::QuitSignal::hasCome())
        return false;

    platform::ReportedEvents::report ("a later start's command line arrived");
    auto line = std::make_shared<Line>();
    line->text = commandLine;
    state->unanswered.push_back (line);
    // While still starting, the line only waits in the queue, and open() posts it later.
    if (state->phase == State::Phase::open)
        state->postWaiting();

    // wait_for releases the lock while waiting, which lets deliver take it and answer. The
    // predicate also covers spurious wake-ups.
    if (! state->answered.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return line->answer != Line::Answer::none; }))
        state->answer (line, Line::Answer::refused); // its call, when it comes, passes it by

    return line->answer == Line::Answer::taken;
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
    // answer removes the front line from unanswered, so this loop ends once every waiting line is
    // refused.
    while (! state->unanswered.empty())
        state->answer (state->unanswered.front(), Line::Answer::refused);
}

void InstanceHandOver::State::postWaiting()
{
    Lines lines;
    for (auto& line : unanswered)
        if (! line->posted)
            lines.push_back (line);

    if (lines.empty())
        return;

    // Marked before posting, so a later postWaiting from open or another receive does not post the
    // same line twice.
    for (auto& line : lines)
        line->posted = true;

    // The call holds the State itself, so it can outlive the hand-over. If posting fails, each
    // collected line is refused at once.
    if (! poster ([self = shared_from_this(), lines] { self->deliver (lines); }))
        for (auto& line : lines)
            answer (line, Line::Answer::refused);
}

void InstanceHandOver::State::answer (const std::shared_ptr<Line>& line, Line::Answer given)
{
    line->answer = given;
    unanswered.erase (std::remove (unanswered.begin(), unanswered.end(), line), unanswered.end());
    answered.notify_all();
}

void InstanceHandOver::State::deliver (const Lines& lines)
{
    for (const auto& line : lines)
    {
        // Each is looked at as its turn comes: opening an earlier line may end the application.
        bool taken = false;
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (line->answer != Line::Answer::none)
                continue;
            taken = phase == Phase::open && ! platform::QuitSignal::hasCome();
            answer (line, taken ? Line::Answer::taken : Line::Answer::refused);
        }
        // The receiver runs without the lock, so a close() it leads to can still take the lock.
        if (taken)
            receiver (line->text);
    }
}

juce::String InstanceHandOver::makeCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray parts;

    for (auto argument : arguments)
    {
        // Only non-empty, non-option, relative arguments are made absolute: "a b.txt" in /work
        // becomes /work/a b.txt, which is then quoted because it holds a space.
        if (argument.isNotEmpty() && ! argument.startsWithChar ('-') && ! juce::File::isAbsolutePath (argument))
            argument = workingFolder.getChildFile (argument).getFullPathName();

        parts.add (argument.containsChar (' ') && ! argument.isQuotedString() ? argument.quoted ('"') : argument);
    }

    return parts.joinIntoString (" ").trim();
}
} // namespace x40893_application
