#pragma once

#include "data/LibraryData.h"

namespace x40893_data
{

// Writes a library's chunk stream: 500 program streams, the favourite stream, then the six
// user-scale and six user-octave streams, each as one section.
class LibraryDataSerializer
{
public:
    explicit LibraryDataSerializer (const LibraryData* source) : library (source) {}
    virtual ~LibraryDataSerializer() = default;

    void serialize (data::SerializedData& target) const;

private:
    const LibraryData* library;
};

} // namespace x40893_data
