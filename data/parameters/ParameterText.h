#pragma once

#include "data/parameters/ParameterDescriptor.h"
#include "data/parameters/ParameterDisplayFormat.h"
#include "data/ProgramData.h"

// Reading a described field out of a program's 1024 bytes and showing it as text: what the
// program list's columns display.

constexpr int programByteCount = x40893_data::ProgramData::binarySize;

// The field's raw value; 0 when the field does not fit in its group's block (or the group
// has no block in the program).
int readParameterValue (const unsigned char* programBytes, int group, const ParameterDescriptor& descriptor);

// The text of an already read value: clamped to the descriptor's range, then formatted or
// named by its display type. Empty for an unknown display type or a value without a name.
juce::String parameterValueText (const ParameterDescriptor& descriptor, int value);

// Both steps for parameter 'id' of a program; empty when the id names no descriptor.
juce::String parameterText (const unsigned char* programBytes, ParameterId id);
juce::String parameterText (const x40893_data::ProgramData& program, ParameterId id);
