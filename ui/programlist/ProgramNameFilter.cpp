#include "ui/programlist/ProgramNameFilter.h"

#include "data/ProgramData.h"

namespace x40893_ui
{
juce::String makeStorableProgramName (const juce::String& typedName)
{
    // Cut first, so the test below judges the characters that are stored: a name whose first
    // twelve characters are all replaced would otherwise store a blank name.
    const auto kept = typedName.substring (0, x40893_data::ProgramData::nameLength);
    const juce::String allowed (programNameCharacters);

    juce::String name;
    bool anyKept = false;

    for (auto it = kept.getCharPointer(); ! it.isEmpty(); ++it)
    {
        const auto c = *it;
        const bool shown = c < 0x80 && allowed.containsChar (c);
        anyKept = anyKept || shown;
        name += shown ? juce::String::charToString (c) : juce::String (" ");
    }

    return anyKept ? name : juce::String();
}
} // namespace x40893_ui
