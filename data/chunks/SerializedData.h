/*
 * Holds the bytes of one chunk stream in a juce::MemoryBlock; readers view those bytes in place
 * through getData and getSize, while writers append to the block through getMemoryBlock.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace data
{

// The bytes of one tagged chunk stream.
class SerializedData
{
public:
    SerializedData() = default;
    explicit SerializedData (const juce::MemoryBlock& bytes) : block (bytes) {}
    // Copies numBytes from bytes into the block.
    SerializedData (const void* bytes, size_t numBytes) : block (bytes, numBytes) {}
    SerializedData (const SerializedData&) = default;
    SerializedData (SerializedData&&) = default;
    SerializedData& operator= (const SerializedData&) = default;
    SerializedData& operator= (SerializedData&&) = default;
    virtual ~SerializedData() = default;

    const void* getData() const noexcept { return block.getData(); }
    size_t getSize() const noexcept { return block.getSize(); }

    // A section writer streams into this reference and appends at the block's current size, so
    // bytes already present stay in front of the new stream.
    juce::MemoryBlock& getMemoryBlock() noexcept { return block; }
    const juce::MemoryBlock& getMemoryBlock() const noexcept { return block; }

private:
    juce::MemoryBlock block;
};

} // namespace data
