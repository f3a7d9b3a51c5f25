#pragma once

#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include "midi/protocol/AnalyzedInformation.h"
#include "midi/protocol/SysExMessageBuilder.h"

#include <cstring>

namespace x40893_midi
{
// What tells the program, the user scale and the user octave apart in the exchanges that treat
// them alike: the messages, the reply kind, the text keys, the sender's thread name and the
// fields that travel with a current value.

struct CurrentProgramKind
{
    using Value = x40893_data::ProgramData;

    static constexpr const char* currentStatusKey = "CommunicationProcessTransmitCurrentProgram";
    static constexpr const char* currentTitleKey = "ConnectionTransmitCurrentProgramTitle";
    static constexpr const char* senderThreadName = "AsyncCurrentProgramTransmitter";

    static SysExMessageBuilder::Message makeCurrentDump (int channel, int familyCode, const Value& program)
    {
        return SysExMessageBuilder::makeCurrentProgramDump (channel, familyCode, program.binary);
    }

    // The program bytes, its texts and its MD5 text.
    static void copyTravellingFields (const Value& from, Value& to)
    {
        std::memcpy (to.binary, from.binary, sizeof (to.binary));
        to.information = from.information;
        to.hash = from.hash;
    }
};

// The user scales and octaves: slots 0 to 5, and number 7F for the current one. Derived names
// the messages.
template <typename TuningType, typename Derived>
struct TuningKind
{
    using Value = TuningType;

    static SysExMessageBuilder::Message makeCurrentDump (int channel, int familyCode, const Value& tuning)
    {
        return Derived::makeDump (channel, familyCode, SysExMessageBuilder::currentTuningNumber, tuning.binary);
    }

    // The note bytes and the MD5 text.
    static void copyTravellingFields (const Value& from, Value& to)
    {
        std::memcpy (to.binary, from.binary, sizeof (to.binary));
        to.hash = from.hash;
    }
};

struct TuneScaleKind : TuningKind<x40893_data::TuneScaleData, TuneScaleKind>
{
    static constexpr int dumpKind = AnalyzedInformation::scaleDump;

    static constexpr const char* currentStatusKey = "CommunicationProcessTransmitCurrentTuneScale";
    static constexpr const char* currentTitleKey = "ConnectionTransmitCurrentTuneScaleTitle";
    static constexpr const char* receiveTitleKey = "ConnectionReceiveTuneScaleTitle";
    static constexpr const char* writeTitleKey = "ConnectionWriteTuneScaleTitle";
    static constexpr const char* senderThreadName = "AsyncCurrentTuneScaleTransmitter";

    static SysExMessageBuilder::Message makeRequest (int channel, int familyCode, int number)
    {
        return SysExMessageBuilder::makeUserScaleRequest (channel, familyCode, number);
    }

    static SysExMessageBuilder::Message makeDump (int channel, int familyCode, int number, const juce::uint8* notes)
    {
        return SysExMessageBuilder::makeScaleDump (channel, familyCode, number, notes);
    }
};

struct TuneOctKind : TuningKind<x40893_data::TuneOctData, TuneOctKind>
{
    static constexpr int dumpKind = AnalyzedInformation::octaveDump;

    static constexpr const char* currentStatusKey = "CommunicationProcessTransmitCurrentTuneOct";
    static constexpr const char* currentTitleKey = "ConnectionTransmitCurrentTuneOctTitle";
    static constexpr const char* receiveTitleKey = "ConnectionReceiveTuneOctTitle";
    static constexpr const char* writeTitleKey = "ConnectionWriteTuneOctTitle";
    static constexpr const char* senderThreadName = "AsyncCurrentTuneOctTransmitter";

    static SysExMessageBuilder::Message makeRequest (int channel, int familyCode, int number)
    {
        return SysExMessageBuilder::makeUserOctaveRequest (channel, familyCode, number);
    }

    static SysExMessageBuilder::Message makeDump (int channel, int familyCode, int number, const juce::uint8* notes)
    {
        return SysExMessageBuilder::makeOctaveDump (channel, familyCode, number, notes);
    }
};
} // namespace x40893_midi
