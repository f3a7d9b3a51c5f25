/*
 * Reaches the data centre's library and user data, and sizes record-holding actions for the undo
 * history.
 */
#include "data/actions/ActionSupport.h"

#include "data/DataCenter.h"
#include "data/LibraryData.h"

#include <algorithm>
#include <limits>

namespace x40893_action
{
x40893_data::LibraryData& getModelLibrary()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->library;
}

x40893_data::UserData& getModelUserData()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->userData;
}

int unitsHoldingRecords (int fixedUnits, size_t recordBytes) noexcept
{
    constexpr size_t most = (size_t) std::numeric_limits<int>::max();
    // The sum is capped at int's maximum instead of overflowing; for example, 6672 fixed units
    // plus 10 bytes give 6682.
    return (int) std::min (most, (size_t) fixedUnits + std::min (recordBytes, most));
}
} // namespace x40893_action
