// A user-unit package: the members (a top folder, "manifest.json", "payload.bin"), zipped by
// the project's own builder and read by the unit reader. A failed read leaves the target as
// it was; a read record is one the record check accepts.
#include "FuzzSupport.h"

#include "data/userunits/UserUnitData.h"
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/userunits/UserUnitRecord.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    x40893_data::UserUnitData unit;
    const auto file = fuzz::writeArchive ("input.pvlnqzunit", data, size);

    const int code = x40893_file::UserUnitFileReader (&unit).read (file);
    fuzz::trace ("unit", code);
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);

    if (code != ReadErrorCode::NoError)
        QZ_FUZZ_EXPECT (unit.record.isEmpty() && unit.status == x40893_data::UserUnitData().status);
    else
        QZ_FUZZ_EXPECT (UserUnitRecord::validate (unit.record) == UserUnitRecord::Validity::valid);
    return 0;
}
