#pragma once

#include "data/tuning/TuneOctInformation.h"
#include "data/tuning/TuningData.h"
#include <array>

namespace x40893_data
{

// Equal temperament: entry k is [k, 0, 0] for k = 0..11.
extern const std::array<juce::uint8, 36> defaultTuneOctBinary;

class TuneOctData;
class TuneOctDataSerializer;

struct TuneOctTraits
{
    using Information = TuneOctInformation;
    using Serializer = TuneOctDataSerializer;

    static constexpr int numNotes = 12;

    static constexpr const char* mainTag = "slvnTunO";
    // Both section names are longer than a tag and are stored as the main tag's 8
    // characters; the notes come first, the information second.
    static constexpr const char* binaryTag = "slvnTunOD";
    static constexpr const char* informationTag = "slvnTunOI";
    static constexpr const char* informationRootTag = "parvolineqz_TuneOctInformation";
    static constexpr const char* acceptedInformationRoots[] = { "parvolineqz_TuneOctInformation",
                                                                "parvoline_TuneOctInformation",
                                                                "solvarine_TuneOctInformation",
                                                                "ostinave_TuneOctInformation" };

    static const std::array<juce::uint8, 36>& defaultBinary() noexcept { return defaultTuneOctBinary; }
};

// One user octave: a pitch for each of the 12 keys of one octave.
class TuneOctData : public TuningData<TuneOctData, TuneOctTraits>
{
};

} // namespace x40893_data
