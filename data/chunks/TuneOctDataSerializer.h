#pragma once

#include "data/tuning/TuneOctData.h"

namespace x40893_data
{

// Writes a user octave's chunk stream: the note section, then the information document.
class TuneOctDataSerializer
{
public:
    explicit TuneOctDataSerializer (const TuneOctData* source) : octave (source) {}
    virtual ~TuneOctDataSerializer() = default;

    void serialize (data::SerializedData& target) const;

private:
    const TuneOctData* octave;
};

} // namespace x40893_data
