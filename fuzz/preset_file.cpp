// A preset file: the members of a preset archive (preset information and programs), zipped by
// the project's own builder and read by the preset reader.
#include "FuzzSupport.h"

#include "data/PresetData.h"
#include "files/presets/PresetFileReader.h"
#include "files/ReadErrorCode.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static x40893_data::PresetData preset;
    const auto file = fuzz::writeArchive ("input.pvlnqzpreset", data, size);

    const int code = x40893_file::PresetFileReader (&preset).read (file);
    fuzz::trace ("preset", code);
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);
    if (code == ReadErrorCode::NoError)
    {
        QZ_FUZZ_EXPECT (preset.information.NumOfProg >= 1 && preset.information.NumOfProg <= 500);
        QZ_FUZZ_EXPECT (preset.information.Version >= 0 && preset.information.Version <= 1000);
    }
    return 0;
}
