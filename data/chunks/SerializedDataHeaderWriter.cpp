#include "data/chunks/SerializedDataHeaderWriter.h"

namespace data
{

void SerializedDataHeaderWriter::write()
{
    const auto start = stream.getPosition();

    // Tags are plain 8-bit text; a short tag is padded with zeros, a full one has no terminator.
    char tagBytes[SerializedDataHeader::tagLength] = {};
    for (int i = 0; i < SerializedDataHeader::tagLength && i < tag.length(); ++i)
    {
        const auto c = tag[i];
        tagBytes[i] = (char) (c < 256 ? c : '?');
    }

    stream.write (tagBytes, sizeof (tagBytes));
    stream.writeShort ((short) SerializedDataHeader::headerSize);
    stream.writeInt (dataSize);
    stream.writeShort ((short) word1);
    stream.writeShort ((short) word2);
    stream.writeShort ((short) word3);
    stream.writeInt (count);
    stream.writeInt (reserved);

    while (stream.getPosition() < start + SerializedDataHeader::headerSize)
        stream.writeByte ((char) 0xFF);
}

} // namespace data
