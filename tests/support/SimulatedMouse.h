#pragma once

// A component in a window of its own, and a mouse that drives it through the window's peer,
// the way the window system's pointer events reach the framework: presses, drags and releases
// go through the framework's mouse source, so drags started from them are real drags.
//
// The window is placed where the display's own pointer is not, so that no pointer event of
// the (shared) display reaches it while a test drives it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{
class DesktopPlacement
{
public:
    // Puts the component on the desktop at the left edge of the screen, above or below the
    // display's pointer.
    explicit DesktopPlacement (juce::Component& componentToShow) : component (componentToShow)
    {
        const auto pointer = juce::Desktop::getMousePosition();
        const int height = component.getHeight();
        const int y = pointer.y >= height + 10 ? 0 : pointer.y + 10;
        component.setTopLeftPosition (0, y);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
    }

    ~DesktopPlacement()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

    bool containsDisplayPointer() const { return component.getScreenBounds().contains (juce::Desktop::getMousePosition()); }

private:
    juce::Component& component;
};

class SimulatedMouse
{
public:
    // A pen is a pointer of its own beside the mouse, so a test can hold two presses at once.
    explicit SimulatedMouse (juce::Component& topLevelComponent,
                             juce::MouseInputSource::InputSourceType sourceType = juce::MouseInputSource::InputSourceType::mouse)
        : topLevel (topLevelComponent), type (sourceType)
    {
    }

    ~SimulatedMouse()
    {
        if (buttons.isAnyMouseButtonDown())
            release();
    }

    // Positions are in the coordinates of the given component.
    void moveTo (juce::Component& c, juce::Point<int> p) { send (c, p, buttons); }

    void press (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods = {})
    {
        send (c, p, buttons);
        keys = mods;
        buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        send (c, p, buttons);
    }

    // Moves with the button held, in small steps, as a hand does.
    void dragTo (juce::Component& c, juce::Point<int> p, int steps = 8)
    {
        const auto from = last;
        const auto to = topLevel.getLocalPoint (&c, p);
        for (int i = 1; i <= steps; ++i)
            sendTopLevel (from + (to - from) * i / steps, buttons);
    }

    // The window went while the button was held (the application quit): its release reaches
    // no one. Only the keys are let go.
    void loseRelease()
    {
        buttons = {};
        keys = {};
        juce::ModifierKeys::currentModifiers = {};
    }

    // Releases the button (with the keys given at the press still held), then lets go of them.
    void release()
    {
        buttons = {};
        sendTopLevel (last, buttons);
        keys = {};
        juce::ModifierKeys::currentModifiers = {};
    }

private:
    void send (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods)
    {
        sendTopLevel (topLevel.getLocalPoint (&c, p), mods);
    }

    void sendTopLevel (juce::Point<int> p, juce::ModifierKeys mods)
    {
        last = p;
        const auto all = mods.withFlags (keys.getRawFlags());
        juce::ModifierKeys::currentModifiers = all;

        if (auto* peer = topLevel.getPeer())
            peer->handleMouseEvent (type, p.toFloat(), all,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis() + ++ticks);
    }

    juce::Component& topLevel;
    const juce::MouseInputSource::InputSourceType type;
    juce::ModifierKeys buttons, keys;
    juce::Point<int> last;
    juce::int64 ticks = 0;
};
} // namespace qztest
