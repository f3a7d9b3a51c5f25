#pragma once

#include "files/zip/MemoryBasedZipUncompressor.h"

#include <juce_core/juce_core.h>

namespace x40893_file
{
// The working state of one user-unit package read: the package's members, the header built
// from its manifest, the payload and a status text that explains a failure.
class ZipUserUnitFileReader
{
public:
    // What the instrument runs is far smaller; a larger payload is not a unit.
    static constexpr size_t maxPayloadSize = 1024 * 1024;
    // A manifest is a few hundred bytes of JSON with a handful of nesting levels.
    static constexpr size_t maxManifestSize = 256 * 1024;
    static constexpr int maxManifestDepth = 32;

    explicit ZipUserUnitFileReader (const juce::File& package);
    virtual ~ZipUserUnitFileReader() = default;

    // A ReadErrorCode; on 0 getRecord() holds the unit's record.
    int read();

    const juce::MemoryBlock& getRecord() const noexcept { return record; }
    const juce::String& getStatus() const noexcept { return status; }
    const juce::String& getManifestPath() const noexcept { return manifestPath; }
    const juce::String& getPayloadPath() const noexcept { return payloadPath; }

private:
    juce::MemoryBlock header { 1024, true };
    juce::MemoryBlock payload;
    juce::MemoryBlock record;
    juce::String manifestPath, payloadPath;
    juce::String status { "Unitialized." };
    MemoryBasedZipUncompressor zip;

    JUCE_DECLARE_NON_COPYABLE (ZipUserUnitFileReader)
};
} // namespace x40893_file
