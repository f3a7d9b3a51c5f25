#include "app/InstanceHandOver.h"
#include "app/qzRezudadidApplication.h"
#include "platform/FatalSignalReport.h"
#include "platform/QuitSignal.h"
#include "platform/SingleInstanceChannel.h"
#include "platform/desktop/WindowSystemAtoms.h"

namespace
{
platform::QuitSignal* quitSignal = nullptr;
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new qzRezudadidApplication (quitSignal); }

int main (int argc, char* argv[])
{
    using x40893_application::InstanceHandOver;

    // A crash from here on leaves its stack on standard error.
    platform::FatalSignalReport::install();

    // One instance per user: a later start hands its command line to the running one and ends.
    // The framework cannot do this here, so it happens before the framework starts.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // A later start waits for its answer longer than its line waits for the message thread.
    static_assert (InstanceHandOver::answerTimeoutMs < platform::SingleInstanceChannel::Timing().answerTimeoutMs);
    platform::SingleInstanceChannel channel;
    const auto result = channel.start (InstanceHandOver::makeCommandLine (arguments, juce::File::getCurrentWorkingDirectory()),
                                       [] (const juce::String& commandLine) { return InstanceHandOver::getInstance().receive (commandLine); });
    if (result == platform::SingleInstanceChannel::StartResult::handedOver)
        return 0;

    // Caught from here to the very end, past the preferences' save as the framework ends.
    platform::QuitSignal signals;
    quitSignal = &signals;

    // Must run before the framework opens its own display connection.
    platform::primeWindowSystemAtoms();

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
