#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace x40893_application
{
// Carries the command lines that later starts hand to this instance (they arrive on the
// single-instance channel's listener thread) to the application's message thread, where the
// application opens them like its own. Lines that arrive before the application is ready wait
// until it is; after it has closed they are dropped.
class InstanceHandOver
{
public:
    static InstanceHandOver& getInstance();

    // Any thread: one command line from a later start.
    void receive (const juce::String& commandLine);

    // Message thread: the application can take command lines now (the waiting ones follow).
    void open();
    // Message thread: the application is shutting down; nothing more is delivered.
    void close();

    // The command line of this start as the running instance should see it: the arguments
    // joined as the framework joins them, with relative paths made absolute here, since the
    // running instance has a working folder of its own.
    static juce::String makeCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder);

private:
    void postWaiting();   // with the lock held

    std::mutex lock;
    juce::StringArray waiting;
    bool ready = false;
};
} // namespace x40893_application
