#include "ui/programlist/ProgramListItemComponentWrapper.h"

namespace
{
// A child of a deleted cell on which a mouse button is still held: it lives on, detached, and
// goes once the button is released (after that release has reached everyone listening to it).
class HeldUntilMouseUp : private juce::MouseListener
{
public:
    static void keepIfHeld (std::unique_ptr<juce::Component> child)
    {
        for (auto& source : juce::Desktop::getInstance().getMouseSources())
        {
            auto* under = source.getComponentUnderMouse();
            if (source.isDragging() && under != nullptr && (under == child.get() || child->isParentOf (under)))
            {
                new HeldUntilMouseUp (std::move (child), *under);
                return;
            }
        }
    }

private:
    HeldUntilMouseUp (std::unique_ptr<juce::Component> child, juce::Component& pressed)
        : component (std::move (child)), pressedComponent (&pressed)
    {
        pressed.addMouseListener (this, false);
    }

    ~HeldUntilMouseUp() override
    {
        if (pressedComponent != nullptr)
            pressedComponent->removeMouseListener (this);
    }

    void mouseUp (const juce::MouseEvent&) override
    {
        juce::MessageManager::callAsync ([this] { delete this; });
    }

    std::unique_ptr<juce::Component> component;
    juce::Component::SafePointer<juce::Component> pressedComponent;
};
} // namespace

ProgramListItemComponentWrapper::ProgramListItemComponentWrapper()
    : ownedLabel (std::make_unique<ProgramListItemLabel>()),
      ownedComboBox (std::make_unique<ProgramListItemComboBox>()),
      nameLabel (*ownedLabel),
      tuningComboBox (*ownedComboBox)
{
    nameLabel.setItemMouseListener (this);
    tuningComboBox.setItemMouseListener (this);
}

ProgramListItemComponentWrapper::~ProgramListItemComponentWrapper()
{
    removeAllChildren();

    // A drag started on this cell goes on after the cell: its child hears no one any more.
    nameLabel.removeItemMouseListener (this);
    tuningComboBox.removeItemMouseListener (this);
    HeldUntilMouseUp::keepIfHeld (std::move (ownedLabel));
    HeldUntilMouseUp::keepIfHeld (std::move (ownedComboBox));
}

void ProgramListItemComponentWrapper::itemMouseDown (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDown (this, event);
}

void ProgramListItemComponentWrapper::itemMouseUp (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseUp (this, event);
}

void ProgramListItemComponentWrapper::itemMouseDrag (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDrag (this, event);
}

void ProgramListItemComponentWrapper::showMode (int newMode)
{
    mode = newMode;
    auto& shown = mode == tuningMode ? static_cast<juce::Component&> (tuningComboBox) : nameLabel;

    if (getNumChildComponents() == 1 && getChildComponent (0) == &shown)
        return;

    removeAllChildren();
    addAndMakeVisible (shown);
}
