#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{

// Drives a modal loop from inside: every few milliseconds, while the loop runs, it calls the
// step with the component that is modal now; the step returns true once it has done its job.
// A loop that is still open long after that is ended with guardResult, so a broken dialog
// fails its test instead of hanging it.
class ModalLoopDriver : private juce::Timer
{
public:
    static constexpr int guardResult = -99;

    using Step = std::function<bool (juce::Component& modal)>;

    explicit ModalLoopDriver (Step stepToRun, int guardMilliseconds = 20000)
        : step (std::move (stepToRun)), guardMs (guardMilliseconds)
    {
        startTimer (5);
    }

    ~ModalLoopDriver() override { stopTimer(); }

    bool stepDone() const noexcept { return done; }
    bool guardFired() const noexcept { return guarded; }

private:
    void timerCallback() override
    {
        elapsed += getTimerInterval();

        auto* modal = juce::Component::getCurrentlyModalComponent();

        if (modal != nullptr && ! done)
            done = step (*modal);

        if (modal != nullptr && elapsed > guardMs)
        {
            guarded = true;
            modal->exitModalState (guardResult);
        }
    }

    Step step;
    int guardMs;
    int elapsed = 0;
    bool done = false, guarded = false;
};

// The first descendant of the given name (children are searched before grandchildren).
inline juce::Component* findDescendant (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    for (auto* child : parent.getChildren())
        if (auto* found = findDescendant (*child, name))
            return found;

    return nullptr;
}

template <typename Type>
Type* findDescendantAs (juce::Component& parent, const juce::String& name)
{
    return dynamic_cast<Type*> (findDescendant (parent, name));
}

} // namespace qztest
