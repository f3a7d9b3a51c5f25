/*
 * Copies a preset's programs and information member by member, leaving the target's spare program
 * as it was. It also hands out programs by number, and a bad number falls back to the spare after
 * a printed message.
 */
#include "data/PresetData.h"
#include <cstdio>

namespace x40893_data
{

PresetData::PresetData (const PresetData& other)
    : data::Data (other),
      programs (other.programs),
      information (other.information)
{
}

PresetData& PresetData::operator= (const PresetData& other)
{
    programs = other.programs;
    information = other.information;
    return *this;
}

ProgramData& PresetData::getProgram (int programNumber)
{
    // The unsigned casts make a negative number fail the same single comparison as 500 does.
    if ((unsigned int) programNumber < (unsigned int) numPrograms)
        return programs[(size_t) programNumber];

    std::printf ("Preset Program Number Error: %d\n", programNumber);
    return spareProgram;
}

const ProgramData& PresetData::getProgram (int programNumber) const
{
    return const_cast<PresetData*> (this)->getProgram (programNumber);
}

} // namespace x40893_data
