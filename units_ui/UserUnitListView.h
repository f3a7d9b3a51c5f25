#pragma once

#include "data/userunits/UserData.h"
#include "units_ui/UserListViewInterface.h"

namespace x40893_ui
{
// The columns and painting shared by the four user-unit lists: slot number, name, version and
// API version of the unit in each slot. Reads the slots afresh at every paint.
class UserUnitListView : public ui::UserListViewInterface
{
public:
    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int versionColumn = 3;
    static constexpr int apiColumn = 4;

    explicit UserUnitListView (x40893_data::UserData& userDataToShow) noexcept : userData (&userDataToShow) {}

    int getNumColumns() override { return apiColumn; }
    juce::String getColumnName (int columnId) override;
    int getColumnWidth (int columnId) override;
    int getColumnMinimumWidth (int columnId) override;
    int getColumnPropertyFlags (int columnId) override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // What a cell of the given slot shows.
    static juce::String getCellText (const x40893_data::UserUnitSlotData& slot, int row, int columnId);

protected:
    // The slot of a row; a row the list does not have reports itself and gives the spare.
    virtual const x40893_data::UserUnitSlotData& getSlot (int row) const = 0;

    x40893_data::UserData* userData;
};

// The view of one family's slots.
template <typename Family>
class UserUnitFamilyListView final : public UserUnitListView
{
public:
    using UserUnitListView::UserUnitListView;

    int getNumRows() override { return Family::numSlots; }

protected:
    const x40893_data::UserUnitSlotData& getSlot (int row) const override
    {
        return Family::slots (*userData)[(size_t) Family::checkIndex (row)];
    }
};
} // namespace x40893_ui
