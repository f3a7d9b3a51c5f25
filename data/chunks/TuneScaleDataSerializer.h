#pragma once

#include "data/tuning/TuneScaleData.h"

namespace x40893_data
{

// Writes a user scale's chunk stream: the note section, then the information document.
class TuneScaleDataSerializer
{
public:
    explicit TuneScaleDataSerializer (const TuneScaleData* source) : scale (source) {}
    virtual ~TuneScaleDataSerializer() = default;

    void serialize (data::SerializedData& target) const;

private:
    const TuneScaleData* scale;
};

} // namespace x40893_data
