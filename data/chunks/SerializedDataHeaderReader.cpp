/*
 * Reads one chunk header field by field, in the little-endian order juce::InputStream uses, and
 * then moves the stream to the header's start plus the header size it states, skipping the filler
 * word at offset 28.
 */
#include "data/chunks/SerializedDataHeaderReader.h"

namespace data
{

int SerializedDataHeaderReader::read()
{
    const auto start = stream.getPosition();

    juce::uint8 tagBytes[SerializedDataHeader::tagLength] = {};
    const int got = stream.read (tagBytes, SerializedDataHeader::tagLength);
    // Only a read of no bytes at all fails; the fields then keep whatever values they held.
    if (got <= 0)
        return 1;

    // A stream that ends inside the tag keeps the bytes it has.
    tag.clear();
    // The tag stops at the first zero byte, so the zero padding of a short tag is dropped.
    for (int i = 0; i < got && tagBytes[i] != 0; ++i)
        tag += juce::String::charToString ((juce::juce_wchar) tagBytes[i]);

    // Read as unsigned, so a stated size runs from 0 to 65535; the final seek uses it even when it
    // is smaller than the 32 bytes just read.
    const int headerSize = (int) (juce::uint16) stream.readShort();
    dataSize = stream.readInt();
    word1 = stream.readShort();
    word2 = stream.readShort();
    word3 = stream.readShort();
    count = stream.readInt();
    reserved = stream.readInt();

    stream.setPosition (start + headerSize);
    return 0;
}

} // namespace data
