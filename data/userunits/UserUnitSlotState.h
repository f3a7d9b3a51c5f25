#pragma once

// What the rezudadid knows of the unit in one user-unit slot.
enum class UserUnitSlotState : int
{
    Empty    = 0, // no unit in this slot
    OnDevice = 1, // reported by the instrument: header only
    Loaded   = 2  // read from a unit package, not yet written to the instrument
};
