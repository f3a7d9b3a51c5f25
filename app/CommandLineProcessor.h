#pragma once

#include <juce_core/juce_core.h>

namespace x40893_application
{
class ApplicationStartupProcess;

// Opens the document a command line names: the first library, program or preset file among
// its tokens. Serves the launch and every command line handed over by a later start.
class CommandLineProcessor
{
public:
    explicit CommandLineProcessor (ApplicationStartupProcess* startupProcess) : startup (startupProcess) {}
    virtual ~CommandLineProcessor() = default;

    // Nothing while a modal dialog is open (the command line is dropped, not queued).
    void processCommandLine (const juce::String& commandLine);

    // Tokens split at spaces outside double quotes; a closing quote also ends a token; quotes
    // are not kept; an empty token is kept except at the end.
    static juce::StringArray splitIntoTokens (const juce::String& commandLine);

private:
    ApplicationStartupProcess* startup;
};
} // namespace x40893_application
