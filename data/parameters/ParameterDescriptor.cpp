/*
 * Describes program parameters as constant tables: each row gives names, a value range, a byte
 * offset and length, sign handling, a kind and a display type, and small constexpr helpers build
 * the rows of each common shape. Rows form four groups, and findParameterDescriptor copies out one
 * row by group and index; its data-bytes argument is unused. programDataBlocks separately lists
 * seven blocks as start and length.
 */
#include "data/parameters/ParameterDescriptor.h"

#include <cstddef>

namespace
{
// The Split Key row's callback; it returns 0 on every call.
int splitKeyCallback() { return 0; }

// Fills the descriptor in declared order: the names, an empty third text, minimum and maximum cut
// to 16 bits, a zero, a flag that is 1 only when the minimum is negative, the offset and length,
// then 0 and 8 (the bit and width the body group's comment describes), the sign-extend flag, the
// kind as an int, the display type and the callback.
constexpr ParameterDescriptor row (const char* name, const char* shortName, int minimum, int maximum,
                                   int byteOffset, int byteLength, int signExtend, ParameterKind kind,
                                   int displayType, int (*callback)() = nullptr)
{
    return { name, shortName, "",
             static_cast<int16_t> (minimum), static_cast<int16_t> (maximum),
             0, static_cast<uint8_t> (minimum < 0 ? 1 : 0),
             static_cast<uint16_t> (byteOffset), static_cast<uint8_t> (byteLength),
             0, 8, static_cast<uint8_t> (signExtend),
             static_cast<int32_t> (kind), displayType, callback };
}

// Character rows take one unsigned byte with values 32 to 125 and display type 19.
constexpr ParameterDescriptor characterRow (const char* name, int byteOffset)
{
    return row (name, "", 32, 125, byteOffset, 1, 0, ParameterKind::Character, 19);
}

// Number rows span two unsigned bytes with values 0 to 1023 and display type 5.
constexpr ParameterDescriptor numberRow (const char* name, const char* shortName, int byteOffset)
{
    return row (name, shortName, 0, 1023, byteOffset, 2, 0, ParameterKind::Number, 5);
}

// List rows take one unsigned byte with values 0 to maximum.
constexpr ParameterDescriptor listRow (const char* name, const char* shortName, int maximum, int byteOffset, int displayType)
{
    return row (name, shortName, 0, maximum, byteOffset, 1, 0, ParameterKind::List, displayType);
}

// Rows 16 to 22 lie beyond the 16 bytes of block 0, so they always read 0.
const ParameterDescriptor headerGroup[] = {
    characterRow ("Header 1", 0),  characterRow ("Header 2", 1),
    characterRow ("Header 3", 2),  characterRow ("Header 4", 3),
    characterRow ("Program Name 1", 4),  characterRow ("Program Name 2", 5),
    characterRow ("Program Name 3", 6),  characterRow ("Program Name 4", 7),
    characterRow ("Program Name 5", 8),  characterRow ("Program Name 6", 9),
    characterRow ("Program Name 7", 10), characterRow ("Program Name 8", 11),
    characterRow ("Program Name 9", 12), characterRow ("Program Name 10", 13),
    characterRow ("Program Name 11", 14), characterRow ("Program Name 12", 15),
    listRow ("Timb Type", "T.Type", 2, 19, 23),
    row ("Split Key", "Split Key", 0, 60, 23, 1, 0, ParameterKind::List, 26, splitKeyCallback),
    listRow ("Category", "Category", 8, 29, 21),
    row ("Program Level", "Level", 76, 127, 40, 1, 0, ParameterKind::Number, 14),
    row ("ModFx Type", "ModFxType", 0, 127, 41, 1, 0, ParameterKind::Number, 4),
    listRow ("EffectType", "FX.Type", 2, 62, 22),
    row ("Delay/Reverb", "Delay/Reverb", 0, 1, 72, 1, 0, ParameterKind::Switch, 39),
};

// Every row reads bit 0 with width 8: a two-byte row yields the first of its bytes.
const ParameterDescriptor bodyGroup[] = {
    numberRow ("Portamento", "Porta", 1),
    row ("Pan Width", "PanWid", -512, 511, 2, 2, 1, ParameterKind::Number, 16),
    numberRow ("VoiceModeDepth", "V.Depth", 4),
    listRow ("Voice Type", "VoiceType", 4, 5, 35),
    listRow ("1Wave", "1Wave", 2, 6, 27),
    listRow ("1Octave", "1Oct", 3, 11, 28),
    numberRow ("1Pitch", "1Pitch", 12),
    numberRow ("1Shape", "1Shape", 14),
    listRow ("P.EG Target", "Target", 2, 16, 29),
    row ("Pitch EG", "Pitch EG", -512, 511, 17, 2, 1, ParameterKind::Number, 16),
    listRow ("2Wave", "2Wave", 2, 12, 27),
    listRow ("2Octave", "2Oct", 3, 20, 28),
    numberRow ("2Pitch", "2Pitch", 21),
    numberRow ("2Shape", "2Shape", 23),
    listRow ("Ring/Sync", "RingSync", 2, 25, 30),
    numberRow ("CrossModInt", "C.M.Int", 26),
    listRow ("Multi Type", "Multi", 2, 22, 31),
    listRow ("Multi Octave", "MultOct", 3, 30, 28),
    numberRow ("VCO1 Level", "VCO1Lvl", 38),
    numberRow ("VCO2 Level", "VCO2Lvl", 40),
    numberRow ("MultiLevel", "MultLvl", 42),
    numberRow ("Cutoff", "Cutoff", 44),
    numberRow ("Resonance", "Resonance", 46),
    numberRow ("AmpEgAttack", "A.EG Att", 54),
    numberRow ("AmpEgDecay", "A.EG Dct", 56),
    numberRow ("AmpEGSustain", "A.EG Stl", 58),
    numberRow ("AmpEGRelease", "A.EG Rlt", 60),
    numberRow ("EG Attack", "EG Att", 62),
    numberRow ("EG Decay", "EG Dct", 64),
    listRow ("LFO Wave", "LfoWave", 2, 70, 27),
    listRow ("Scale Set", "Scale", 139, 106, 38),
};

// The footer's four character rows use offsets 0 to 3, the same as the header's first four.
const ParameterDescriptor footerGroup[] = {
    characterRow ("Footer 1", 0), characterRow ("Footer 2", 1),
    characterRow ("Footer 3", 2), characterRow ("Footer 4", 3),
};

// A single row with blank names covering one unsigned byte at offset 0, values 0 to 127.
const ParameterDescriptor sequenceGroup[] = {
    row (" ", " ", 0, 127, 0, 1, 0, ParameterKind::Number, 4),
};

// Computes each group's row count from its array at compile time, so a group's count follows its
// array.
template <typename T, std::size_t N>
constexpr uint16_t countOf (const T (&)[N]) { return static_cast<uint16_t> (N); }
} // namespace

