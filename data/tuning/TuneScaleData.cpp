/*
 * Builds the user scale's default notes: 128 equal-tempered entries.
 */
#include "data/tuning/TuneScaleData.h"

namespace x40893_data
{

const std::array<juce::uint8, 384> defaultTuneScaleBinary = equalTemperamentNotes<TuneScaleData::numNotes>();

} // namespace x40893_data
