/*
 * Converts dragged user-list slots to and from the var description; each read starts empty and
 * sets valid from the reader's result.
 */
#include "units_ui/UserListDragItem.h"

#include "ui/widgets/DragDescription.h"

namespace ui
{
UserListDragItem::UserListDragItem (const juce::String& name, std::vector<int> rows)
    : valid (true), typeName (name), slots (std::move (rows))
{
}

juce::var UserListDragItem::toVar() const
{
    return makeDragDescription (typeName, slots);
}

void UserListDragItem::fromVar (const juce::var& description)
{
    typeName = {};
    slots.clear();
    valid = readDragDescription (description, typeName, slots);
}
} // namespace ui
