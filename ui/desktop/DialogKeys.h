#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui
{
// The keys of a dialog, as the desktop's dialogs answer them: Return presses the default button
// wherever the focus lies in the window, Escape the cancelling one (without one it closes the
// window as its close button would; a window that refuses that stays), space the button that has
// the keyboard focus, Tab moves the focus among the controls. A window with neither button (a
// picture to look at) closes with Return and space as with Escape. The window passes the keyboard
// focus on to the default button instead of keeping it, so that space and Tab have a button to
// start from.
// The focus goes only where a key acts: a read-only text takes none (where it is, FocusRing shows).
// The content owns one, declared after its buttons. It listens on the window that holds the
// content, where the keys typed into a window that the modal one blocks arrive too, and on each
// button of the content, so that a focused button does not take Return for itself; the content's
// text fields hand Return and Escape on.
class DialogKeys : public juce::KeyListener,
                   private juce::ComponentListener
{
public:
    DialogKeys (juce::Component& content, juce::Button* defaultButton, juce::Button* cancelButton);
    ~DialogKeys() override;

    // For a content whose buttons change while it is shown; either may be null.
    void setButtons (juce::Button* defaultButton, juce::Button* cancelButton);

    // Gives the default button the keyboard focus, once the window is on the screen.
    void focusDefaultButton();

    juce::Button* getDefaultButton() const noexcept { return defaultButton.getComponent(); }
    juce::Button* getCancelButton() const noexcept  { return cancelButton.getComponent(); }

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // Clicks the button at once, as a mouse click does, not once the events read with the key have
    // been handled: keys typed after one that closes a dialog then come after its close.
    static void click (juce::Button& button);

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void attach();
    void detach();
    void serveControlsIn (juce::Component& parent);
    void closeWindow();

    juce::Component& content;
    juce::Component::SafePointer<juce::Button> defaultButton, cancelButton;
    juce::Component::SafePointer<juce::Component> window;
    bool windowWantedFocus = false;
    std::vector<juce::Component::SafePointer<juce::Component>> buttons;

    JUCE_DECLARE_NON_COPYABLE (DialogKeys)
};
} // namespace ui
