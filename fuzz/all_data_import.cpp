// The older voicing editor's all-data file, read from memory.
#include "FuzzSupport.h"

#include "files/ReadErrorCode.h"
#include "files/alldata/VoicingEditorLibraryDataImporter.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // One library is kept across runs instead of being built for each input, so every import
    // writes into whatever earlier inputs left in it.
    static x40893_data::LibraryData library;
    // The false asks JUCE to read the fuzzer's buffer directly instead of keeping its own copy.
    juce::MemoryInputStream stream (data, size, false);

    const int code = x40893_file::VoicingEditorLibraryDataImporter (&library).readStream (stream);
    fuzz::trace ("all-data", code);
    // Whatever the input, the importer must return one of the known read codes.
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);
    return 0;
}
