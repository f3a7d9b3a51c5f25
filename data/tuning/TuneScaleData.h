#pragma once

#include "data/tuning/TuneScaleInformation.h"
#include "data/tuning/TuningData.h"
#include <array>

namespace x40893_data
{

// Equal temperament: entry n is [n, 0, 0] for n = 0..127.
extern const std::array<juce::uint8, 384> defaultTuneScaleBinary;

class TuneScaleData;
class TuneScaleDataSerializer;

struct TuneScaleTraits
{
    using Information = TuneScaleInformation;
    using Serializer = TuneScaleDataSerializer;

    static constexpr int numNotes = 128;

    static constexpr const char* mainTag = "slvnTunS";
    // Both section names are longer than a tag and are stored as the main tag's 8
    // characters; the notes come first, the information second.
    static constexpr const char* binaryTag = "slvnTunSD";
    static constexpr const char* informationTag = "slvnTunSI";
    static constexpr const char* informationRootTag = "parvolineqz_TuneScaleInformation";
    static constexpr const char* acceptedInformationRoots[] = { "parvolineqz_TuneScaleInformation",
                                                                "solvarine_TuneScaleInformation",
                                                                "parvoline_TuneScaleInformation" };

    static const std::array<juce::uint8, 384>& defaultBinary() noexcept { return defaultTuneScaleBinary; }
};

// One user scale: a pitch for each of the 128 MIDI notes.
class TuneScaleData : public TuningData<TuneScaleData, TuneScaleTraits>
{
};

} // namespace x40893_data
