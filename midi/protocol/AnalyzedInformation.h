#pragma once

#include <juce_core/juce_core.h>

namespace x40893_midi
{

// One received System Exclusive message, classified into a kind, with its unpacked payload.
class AnalyzedInformation
{
public:
    enum Kind
    {
        brokenDump          = 0,   // a dump of a known kind too short for it
        none                = 1,   // nothing we know; also the timeout result
        identityReply       = 3,
        function10          = 4,
        currentProgramDump  = 5,
        programRequest      = 6,
        programDump         = 7,
        globalDataRequest   = 8,
        globalDataDump      = 9,
        function47          = 10,
        function48          = 11,
        unitSlotStatus      = 12,
        unitDataDump        = 13,
        scaleRequest        = 14,
        scaleDump           = 15,
        octaveRequest       = 16,
        octaveDump          = 17,
        function26          = 19,
        acknowledge         = 20,
        negativeAcknowledge = 21,
        unitCommandError    = 24
    };

    AnalyzedInformation() = default;
    AnalyzedInformation (int kind, int number, juce::MemoryBlock data);
    AnalyzedInformation (const AnalyzedInformation&) = default;
    AnalyzedInformation& operator= (const AnalyzedInformation&) = default;
    AnalyzedInformation (AnalyzedInformation&&) = default;
    AnalyzedInformation& operator= (AnalyzedInformation&&) = default;
    virtual ~AnalyzedInformation() = default;

    // Classifies one whole message (F0 .. F7) against the device family code.
    static AnalyzedInformation analyze (const juce::uint8* bytes, size_t length, int familyCode);

    // The result of a wait that saw no awaited reply.
    static const AnalyzedInformation& timeoutResult();

    // For a numbered dump (program, scale, octave, unit slot status) the number it carries.
    static bool carriesNumber (int kind) noexcept;

    int kind = none;
    // Program dump: its program number; scale and octave dump: byte 7; unit slot status:
    // module << 8 | slot (so that a stray status of another slot can be told apart); else 0.
    int number = 0;
    juce::MemoryBlock data;
};

} // namespace x40893_midi
