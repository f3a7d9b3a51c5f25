#pragma once

#include <map>
#include <vector>

namespace ui
{
// What a user-unit table tells its controller: the selection and the drops, which the
// controller turns into changes of the model. Message thread only.
class UserListControllerInterface
{
public:
    virtual ~UserListControllerInterface() = default;

    // The selected rows, ascending.
    virtual void setSelectedRows (const std::vector<int>& rows) = 0;
    // Right after setSelectedRows, when the table's selection changed.
    virtual void selectionChanged() = 0;
    // After a change of the model and after a change of page.
    virtual void refresh() = 0;
    // newOrder[i]: the row that is to stand at position i after the move (one entry per row).
    virtual void moveRows (const std::vector<int>& newOrder, int insertIndex) = 0;
    // Target row -> source row; targetRow is the row under the pointer. False, with nothing
    // changed, when a source row holds a unit that cannot be copied: the list then says why.
    virtual bool copyRows (const std::map<int, int>& targets, int targetRow) = 0;
};
} // namespace ui
