#pragma once

#include "data/LibraryData.h"

namespace x40893_data
{

// Reads a library's chunk stream. On a failed section the library holds the initial
// contents plus what the sections before it set.
class LibraryDataDeserializer
{
public:
    enum Result
    {
        success = 0,
        wrongMainTag = 1,       // unchanged
        unreadableStream = 2,   // unchanged
        badProgram = 3,
        badFavorites = 4,
        badTuneScale = 5,
        badTuneOct = 6
    };

    explicit LibraryDataDeserializer (LibraryData* target) : library (target) {}
    virtual ~LibraryDataDeserializer() = default;

    int deserialize (const data::SerializedData& source);

private:
    LibraryData* library;
};

} // namespace x40893_data
