#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace x40893_midi
{

// The bytes of every message the librarian sends to the instrument. Nothing is validated:
// numbers are masked to 7 bits (a program number to two 7-bit bytes, low first).
class SysExMessageBuilder
{
public:
    using Message = std::vector<juce::uint8>;

    static constexpr juce::uint8 makerId = 0x7D;

    // Function codes after the device header.
    enum Function : juce::uint8
    {
        globalDataRequest   = 0x0E,
        userScaleRequest    = 0x14,
        userOctaveRequest   = 0x15,
        unitSlotStatusRequest = 0x19,
        unitSlotClear       = 0x1B,
        programRequest      = 0x1C,
        unitSlotSwap        = 0x1E,
        acknowledge         = 0x23,
        negativeAcknowledge = 0x24,
        currentProgramDump  = 0x40,
        scaleDump           = 0x44,
        octaveDump          = 0x45,
        unitSlotStatus      = 0x49,
        unitDataDump        = 0x4A,
        programDump         = 0x4C,
        globalDataDump      = 0x51
    };

    // Payload sizes and whole-message lengths.
    static constexpr int programSize = 1024;
    static constexpr int globalDataSize = 80;
    static constexpr int scaleSize = 384;
    static constexpr int octaveSize = 36;
    static constexpr int unitHeaderHeadSize = 32;
    static constexpr int currentTuningNumber = 0x7F;

    static constexpr int currentProgramDumpLength = 1179;
    static constexpr int programDumpLength = 1181;
    static constexpr int globalDataDumpLength = 100;
    static constexpr int scaleDumpLength = 393;
    static constexpr int octaveDumpLength = 45;

    // F0 7D 3g 00 fh fl: g the device channel, fh/fl the family code's two 7-bit parts.
    static Message header (int channel, int familyCode, juce::uint8 function);

    static Message identityInquiry();
    static Message makeGlobalDataRequest (int channel, int familyCode);
    static Message makeUserScaleRequest (int channel, int familyCode, int number);
    static Message makeUserOctaveRequest (int channel, int familyCode, int number);
    static Message makeProgramRequest (int channel, int familyCode, int number);
    static Message makeUnitSlotStatusRequest (int channel, int familyCode, int module, int slot);
    static Message makeUnitSlotClear (int channel, int familyCode, int module, int slot);
    static Message makeUnitSlotSwap (int channel, int familyCode, int module, int slotA, int slotB);

    static Message makeCurrentProgramDump (int channel, int familyCode, const juce::uint8* program1024);
    static Message makeProgramDump (int channel, int familyCode, int number, const juce::uint8* program1024);
    static Message makeScaleDump (int channel, int familyCode, int number, const juce::uint8* notes384);
    static Message makeOctaveDump (int channel, int familyCode, int number, const juce::uint8* notes36);
    static Message makeGlobalDataDump (int channel, int familyCode, const juce::uint8* global80);

    // 4A m s, then the packing of: record size (32-bit little-endian), a 32-bit zero, the record.
    static Message makeUnitDataDump (int channel, int familyCode, int module, int slot,
                                     const juce::uint8* record, size_t recordSize);
};

} // namespace x40893_midi
