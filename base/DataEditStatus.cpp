#include "base/DataEditStatus.h"

namespace application
{
DataEditStatus::DataEditStatus() : place (newPlace()), savedPlace (place) {}

DataEditStatus::Place DataEditStatus::newPlace() noexcept
{
    // Counted for the whole process, so that a status made again (as tests do) never meets a
    // place that an action in the undo history still holds.
    static Place last = 0;
    return ++last;
}

void DataEditStatus::setEdited (bool newValue)
{
    editedOutsideHistory = newValue;
    if (! newValue)
        savedPlace = place;
    update();
}

void DataEditStatus::moveTo (Place to)
{
    place = to;
    update();
}

void DataEditStatus::update()
{
    const bool newValue = editedOutsideHistory || place != savedPlace;
    if (newValue == edited)
        return;

    edited = newValue;
    triggerAsyncUpdate();
}

void DataEditStatus::handleAsyncUpdate()
{
    callListeners ([this] (DataEditStatusListener& l) { l.dataEditStatusChanged (edited); });
}
} // namespace application
