/*
 * Makes Return and Escape in a file chooser's name field act at once. keyPressed takes only
 * unmodified keys that come from a text field inside a FileBrowserComponent. Escape clicks the
 * button that buttonFor finds registered for that key, searching the window's components depth
 * first; Return opens the browser's selected file.
 */
#include "app/fileops/ChooserFileNameKeys.h"

#include "ui/desktop/DialogKeys.h"

namespace x40893_application
{
namespace
{
// The button of the chooser's window that a key stands for (Escape: Cancel).
juce::Button* buttonFor (juce::Component& parent, const juce::KeyPress& key)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isRegisteredForShortcut (key))
            return button;
        if (auto* found = buttonFor (*child, key))
            return found;
    }
    return nullptr;
}
} // namespace

bool ChooserFileNameKeys::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    auto* field = dynamic_cast<juce::TextEditor*> (origin);
    auto* browser = origin != nullptr ? origin->findParentComponentOfClass<juce::FileBrowserComponent>() : nullptr;
    // Returning false hands every other key back to the field's own handling.
    if (field == nullptr || browser == nullptr || key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        auto* cancel = buttonFor (*origin->getTopLevelComponent(), key);
        if (cancel != nullptr)
            ui::DialogKeys::click (*cancel);
        // false when no button is registered for Escape, so the key still reaches the field.
        return cancel != nullptr;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey) && ! field->getText().containsChar (juce::File::getSeparatorChar()))
    {
        // Acts as a double-click on the selected file, which chooses it.
        browser->fileDoubleClicked (browser->getSelectedFile (0));
        return true;
    }
    return false;
}
} // namespace x40893_application
