#pragma once

#include "data/actions/ActionSupport.h"
#include "data/actions/HistoryStep.h"
#include "data/userunits/UserData.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdio>

namespace x40893_action
{
// The common shape of the Clear and Set actions of the four user-unit kinds: one slot position,
// the value to store and the value it replaced. A position the action refuses makes perform and
// undo return false and changes nothing.
template <typename SlotType>
class UserUnitSlotAction : public juce::UndoableAction
{
public:
    bool perform() override
    {
        auto* slot = findSlot();
        if (slot == nullptr)
            return false;

        oldData = *slot;
        *slot = newData;
        step.performed();
        return true;
    }

    bool undo() override
    {
        auto* slot = findSlot();
        if (slot == nullptr)
            return false;

        *slot = oldData;
        step.undone();
        return true;
    }

    // Both records count: a unit record may be a megabyte.
    int getSizeInUnits() override
    {
        return unitsHoldingRecords (132, newData.record.getSize() + oldData.record.getSize());
    }

protected:
    UserUnitSlotAction (int position, const SlotType& valueToStore)
        : slotIndex (position), newData (valueToStore)
    {
    }

    // The model's slot at the action's position, or nullptr when the position is refused.
    virtual SlotType* findSlot() = 0;

    // Positions below numUsed address their slot. With a message, positions from numUsed up to
    // (not including) spareLimit print it and address the spare; every other position is refused.
    // Positions are compared unsigned, so a negative one counts as too large.
    template <size_t arraySize>
    SlotType* slotAt (std::array<SlotType, arraySize>& slots, int numUsed,
                      int spareLimit = 0, const char* spareMessage = nullptr) const
    {
        static_assert (arraySize > 0, "every slot array ends with its spare");
        const auto position = (unsigned int) slotIndex;

        if (position < (unsigned int) numUsed)
            return &slots[position];

        if (spareMessage != nullptr && position < (unsigned int) spareLimit)
        {
            std::printf (spareMessage, slotIndex);
            std::fflush (stdout);
            return &slots[arraySize - 1];
        }

        return nullptr;
    }

    int slotIndex;
    SlotType newData;
    SlotType oldData;
    HistoryStep step;
};
} // namespace x40893_action
