/*
 * Builds, reads back and checks user-unit records laid out as UserUnitRecord.h describes. assemble
 * lays header, length and payload into one block, and getHeader and getPayloadLength read fields
 * back with size guards. validate checks the block's shape, and describeFailure turns a failed
 * check into text.
 */
#include "files/userunits/UserUnitRecord.h"

#include <cstring>

juce::MemoryBlock UserUnitRecord::assemble (const UserUnitHeader& header, const void* payload, size_t payloadSize)
{
    // The block starts zeroed, so the 132 trailing bytes stay zero. A 4000-byte payload gives a
    // 5156-byte block.
    juce::MemoryBlock record ((size_t) overhead + payloadSize, true);
    auto* bytes = static_cast<juce::uint8*> (record.getData());

    std::memcpy (bytes, header.bytes.data(), (size_t) headerBytes);
    for (int i = 0; i < 4; ++i)
        bytes[payloadLengthOffset + i] = (juce::uint8) (((juce::uint64) payloadSize >> (8 * i)) & 0xff);
    if (payloadSize > 0 && payload != nullptr)
        std::memcpy (bytes + payloadOffset, payload, payloadSize);

    return record;
}

juce::MemoryBlock UserUnitRecord::assemble (const UserUnitHeader& header, const juce::MemoryBlock& payload)
{
    return assemble (header, payload.getData(), payload.getSize());
}

UserUnitHeader UserUnitRecord::getHeader (const juce::MemoryBlock& record)
{
    UserUnitHeader header;
    if (record.getSize() >= (size_t) headerBytes)
        std::memcpy (header.bytes.data(), record.getData(), (size_t) headerBytes);
    return header;
}

juce::uint32 UserUnitRecord::getPayloadLength (const juce::MemoryBlock& record)
{
    // Reading the length needs bytes 1020 to 1023, hence the test against 1024.
    if (record.getSize() < (size_t) payloadOffset)
        return 0;
    return juce::ByteOrder::littleEndianInt (static_cast<const juce::uint8*> (record.getData()) + payloadLengthOffset);
}

UserUnitRecord::Validity UserUnitRecord::validate (const juce::MemoryBlock& record)
{
    // Both sides are widened to 64 bits, so length plus 1156 cannot wrap. A stated length of 4000
    // needs exactly 5156 bytes.
    if (record.getSize() < (size_t) overhead
        || (juce::uint64) getPayloadLength (record) + (juce::uint64) overhead != (juce::uint64) record.getSize())
        return Validity::invalidHeader;

    const auto prefix = UserUnitHeaderPrefix (record.getData(), record.getSize());
    if (prefix.getTarget() > 1023 || prefix.getModule() > UserUnitModuleOsc || ! prefix.nameHasTerminator())
        return Validity::invalidHeader;

    // A payload too short for a magic cannot be the module's code.
    if (getPayloadLength (record) < 4)
        return Validity::magicMismatch;

    const auto* payload = static_cast<const char*> (record.getData()) + payloadOffset;
    // The module index was bounded above, so it selects one of the module magics to compare with
    // the first 4 payload bytes.
    if (std::memcmp (payload, unitModuleMagic[(size_t) prefix.getModule()], 4) != 0)
        return Validity::magicMismatch;

    return Validity::valid;
}

juce::String UserUnitRecord::describeFailure (const juce::MemoryBlock& record, Validity validity)
{
    switch (validity)
    {
        case Validity::valid:
            return {};

        case Validity::magicMismatch:
            return "Binary magic bytes do not match the manifest's declared target module.";

        case Validity::invalidHeader:
            break;
    }

    // Reached only for invalidHeader. Ids print as 8 uppercase hex digits, so 0x1A2B shows as
    // 00001A2B.
    const auto prefix = UserUnitHeaderPrefix (record.getData(), record.getSize());
    return juce::String ("Unit binary header is invalid.")
         + "\"" + prefix.getName() + "\" "
         + "v" + formatUnitVersion (prefix.getVersion()) + " "
         + "api:" + formatUnitVersion (prefix.getApiVersion()) + " "
         + "did:" + juce::String::toHexString ((juce::int64) prefix.getDeveloperId()).paddedLeft ('0', 8).toUpperCase() + " "
         + "uid:" + juce::String::toHexString ((juce::int64) prefix.getProgramId()).paddedLeft ('0', 8).toUpperCase();
}
