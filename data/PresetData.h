#pragma once

#include "data/Data.h"
#include "data/PresetInformation.h"
#include "data/ProgramData.h"
#include <array>

namespace x40893_data
{

// One installed preset: a read-only collection of programs and its information.
class PresetData : public data::Data
{
public:
    static constexpr int numPrograms = 500;

    PresetData() = default;

    // Programs (with texts and hashes) and the information travel; the spare program does not.
    PresetData (const PresetData& other);
    PresetData& operator= (const PresetData& other);
    ~PresetData() override = default;

    // Program n for 0 <= n <= 499, else "Preset Program Number Error: %d\n" and the spare program.
    ProgramData& getProgram (int programNumber);
    const ProgramData& getProgram (int programNumber) const;

    std::array<ProgramData, numPrograms> programs;
    PresetInformation information;
    ProgramData spareProgram;
};

} // namespace x40893_data
