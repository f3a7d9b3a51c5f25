/*
 * Wraps the row numbers of a program-list drag into the framework's var description and reads them
 * back, clearing old content before each read.
 */
#include "ui/widgets/ProgramListDragItem.h"

#include "ui/widgets/DragDescription.h"

namespace ui
{
ProgramListDragItem::ProgramListDragItem (const juce::String& name, std::vector<int> rows)
    : valid (true), typeName (name), programs (std::move (rows))
{
}

juce::var ProgramListDragItem::toVar() const
{
    return makeDragDescription (typeName, programs);
}

void ProgramListDragItem::fromVar (const juce::var& description)
{
    valid = false;
    typeName = {};
    programs.clear();
    valid = readDragDescription (description, typeName, programs);
}
} // namespace ui
