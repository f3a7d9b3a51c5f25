#include "app/clipboard/ProgramClipboard.h"

#include "base/CQRVClipboard.h"
#include "data/chunks/SerializedSectionDataReader.h"

namespace x40893_clipboard
{
bool ProgramClipboard::copyProgram (const x40893_data::ProgramData& program)
{
    return CQRVClipboard().copyToPasteboard (program.serialize().getMemoryBlock());
}

bool ProgramClipboard::readProgram (x40893_data::ProgramData& program)
{
    juce::MemoryBlock stream;
    return CQRVClipboard().readFromPasteboard (stream) && decodeProgram (stream, program);
}

bool ProgramClipboard::decodeProgram (const juce::MemoryBlock& chunkStream, x40893_data::ProgramData& program)
{
    const data::SerializedData serialized (chunkStream);

    // The program's deserialisation fills in what a stream lacks (an absent or short data
    // section leaves initial or zero bytes); a paste takes only what a copy writes.
    data::SerializedSectionDataReader reader (serialized);
    if (! reader.read() || reader.getMainTag() != x40893_data::ProgramData::mainTag)
        return false;

    int wholeDataSections = 0;
    for (const auto& section : reader.getSections())
        if (section.tag == x40893_data::ProgramData::binaryTag)
        {
            if (section.data.getSize() != (size_t) x40893_data::ProgramData::binarySize)
                return false;
            ++wholeDataSections;
        }

    if (wholeDataSections != 1)
        return false;

    x40893_data::ProgramData decoded;
    if (! decoded.deserialize (serialized))
        return false;

    program = decoded;
    return true;
}
} // namespace x40893_clipboard
