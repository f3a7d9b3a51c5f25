/*
 * Builds the user octave's default notes: twelve equal-tempered entries.
 */
#include "data/tuning/TuneOctData.h"

namespace x40893_data
{

const std::array<juce::uint8, 36> defaultTuneOctBinary = equalTemperamentNotes<TuneOctData::numNotes>();

} // namespace x40893_data
