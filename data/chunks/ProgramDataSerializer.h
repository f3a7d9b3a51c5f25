#pragma once

#include "data/ProgramData.h"

namespace x40893_data
{

// Writes a program's chunk stream: "pvqzProg" with "pvqzPrgD" (the bytes) and
// "pvqzPrgI" (the information document).
class ProgramDataSerializer
{
public:
    explicit ProgramDataSerializer (const ProgramData* source) : program (source) {}
    virtual ~ProgramDataSerializer() = default;

    void serialize (data::SerializedData& target) const;

private:
    const ProgramData* program;
};

} // namespace x40893_data
