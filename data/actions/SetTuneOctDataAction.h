#pragma once

#include "data/tuning/TuneOctData.h"
#include "data/actions/TuningDataAction.h"

namespace x40893_action
{
// Puts the notes (and their MD5 text) of a whole user octave into one library slot; the slot's
// programmer and comment stay.
class SetTuneOctDataAction : public TuningDataAction<x40893_data::TuneOctData>
{
public:
    SetTuneOctDataAction (int octaveIndex, const x40893_data::TuneOctData& octaveToStore)
        : TuningDataAction (octaveIndex, octaveToStore) {}

    int getSizeInUnits() override { return 180; }
};
} // namespace x40893_action
