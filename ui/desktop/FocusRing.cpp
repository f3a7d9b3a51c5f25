#include "ui/desktop/FocusRing.h"

#include "ui/DefaultLookAndFeel.h"

namespace ui
{
namespace
{
bool isControl (juce::Component& component)
{
    return dynamic_cast<juce::Button*> (&component) != nullptr
        || dynamic_cast<juce::ComboBox*> (&component) != nullptr
        || dynamic_cast<juce::Slider*> (&component) != nullptr
        || dynamic_cast<juce::ListBox*> (&component) != nullptr
        || dynamic_cast<juce::TreeView*> (&component) != nullptr
        || dynamic_cast<juce::TextEditor*> (&component) != nullptr;
}

// The control that shows the ring while the component has the focus: the component or the nearest
// of its parents that is a control, below its window.
juce::Component* controlShowing (juce::Component* focused)
{
    for (auto* component = focused; component != nullptr && ! component->isOnDesktop(); component = component->getParentComponent())
        if (isControl (*component))
            return component;
    return nullptr;
}
} // namespace

FocusRing::FocusRing()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    auto* control = controlShowing (focused);
    if (control == ringed.getComponent() && (ring != nullptr) == (control != nullptr))
        return;

    ring.reset();
    ringed = control;
    if (control == nullptr)
        return;

    // A new ring for each control: the framework's outline stays a child of the parent it was
    // made in.
    ring = x40893_ui::DefaultLookAndFeel::createFocusRing();
    ring->setOwner (control);
}
} // namespace ui
