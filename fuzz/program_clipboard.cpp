// A program pasted from the clipboard, which another process may have filled: the clipboard's
// container around a program's chunk stream, then the stream itself.
#include "FuzzSupport.h"

#include "base/CQRVClipboard.h"
#include "data/ProgramData.h"
#include "data/chunks/SerializedData.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryBlock stream;
    if (! CQRVClipboard::unwrapContent (data, size, stream))
        return 0;
    QZ_FUZZ_EXPECT (stream.getSize() + CQRVClipboard::containerHeaderSize <= size);

    x40893_data::ProgramData program;
    if (program.deserialize (data::SerializedData (stream)))
        (void) program.getProgramName();
    return 0;
}
