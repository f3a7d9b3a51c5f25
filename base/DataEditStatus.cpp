#include "base/DataEditStatus.h"

namespace application
{
void DataEditStatus::setEdited (bool newValue)
{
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
