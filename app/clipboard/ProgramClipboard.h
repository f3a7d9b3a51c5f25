#pragma once

#include "data/ProgramData.h"

namespace x40893_clipboard
{
// One program on the desktop clipboard, as its chunk stream under the program type.
class ProgramClipboard
{
public:
    // Puts the program on the clipboard; false when it did not get there (no display, or the
    // server did not answer), in which case the clipboard keeps what it had.
    static bool copyProgram (const x40893_data::ProgramData& program);

    // The program on the clipboard. False, and the program untouched, when the clipboard holds
    // none, or what it holds under the program type is not a whole program: a chunk stream
    // that is not a program's, lacks the program's 1024 bytes, or whose texts do not parse.
    static bool readProgram (x40893_data::ProgramData& program);

    // The same check on a chunk stream.
    static bool decodeProgram (const juce::MemoryBlock& chunkStream, x40893_data::ProgramData& program);
};
} // namespace x40893_clipboard
