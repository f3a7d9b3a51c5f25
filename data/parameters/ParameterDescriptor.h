#pragma once

#include <cstdint>

// Where a field of a program's 1024 bytes lies and how its value is shown.

enum class ParameterKind : int32_t
{
    Number = 1,
    Character = 2,
    List = 3,
    Switch = 4
};

struct ParameterDescriptor
{
    const char* name;
    const char* shortName;
    const char* unit;
    int16_t minimum;
    int16_t maximum;
    int16_t reserved;            // always 0, read by nothing
    uint8_t hasNegativeMinimum;  // 1 exactly where minimum < 0, read by nothing
    uint16_t byteOffset;         // from the start of the group's block
    uint8_t byteLength;          // 1 or 2 bytes, most significant first
    uint8_t bitPosition;         // highest bit of the field, 0 = top bit of the bytes read
    uint8_t bitWidth;
    uint8_t signExtend;          // 1: two's complement of bitWidth bits
    int32_t kind;                // ParameterKind
    int32_t displayType;         // index into parameterDisplayTable
    int (*callback)();           // only "Split Key" sets it; read by nothing
};

struct ParameterId
{
    int16_t group;
    int16_t index;
};

struct ProgramDataBlock
{
    int16_t offset;
    int16_t size;
};

struct ParameterGroup
{
    const ParameterDescriptor* descriptors;
    uint16_t count;
};

constexpr int numProgramDataBlocks = 7;
constexpr int numParameterGroups = 4;

// Blocks 0 to 3 lie in the 1024 program bytes; 4 to 6 (global data, a scale note, an
// octave note) have no descriptor group.
extern const ProgramDataBlock programDataBlocks[numProgramDataBlocks];
extern const ParameterGroup parameterGroupTable[numParameterGroups];

// Copies descriptor [group][index] into 'descriptor'. False, leaving it untouched, for an
// index or group outside the tables. The program bytes are not read.
bool findParameterDescriptor (const unsigned char* programBytes, ParameterId id, ParameterDescriptor& descriptor);
