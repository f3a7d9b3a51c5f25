// The analysis of one received System Exclusive message: the first two bytes give the device
// family code it is analysed against, the rest is the message. A dump's data is always its
// whole unpacked size (an empty unit slot's header reads as zeros), whatever the message held.
#include "FuzzSupport.h"

#include "midi/protocol/AnalyzedInformation.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace
{
using Info = x40893_midi::AnalyzedInformation;
using Builder = x40893_midi::SysExMessageBuilder;

size_t dataSizeOf (int kind, size_t messageLength)
{
    switch (kind)
    {
        case Info::currentProgramDump:
        case Info::programDump:    return Builder::programSize;
        case Info::globalDataDump: return Builder::globalDataSize;
        case Info::scaleDump:      return Builder::scaleSize;
        case Info::octaveDump:     return Builder::octaveSize;
        case Info::unitSlotStatus: return Builder::unitHeaderHeadSize;
        case Info::identityReply:  return messageLength;
        default:                   return 0;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    const int family = data[0] | (data[1] << 8);
    const auto result = Info::analyze (data + 2, size - 2, family);

    QZ_FUZZ_EXPECT (result.data.getSize() == dataSizeOf (result.kind, size - 2));
    if (! Info::carriesNumber (result.kind))
        QZ_FUZZ_EXPECT (result.number == 0);
    return 0;
}
