#pragma once

#include "data/Data.h"

#include <juce_core/juce_core.h>

namespace x40893_data
{
// What the unit-package reader fills: one unit record and a status text.
class UserUnitData : public data::Data
{
public:
    UserUnitData() = default;
    ~UserUnitData() override = default;

    juce::MemoryBlock record;                  // a whole UserUnitRecord, empty until a read succeeds
    juce::String status { "Uninitialized data." };
};
} // namespace x40893_data
