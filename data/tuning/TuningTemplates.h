#pragma once

#include <juce_core/juce_core.h>

namespace x40893_data
{
constexpr int numTuneScaleTemplates = 23;
constexpr int tuneScaleTemplateNumBytes = 384; // 128 TuningNotes: note, fraction bits 13-7, bits 6-0

// The template scales, by template number (the program tuning values 0 to 22). Template 0 is
// equal temperament. Built at compile time, so the table is usable before main() runs.
extern const juce::uint8* const tuneScaleTemplates[numTuneScaleTemplates];
} // namespace x40893_data
