#pragma once

#include "data/userunits/UserData.h"
#include "units_ui/UserListControllerInterface.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace x40893_ui
{
// Performs the actions as one undo transaction of the given name; no transaction at all when
// there is nothing to do.
void performAsOneUndoStep (const char* transactionName, std::vector<std::unique_ptr<juce::UndoableAction>>& actions);

// What the selections and drops of one family's list do to the model. Every drop is one undo
// step; its actions read the slots from a snapshot taken before the first of them, so slots
// overwritten early are still read as they were.
template <typename Family>
class UserUnitListController final : public ui::UserListControllerInterface
{
public:
    explicit UserUnitListController (x40893_data::UserData& userDataToEdit) noexcept : userData (&userDataToEdit) {}

    void setSelectedRows (const std::vector<int>& rows) override { Family::Selection::getInstance()->setSelectedSlots (rows); }
    void selectionChanged() override {}
    void refresh() override {}

    // Each unit travels whole (record, header, instrument slot and state), so the next write
    // to the instrument rearranges the units there rather than writing them anew.
    void moveRows (const std::vector<int>& newOrder, int) override
    {
        const auto snapshot = Family::slots (*userData);
        std::vector<std::unique_ptr<juce::UndoableAction>> actions;

        for (int i = 0; i < Family::numSlots && i < (int) newOrder.size(); ++i)
        {
            const int source = newOrder[(size_t) i];
            if (source == i)
                continue;

            const auto& unit = snapshot[(size_t) Family::checkIndex (source)];
            if (unit != snapshot[(size_t) i])
                actions.push_back (std::make_unique<typename Family::SetAction> (i, unit));
        }

        performAsOneUndoStep ("DragInsert", actions);
    }

    // A copy is another unit: it claims no slot on the instrument (a unit with its record is
    // written there as a new one). A unit known only by the header the instrument reported
    // cannot be copied, since nothing could place it on the instrument a second time: a drop
    // that carries one copies nothing, so that no part of it happens unseen.
    bool copyRows (const std::map<int, int>& targets, int) override
    {
        const auto snapshot = Family::slots (*userData);
        std::vector<std::pair<int, typename Family::Slot>> copies;

        for (const auto& [target, source] : targets)
        {
            if (target == source || ! juce::isPositiveAndBelow (target, Family::numSlots))
                continue;

            typename Family::Slot copy;
            if (! snapshot[(size_t) Family::checkIndex (source)].copyToAnotherPosition (copy))
                return false;

            if (copy != snapshot[(size_t) target])
                copies.emplace_back (target, copy);
        }

        std::vector<std::unique_ptr<juce::UndoableAction>> actions;
        for (const auto& [target, copy] : copies)
            actions.push_back (std::make_unique<typename Family::SetAction> (target, copy));

        performAsOneUndoStep ("DragCopy", actions);
        return true;
    }

private:
    x40893_data::UserData* userData;
};
} // namespace x40893_ui
