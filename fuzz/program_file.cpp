// A program file: the members of a program archive, zipped by the project's own builder and
// read by the program reader. A failed read leaves the target as it was.
#include "FuzzSupport.h"

#include "data/ProgramData.h"
#include "files/ProgramFileReader.h"
#include "files/ReadErrorCode.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const x40893_data::ProgramData initial;
    x40893_data::ProgramData program;
    const auto file = fuzz::writeArchive ("input.pvlnqzprog", data, size);

    const int code = x40893_file::ProgramFileReader (&program).read (file);
    fuzz::trace ("program", code);
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);
    if (code != ReadErrorCode::NoError)
        QZ_FUZZ_EXPECT (program == initial);
    else
        (void) program.getProgramName();
    return 0;
}
