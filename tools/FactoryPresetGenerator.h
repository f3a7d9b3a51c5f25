#pragma once

#include "data/PresetData.h"

// The factory preset set the application installs on its first start: 500 programs in
// categories (pads, strings, leads, basses, keys, bells, plucks, brass, poly synths, arpeggios,
// sequences, chords, effects, drums, tuned world sounds), each grown from the initial program
// by a generator seeded per category, so the set comes out the same on every run.
//
// Only fields the parameter tables describe are changed, each within the table's range: list
// fields to one of their values, ten-bit numbers (stored little-endian in their two bytes) where
// no list field shares their bytes, the name, and the tuning (equal temperament but for a few).
namespace FactoryPresetGenerator
{
constexpr const char* dataId = "Factory Presets";

x40893_data::PresetData make();

// True when every field the tables describe inside the program lies within its range;
// otherwise false with the first offending field named in 'problem'.
bool isWithinParameterRanges (const x40893_data::ProgramData& program, juce::String& problem);
} // namespace FactoryPresetGenerator
