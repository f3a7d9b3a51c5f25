#pragma once

#include "data/tuning/CurrentTuneScaleData.h"
#include "data/actions/TuningEditAction.h"

namespace x40893_action
{
// Commits the scale edit buffer, as it is when the action is built, into one user scale.
class SetTuneScaleEditAction : public TuningEditAction<x40893_data::CurrentTuneScaleData>
{
public:
    explicit SetTuneScaleEditAction (int scaleIndex) : TuningEditAction (scaleIndex) {}

    int getSizeInUnits() override { return 820; }
};
} // namespace x40893_action
