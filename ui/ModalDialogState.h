#pragma once

#include <juce_events/juce_events.h>
#include "base/ListenerHolder.h"
#include "base/Singleton.h"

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
    ModalDialogState() = default;
    ~ModalDialogState() override;

    // Changed only through the modal bracket below (or setModalDialogOpen); read it freely.
    bool modalDialogOpen = false;

    bool isModalDialogOpen() const noexcept { return modalDialogOpen; }

    // Stores the flag and notifies the observers asynchronously (also when it did not change).
    void setModalDialogOpen (bool isOpen);

    // The modal bracket: only the outermost dialog clears the flag.
    void enterModal (bool& wasAlreadyOpen);
    void leaveModal (bool wasAlreadyOpen);

    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ModalDialogState)
};

} // namespace ui
