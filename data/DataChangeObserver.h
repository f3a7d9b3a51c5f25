#pragma once

namespace data
{

// Told after the model may have changed: after every perform, undo, redo or clearing of the
// undo history, and when a caller triggers the broadcaster after a direct change. One call
// can stand for several changes, or for none.
class DataChangeObserver
{
public:
    virtual void dataChanged() = 0;
    virtual ~DataChangeObserver() = default;
};

} // namespace data
