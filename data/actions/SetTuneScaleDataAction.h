#pragma once

#include "data/tuning/TuneScaleData.h"
#include "data/actions/TuningDataAction.h"

namespace x40893_action
{
// Puts the notes (and their MD5 text) of a whole user scale into one library slot; the slot's
// programmer and comment stay.
class SetTuneScaleDataAction : public TuningDataAction<x40893_data::TuneScaleData>
{
public:
    SetTuneScaleDataAction (int scaleIndex, const x40893_data::TuneScaleData& scaleToStore)
        : TuningDataAction (scaleIndex, scaleToStore) {}

    int getSizeInUnits() override { return 868; }
};
} // namespace x40893_action
