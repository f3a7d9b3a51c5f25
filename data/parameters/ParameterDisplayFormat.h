#pragma once

#include <cstdint>
#include <juce_core/juce_core.h>

// How one display type turns a field's value into text: a formatter, a list of value names
// indexed by (value - minimum), or neither (empty text). Texts are 8-bit: each character
// is the code of one byte.
struct ParameterDisplayFormat
{
    int16_t (*toDisplay) (int);
    int16_t (*fromDisplay) (int);
    juce::String (*formatter) (int16_t);
    const char* const* values;
    int valueCount;
};

constexpr int numParameterDisplayTypes = 40;

extern const ParameterDisplayFormat parameterDisplayTable[numParameterDisplayTypes];

// "C ", "C#", ... "B ": also the tuning editor's note texts.
extern const char* const noteNames[12];

juce::String formatParameterNumber (int16_t value, int width);
juce::String formatSignedParameterNumber (int16_t value, int width);

juce::String formatNumber1 (int16_t value);
juce::String formatNumber2 (int16_t value);
juce::String formatNumber3 (int16_t value);
juce::String formatNumber4 (int16_t value);
juce::String formatNumber5 (int16_t value);
juce::String formatSignedNumber3 (int16_t value);
juce::String formatSignedNumber4 (int16_t value);
juce::String formatCharacter (int16_t value);
juce::String formatMidiChannel (int16_t value);
juce::String formatNoteName (int16_t value);
juce::String formatDashesOrAt (int16_t value);
juce::String formatOnOff (int16_t value);

int16_t toDisplayPlusOne (int value);
int16_t fromDisplayMinusOne (int value);
