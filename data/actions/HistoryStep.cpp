#include "data/actions/HistoryStep.h"

namespace x40893_action
{
namespace
{
application::DataEditStatus& status() { return *Singleton<application::DataEditStatus>::getInstance(); }
} // namespace

void HistoryStep::performed()
{
    // A redo starts where the undo left the model; from anywhere else the step leads somewhere new.
    const auto from = status().getPlace();
    if (after == 0 || from != before)
    {
        before = from;
        after = application::DataEditStatus::newPlace();
    }

    status().moveTo (after);
}

void HistoryStep::undone() const
{
    if (after != 0)
        status().moveTo (before);
}
} // namespace x40893_action
