#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui
{
// Keys typed in the same burst as the key that closes a dialog act in the window the dialog gives
// the keyboard focus back to, as they would typed a moment later. The server sends each key to the
// window that has its focus when the key is typed: the dialog keeps it until the program moves it,
// and once the dialog's window is hidden or destroyed the server holds it nowhere until a window
// is given it (a window manager does so a moment later, if there is one), dropping the keys typed
// meanwhile. So, as a window that has the server's focus leaves its modal state (before it is
// hidden or destroyed), the focus goes back at once, in the server and in the program, to the
// window that had it last before, else to the first one shown: the keys typed until the server has
// moved it still come to the dialog, and the framework hands them to the component that has the
// program's focus. A key that comes to a window gone (the framework puts those back) goes to the
// window that has the program's focus, else to the one the focus goes back to. Nothing is moved
// for a window that leaves its modal state while another program has the focus.
class FocusHandBack : private juce::FocusChangeListener
{
public:
    // Takes the keys of every window from now on: once, on the message thread, with the display
    // open. Without a display it does nothing.
    static void install();
    static void uninstall();

    // Told by the application's modal-state hook (ModalDialogState) that a window has left its
    // modal state; nothing happens unless it is installed.
    static void windowLeftModalState (juce::Component& window);

    ~FocusHandBack() override;

    // The peer that a key which came to 'addressed' (null: a window gone) goes to.
    juce::ComponentPeer* peerForKey (juce::ComponentPeer* addressed);

private:
    FocusHandBack();

    void globalFocusChanged (juce::Component* focused) override;
    void noteFocus (juce::Component* focused);
    void leftModalState (juce::Component& window);
    // The window the focus goes back to from 'leaving' (null: a window gone); null when none is shown.
    juce::Component* windowToHandBackTo (const juce::Component* leaving) const;

    // Windows that had the program's focus, the latest last: told after the focus moves, once the
    // program is idle (a window focused and left at once may be missed), and noted at each key.
    std::vector<juce::Component::SafePointer<juce::Component>> focusedWindows;

    JUCE_DECLARE_NON_COPYABLE (FocusHandBack)
};
} // namespace ui
