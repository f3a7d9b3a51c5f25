#pragma once

#include "data/userunits/UserUnitHeader.h"

#include <juce_core/juce_core.h>

// One user unit as read from a package and sent to the instrument:
//   0     1020 bytes  bytes 0 to 1019 of the unit's UserUnitHeader
//   1020  u32         n, the payload length (little-endian)
//   1024  n bytes     the payload
//   1024+n 132 bytes  zero
// The record itself is kept as a juce::MemoryBlock; this type builds and checks such blocks.
struct UserUnitRecord
{
    static constexpr int headerBytes         = UserUnitHeader::usableSize; // 1020
    static constexpr int payloadLengthOffset = 1020;
    static constexpr int payloadOffset       = 1024;
    static constexpr int trailingZeroBytes   = 132;
    static constexpr int overhead            = payloadOffset + trailingZeroBytes; // 1156

    enum class Validity
    {
        valid,
        invalidHeader,  // target word, module or name field out of shape, or a damaged record
        magicMismatch   // the payload does not start with the module's magic
    };

    // Builds a record from a header and a payload.
    static juce::MemoryBlock assemble (const UserUnitHeader& header, const void* payload, size_t payloadSize);
    static juce::MemoryBlock assemble (const UserUnitHeader& header, const juce::MemoryBlock& payload);

    // The header bytes of a record (bytes 1020 to 1023 zero); an all-zero header for a block too
    // short to hold one.
    static UserUnitHeader getHeader (const juce::MemoryBlock& record);

    // The payload length stored in the record, or 0 for a block too short to hold one.
    static juce::uint32 getPayloadLength (const juce::MemoryBlock& record);

    // Checks the shape of the record: its size agrees with its payload length, a target word of
    // at most 1023 with a module of at most 4, a zero byte in the name field and the module's
    // magic at the start of a payload of at least 4 bytes.
    static Validity validate (const juce::MemoryBlock& record);

    // The text that explains a failed validation: for a bad header, "Unit binary header is
    // invalid." followed by the unit's name, versions and ids.
    static juce::String describeFailure (const juce::MemoryBlock& record, Validity validity);
};
