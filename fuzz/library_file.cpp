// A library file: the members of a library archive (table of contents, favourites, program and
// tuning members), zipped by the project's own builder and read by the library reader.
#include "FuzzSupport.h"

#include "data/LibraryData.h"
#include "files/LibraryFileReader.h"
#include "files/ReadErrorCode.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static x40893_data::LibraryData library;
    const auto file = fuzz::writeArchive ("input.pvlnqzlib", data, size);

    const int code = x40893_file::LibraryFileReader (&library).read (file);
    fuzz::trace ("library", code);
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);
    return 0;
}
