/*
 * Builds and checks drag descriptions, each a var array holding a type name and then a list of
 * integers. Both the check and the reader accept arrays with extra trailing elements beyond the
 * first two.
 */
#include "ui/widgets/DragDescription.h"

namespace ui
{
namespace
{
bool hasListShape (const juce::var& description)
{
    const auto* elements = description.getArray();
    return elements != nullptr && elements->size() >= 2
        && elements->getReference (0).isString() && elements->getReference (1).isArray();
}
} // namespace

bool isDragDescriptionOfType (const juce::String& typeName, const juce::var& description)
{
    return hasListShape (description) && description[0].toString() == typeName;
}

juce::var makeDragDescription (const juce::String& typeName, const std::vector<int>& values)
{
    juce::Array<juce::var> list;
    list.ensureStorageAllocated ((int) values.size());
    for (auto value : values)
        list.add (value);

    juce::Array<juce::var> description;
    description.add (typeName);
    description.add (juce::var (list));
    return description;
}

bool readDragDescription (const juce::var& description, juce::String& typeName, std::vector<int>& values)
{
    if (! hasListShape (description))
        return false;

    // values is cleared only after the shape has passed, so a refused description leaves the
    // caller's vector untouched.
    typeName = description[0].toString();
    values.clear();

    // Each element goes through var's int conversion, so a non-numeric element does not make the
    // read fail.
    for (const auto& value : *description[1].getArray())
        values.push_back ((int) value);

    return true;
}
} // namespace ui
