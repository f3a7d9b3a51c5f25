/*
 * Turns one described field of a program's bytes into display text in two steps:
 * readParameterValue extracts the field's bits as a number, and parameterValueText clamps that
 * number and formats it through parameterDisplayTable. parameterText chains both after looking up
 * the descriptor for an id.
 */
#include "data/parameters/ParameterText.h"

int readParameterValue (const unsigned char* programBytes, int group, const ParameterDescriptor& descriptor)
{
    // Blocks 4 to 6 (global data, tuning notes) are not part of a program's bytes.
    if (programBytes == nullptr || group < 0 || group >= numParameterGroups)
        return 0;

    const auto& block = programDataBlocks[group];
    const int length = descriptor.byteLength;

    // The field must lie inside its group's block; the checks against the whole program's size
    // come next.
    if (descriptor.byteOffset + length > block.size)
        return 0;

    const int start = block.offset + descriptor.byteOffset;

    if (length <= 0 || length > 4 || start + length > programByteCount)
        return 0;

    uint32_t raw = 0;

    for (int i = 0; i < length; ++i)
        raw = (raw << 8) | programBytes[start + i];

    const int width = descriptor.bitWidth;
    // Bits count from the top of the bytes read. Two bytes 0x1A 0x00, bitPosition 3, bitWidth 5:
    // shift = 16 - 8 = 8, field = 0x1A & 0x1f = 26, and with signExtend its set top bit gives 26 -
    // 32 = -6.
    const int shift = length * 8 - (descriptor.bitPosition + width);

    // A field reaching past the bytes read, or with no width, reads as 0.
    if (shift < 0 || width <= 0)
        return 0;

    const uint32_t mask = width >= 32 ? 0xffffffffu : ((1u << width) - 1u);
    const uint32_t field = (raw >> shift) & mask;

    if (descriptor.signExtend == 1 && width < 32 && (field & (1u << (width - 1))) != 0)
        return static_cast<int> (field) - static_cast<int> (1u << width);

    return static_cast<int> (field);
}

juce::String parameterValueText (const ParameterDescriptor& descriptor, int value)
{
    if (descriptor.displayType < 0 || descriptor.displayType >= numParameterDisplayTypes)
        return {};

    const auto& format = parameterDisplayTable[descriptor.displayType];
    // Clamped before the display mapping, so toDisplay and the list index only ever see values
    // from minimum to maximum.
    auto shown = juce::jlimit (descriptor.minimum, descriptor.maximum, static_cast<int16_t> (value));

    if (format.toDisplay != nullptr)
        shown = format.toDisplay (shown);

    // A formatter takes precedence over a name list when an entry has both.
    if (format.formatter != nullptr)
        return format.formatter (shown);

    if (format.values != nullptr)
    {
        // A range wider than the list would otherwise read past its end.
        const int index = shown - descriptor.minimum;
        return juce::isPositiveAndBelow (index, format.valueCount) ? juce::String (format.values[index])
                                                                   : juce::String();
    }

    return {};
}

juce::String parameterText (const unsigned char* programBytes, ParameterId id)
{
    ParameterDescriptor descriptor {};

    if (! findParameterDescriptor (programBytes, id, descriptor))
        return {};

    return parameterValueText (descriptor, readParameterValue (programBytes, id.group, descriptor));
}

juce::String parameterText (const x40893_data::ProgramData& program, ParameterId id)
{
    return parameterText (program.binary, id);
}
