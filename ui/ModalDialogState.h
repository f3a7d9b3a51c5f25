#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <functional>
#include <vector>

namespace ui
{

class ModalDialogStateObserver
{
public:
    virtual ~ModalDialogStateObserver() = default;
    virtual void modalDialogStateChanged() = 0;
};

// Tells the whole application that a modal dialog or file chooser is open, so commands,
// file drops and the command line can refuse to start meanwhile.
class ModalDialogState : public Singleton<ModalDialogState>,
                         public ListenerHolder<ModalDialogStateObserver>,
                         public juce::AsyncUpdater,
                         public juce::DeletedAtShutdown
{
public:
    ModalDialogState();
    ~ModalDialogState() override;

    // Changed only through the modal bracket below (or setModalDialogOpen); read it freely.
    bool modalDialogOpen = false;

    bool isModalDialogOpen() const noexcept { return modalDialogOpen; }

    // Stores the flag and notifies the observers asynchronously (also when it did not change).
    void setModalDialogOpen (bool isOpen);

    // The modal bracket: only the outermost dialog clears the flag.
    void enterModal (bool& wasAlreadyOpen);
    void leaveModal (bool wasAlreadyOpen);

    // Whether the open dialog has gone already, though the code that showed it has not returned
    // yet: the framework's modal loop goes on a moment after its dialog has left the modal state,
    // handling the events that come meanwhile (a key typed into the window the dialog gave the
    // focus back to). A window of the bracket has left the modal state, and none is modal now.
    bool isClosing() const;

    // Runs the action once the flag is cleared, after the observers are told: for what was asked
    // for while the dialog was closing, which the code that showed it must not see.
    void runWhenClosed (std::function<void()> action);

    void handleAsyncUpdate() override;

private:
    static void modalComponentEnded (juce::Component&, bool isWindow);

    // Whether a window has left the modal state since the flag was set.
    bool dialogEnded = false;
    std::vector<std::function<void()>> whenClosed;

    JUCE_DECLARE_NON_COPYABLE (ModalDialogState)
};

} // namespace ui
