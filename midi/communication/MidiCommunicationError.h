#pragma once

#include <juce_core/juce_core.h>

// Result of every communication process and of the tasks it is made of.
// Plain enum so that a code travels as the int result of a process.
enum MidiCommunicationError : int
{
    NoError                   = 0,
    Canceled                  = 1,
    ErrorFailedToOpenDialog   = 2,
    ErrorTimeout              = 3,
    ErrorTargetDevice         = 4,
    ErrorReceiveNakOnReceive  = 5,
    ErrorReceiveNakOnWrite    = 6,
    ErrorReceiveWriteError    = 7,
    ErrorMessageBroken        = 8,
    ErrorReceiveUserCommErr   = 9
};

constexpr int numMidiCommunicationErrors = 10;

// Message keys of a code; codes outside 0 to 9 give an empty key.
juce::String getErrorStatusMessageKey (int code);
juce::String getErrorDetailMessageKey (int code);

// Translated texts of a code, through the text table; callable on any thread once the table is loaded.
juce::String getErrorStatusMessage (int code);
juce::String getErrorDetailMessage (int code);
