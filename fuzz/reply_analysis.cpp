// The analysis of one received System Exclusive message: the first two bytes give the device
// family code it is analysed against, the rest is the message.
#include "FuzzSupport.h"

#include "midi/AnalyzedInformation.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    const int family = data[0] | (data[1] << 8);
    const auto result = x40893_midi::AnalyzedInformation::analyze (data + 2, size - 2, family);

    QZ_FUZZ_EXPECT (result.data.getSize() <= size);
    if (! x40893_midi::AnalyzedInformation::carriesNumber (result.kind))
        QZ_FUZZ_EXPECT (result.number == 0);
    return 0;
}
