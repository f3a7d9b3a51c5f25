#include "ui/desktop/DialogKeys.h"

namespace juce
{
// Clicks the button at once, as a mouse click does (see cmake/FrameworkPatches.cmake).
extern void juce_clickButtonNow (Button&);
} // namespace juce

namespace ui
{
namespace
{
bool canPress (juce::Button* button)
{
    return button != nullptr && button->isShowing() && button->isEnabled();
}

bool isPlain (const juce::KeyPress& key, int keyCode)
{
    return key.getKeyCode() == keyCode && ! key.getModifiers().withoutMouseButtons().isAnyModifierKeyDown();
}
} // namespace

DialogKeys::DialogKeys (juce::Component& contentToServe, juce::Button* defaultToPress, juce::Button* cancelToPress)
    : content (contentToServe)
{
    setButtons (defaultToPress, cancelToPress);
    content.addComponentListener (this);
    attach();
}

DialogKeys::~DialogKeys()
{
    detach();
    content.removeComponentListener (this);
    if (defaultButton != nullptr)
        defaultButton->setExplicitFocusOrder (0);
}

void DialogKeys::setButtons (juce::Button* defaultToPress, juce::Button* cancelToPress)
{
    if (defaultButton != nullptr)
        defaultButton->setExplicitFocusOrder (0);

    defaultButton = defaultToPress;
    cancelButton = cancelToPress;

    // First in the focus order: the window hands the focus to it.
    if (defaultButton != nullptr)
        defaultButton->setExplicitFocusOrder (1);
}

void DialogKeys::click (juce::Button& button)
{
    juce::juce_clickButtonNow (button);
}

void DialogKeys::focusDefaultButton()
{
    if (canPress (defaultButton))
        defaultButton->grabKeyboardFocus();
}

bool DialogKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool noButtons = defaultButton == nullptr && cancelButton == nullptr;

    if (isPlain (key, juce::KeyPress::returnKey))
    {
        // Taken also when there is no default button to press, so that a focused Cancel is not
        // pressed by Return.
        if (canPress (defaultButton))
            click (*defaultButton);
        else if (noButtons)
            closeWindow();
        return true;
    }

    if (isPlain (key, juce::KeyPress::escapeKey))
    {
        if (canPress (cancelButton))
            click (*cancelButton);
        else
            closeWindow();
        return true;
    }

    if (isPlain (key, juce::KeyPress::spaceKey))
    {
        if (noButtons)
        {
            closeWindow();
            return true;
        }

        auto* focused = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent());
        if (focused != nullptr && content.isParentOf (focused) && canPress (focused))
        {
            click (*focused);
            return true;
        }
    }

    return false;
}

void DialogKeys::closeWindow()
{
    if (auto* documentWindow = dynamic_cast<juce::DocumentWindow*> (window.getComponent()))
        documentWindow->closeButtonPressed();
}

void DialogKeys::componentParentHierarchyChanged (juce::Component&)
{
    detach();
    attach();
}

void DialogKeys::attach()
{
    auto* top = content.getTopLevelComponent();
    if (top == &content)
        return;

    window = top;
    top->addKeyListener (this);
    windowWantedFocus = top->getWantsKeyboardFocus();
    top->setWantsKeyboardFocus (false);

    serveControlsIn (content);
}

void DialogKeys::serveControlsIn (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
        {
            field->setEscapeAndReturnKeysConsumed (false);
            // No key acts on a text that cannot be edited: Tab passes it by, and space or Return
            // typed after a Tab reach a button. A field that can be edited takes it.
            if (field->isReadOnly())
                field->setWantsKeyboardFocus (false);
        }

        if (dynamic_cast<juce::Button*> (child) != nullptr)
        {
            child->addKeyListener (this);
            buttons.emplace_back (child);
        }

        serveControlsIn (*child);
    }
}

void DialogKeys::detach()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeKeyListener (this);
    buttons.clear();

    if (window != nullptr)
    {
        window->removeKeyListener (this);
        window->setWantsKeyboardFocus (windowWantedFocus);
    }
    window = nullptr;
}
} // namespace ui
