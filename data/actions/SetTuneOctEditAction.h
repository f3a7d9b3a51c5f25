#pragma once

#include "data/tuning/CurrentTuneOctData.h"
#include "data/actions/TuningEditAction.h"

namespace x40893_action
{
// Commits the octave edit buffer, as it is when the action is built, into one user octave.
class SetTuneOctEditAction : public TuningEditAction<x40893_data::CurrentTuneOctData>
{
public:
    explicit SetTuneOctEditAction (int octaveIndex) : TuningEditAction (octaveIndex) {}

    int getSizeInUnits() override { return 128; }
};
} // namespace x40893_action
