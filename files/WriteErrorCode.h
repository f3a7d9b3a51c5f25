#pragma once

#include <juce_core/juce_core.h>

// Result codes of every writer.
struct WriteErrorCode
{
    enum Value : int
    {
        NoError = 0,
        DeleteFile,   // a file already at the path cannot be replaced; it is left as it was
        OpenFile,     // the new file cannot be created
        WriteData,    // the contents cannot be produced or written; nothing partial is left behind
        numCodes
    };

    static juce::String getMessageKey (int code);
};
