// The zip reader on raw archive bytes: directory records, local headers, stored and deflated
// members, checksums and the size caps.
#include "FuzzSupport.h"

#include "files/zip/MemoryBasedZipUncompressor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzz::writeScratch ("input.zip", data, size);
    MemoryBasedZipUncompressor zip (file);

    for (int i = 0; i < zip.getNumEntries(); ++i)
        QZ_FUZZ_EXPECT (zip.getIndexOfFileName (zip.getEntry (i).name) <= i);

    if (zip.uncompressAll().isNotEmpty())
    {
        QZ_FUZZ_EXPECT (zip.getEntryData().empty());
        return 0;
    }

    juce::int64 total = 0;
    for (auto& [name, bytes] : zip.getEntryData())
    {
        QZ_FUZZ_EXPECT ((juce::int64) bytes.getSize() <= MemoryBasedZipUncompressor::maxMemberSize);
        QZ_FUZZ_EXPECT (zip.getIndexOfFileName (name) >= 0);
        total += (juce::int64) bytes.getSize();
    }
    QZ_FUZZ_EXPECT (total <= MemoryBasedZipUncompressor::maxArchiveSize);
    return 0;
}
