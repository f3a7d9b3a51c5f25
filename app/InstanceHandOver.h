#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>

namespace x40893_application
{
// Carries the command lines that later starts hand to this instance (they arrive on the
// single-instance channel's listener thread) to the application's message thread, where the
// application opens them like its own. Lines that arrive before the application is ready wait
// until it is; from its close on, lines are dropped: those that arrive then, and those already
// on their way to the message thread.
class InstanceHandOver
{
public:
    using Receiver = std::function<void (const juce::String& commandLine)>;

    // Hands each line to the receiver on the message thread.
    explicit InstanceHandOver (Receiver receiver);
    // Closes: deliveries still on their way are dropped, since the receiver may be gone too.
    ~InstanceHandOver();

    // The application's: its lines go to the running application's anotherInstanceStarted.
    static InstanceHandOver& getInstance();

    // Any thread: one command line from a later start; false once closed, when it is not taken
    // (the later start then waits for this instance to end and starts by itself).
    bool receive (const juce::String& commandLine);

    // Message thread: the application can take command lines now (the waiting ones follow).
    void open();
    // Message thread: the application is shutting down; nothing more is delivered, and what
    // arrives from now on is not kept, not even for a later open().
    void close();

    // The command line of this start as the running instance should see it: the arguments
    // joined as the framework joins them, with relative paths made absolute here, since the
    // running instance has a working folder of its own.
    static juce::String makeCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder);

private:
    // Shared with the deliveries on their way, which may outlive the hand-over.
    struct State : std::enable_shared_from_this<State>
    {
        enum class Phase { starting, open, closed };

        std::mutex lock;
        Phase phase = Phase::starting;
        juce::StringArray waiting;
        Receiver receiver;

        void postWaiting();   // with the lock held
        bool isOpen();
    };

    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (InstanceHandOver)
};
} // namespace x40893_application