// Each entry is start and length; the first four run on from each other (0 + 16 = 16, 16 + 140 =
// 156, 156 + 4 = 160, 160 + 864 = 1024) and the last three each start again at 0.
const ProgramDataBlock programDataBlocks[numProgramDataBlocks] = {
    { 0, 16 }, { 16, 140 }, { 156, 4 }, { 160, 864 }, { 0, 80 }, { 0, 3 }, { 0, 3 }
};

// The order fixes the group numbers: 0 header (23 rows), 1 body (31), 2 footer (4), 3 sequence
// (1).
const ParameterGroup parameterGroupTable[numParameterGroups] = {
    { headerGroup, countOf (headerGroup) },
    { bodyGroup, countOf (bodyGroup) },
    { footerGroup, countOf (footerGroup) },
    { sequenceGroup, countOf (sequenceGroup) },
};

bool findParameterDescriptor (const unsigned char*, ParameterId id, ParameterDescriptor& descriptor)
{
    // The group is checked too: an unchecked one would index past the table.
    if (id.group < 0 || id.group >= numParameterGroups)
        return false;

    const auto& group = parameterGroupTable[id.group];

    // With the body's 31 rows, index 30 yields Scale Set while 31 and any negative index return
    // false with the descriptor left as it was.
    if (id.index < 0 || id.index >= group.count)
        return false;

    descriptor = group.descriptors[id.index];
    return true;
}
