/*
 * Copies, resets and hands out a library's programs and user tunings, and passes serialization to
 * the chunk serializer and deserializer. Each const getter calls its non-const form, which checks
 * the index and falls back to the matching spare element after printing a message. copyFrom copies
 * the tunings element by element, taking only their note bytes and hash, so each tuning's texts
 * keep their old values.
 */
#include "data/LibraryData.h"
#include "data/chunks/LibraryDataDeserializer.h"
#include "data/chunks/LibraryDataSerializer.h"
#include <cstdio>

namespace x40893_data
{

LibraryData::LibraryData() = default;

LibraryData& LibraryData::copyFrom (const LibraryData& other)
{
    if (&other == this)
        return *this;

    programs = other.programs;
    favorites = other.favorites;

    // The loops run over this library's own array sizes, which match the other's because both are
    // the same fixed-size arrays.
    for (size_t i = 0; i < tuneScales.size(); ++i)
    {
        std::memcpy (tuneScales[i].binary, other.tuneScales[i].binary, sizeof (tuneScales[i].binary));
        tuneScales[i].hash = other.tuneScales[i].hash;
    }

    for (size_t i = 0; i < tuneOcts.size(); ++i)
    {
        std::memcpy (tuneOcts[i].binary, other.tuneOcts[i].binary, sizeof (tuneOcts[i].binary));
        tuneOcts[i].hash = other.tuneOcts[i].hash;
    }

    return *this;
}

void LibraryData::initialise()
{
    for (auto& program : programs)
        program.resetToInitProgram();

    favorites.setDefaults();

    for (auto& scale : tuneScales)
        scale.resetToDefault();

    for (auto& octave : tuneOcts)
        octave.resetToDefault();
}

ProgramData& LibraryData::getProgram (int programNumber)
{
    // Casting both sides to unsigned turns a negative number into a very large one, so this one
    // comparison rejects both -1 and 500.
    if ((unsigned int) programNumber < (unsigned int) numPrograms)
        return programs[(size_t) programNumber];

    // The message goes to standard output, and the caller still gets a usable spare program, so
    // code that writes through a bad number only changes the spare.
    std::printf ("Program Number Error: %d\n", programNumber);
    return spareProgram;
}

const ProgramData& LibraryData::getProgram (int programNumber) const
{
    // Uses the non-const overload's bounds check and spare fallback; the const_cast is used only
    // to reach the element, which is then returned as const.
    return const_cast<LibraryData*> (this)->getProgram (programNumber);
}

TuneScaleData& LibraryData::getTuneScale (int scaleIndex)
{
    if ((unsigned int) scaleIndex < (unsigned int) numTuneScales)
        return tuneScales[(size_t) scaleIndex];

    std::printf ("Tune Scale Number Error: %d\n", scaleIndex);
    return spareTuneScale;
}

const TuneScaleData& LibraryData::getTuneScale (int scaleIndex) const
{
    return const_cast<LibraryData*> (this)->getTuneScale (scaleIndex);
}

TuneOctData& LibraryData::getTuneOct (int octaveIndex)
{
    if ((unsigned int) octaveIndex < (unsigned int) numTuneOcts)
        return tuneOcts[(size_t) octaveIndex];

    std::printf ("Tune Oct Number Error: %d\n", octaveIndex);
    return spareTuneOct;
}

const TuneOctData& LibraryData::getTuneOct (int octaveIndex) const
{
    return const_cast<LibraryData*> (this)->getTuneOct (octaveIndex);
}

data::SerializedData LibraryData::serialize() const
{
    data::SerializedData result;
    LibraryDataSerializer (this).serialize (result);
    return result;
}

bool LibraryData::deserialize (const data::SerializedData& source)
{
    // Only the deserializer's success code gives true; every other result it reports maps to
    // false.
    return LibraryDataDeserializer (this).deserialize (source) == LibraryDataDeserializer::success;
}

} // namespace x40893_data
