#include "ui/MidiCommunicationDialog.h"

#include <cstdio>
#include "base/CQRVResource.h"
#include "ui/DialogWithNoCloseButton.h"
#include "midi/device/MidiDeviceManager.h"
#include "ui/FontLibrary.h"

namespace midi
{

namespace
{
    juce::String text (const char* key)
    {
        return CQRVResource::getLocalizedString (key);
    }

    MidiDeviceManager& deviceManager()
    {
        return *Singleton<MidiDeviceManager>::getInstance();
    }
}

MidiCommunicationDialog::MidiCommunicationDialog (MidiCommunicationProcess* processToShow)
    : process (processToShow)
{
    auto* fonts = Singleton<ui::FontLibrary>::getInstance();

    statusLabel.setText ({}, juce::dontSendNotification);
    statusLabel.setFont (fonts->getFont ("MidiCommunicationDialogStatus"));
    statusLabel.setJustificationType (juce::Justification::centredTop);
    statusLabel.setEditable (false, false, false);
    addAndMakeVisible (statusLabel);

    detailEditor.setFont (fonts->getFont ("MidiCommunicationDialogDetail"));
    detailEditor.setReadOnly (true);
    detailEditor.setCaretVisible (false);
    detailEditor.setMultiLine (true, true);
    detailEditor.setPopupMenuEnabled (false);
    addChildComponent (detailEditor);

    cancelButton.setButtonText (text ("CommonCancel"));
    cancelButton.addListener (this);
    cancelButton.setEnabled (true);
    addChildComponent (cancelButton);
    cancelButton.setVisible (process != nullptr && process->isCancellable());

    // Shares its place with Cancel; relabelled "OK" whenever it is shown.
    okButton.setButtonText (text ("CommonCancel"));
    okButton.addListener (this);
    okButton.setEnabled (false);
    addChildComponent (okButton);

    progressBar.setRange (0.0, 100.0, 1.0);
    progressBar.setTextBoxIsEditable (false);
    progressBar.setSliderStyle (juce::Slider::LinearBar);
    progressBar.setTextValueSuffix ("%");
    addAndMakeVisible (progressBar);

    for (auto* child : getChildren())
        child->setLookAndFeel (&lookAndFeel);

    setName ("MidiCommunicationDialog");
    setSize (dialogWidth, compactHeight);
}

MidiCommunicationDialog::~MidiCommunicationDialog()
{
    if (process != nullptr)
        process->removeListener (this);

    if (searchWait.registered && Singleton<MidiDeviceManager>::hasInstance())
        deviceManager().removeListener (&searchWait);

    cancelPendingUpdate();

    if (thread != nullptr)
    {
        thread->removeListener (this);

        if (thread->isThreadRunning())
        {
            // Given up, not just cancelled: no wait for a reply goes on (not even for a unit
            // command's), nothing more is sent, so the run ends after the message being written.
            thread->abandon();

            if (! thread->waitForThreadToExit (stopTimeoutMs))
            {
                std::printf ("cannot stop MIDI communication thread.\n");
                std::fflush (stdout);

                // The window does not wait any longer for a run whose process is shared: the
                // thread keeps it alive until the run ends.
                if (thread->keepsItsProcess())
                    MidiCommunicationThread::keepUntilRunEnds (std::move (thread));
            }
        }

        // Reclaims the ended thread. One whose process the caller alone owns is still waited
        // for: the caller deletes that process next.
        thread.reset();
    }

    releaseCommunicationLock();

    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void MidiCommunicationDialog::setCommunicationThread (std::unique_ptr<MidiCommunicationThread> newThread)
{
    jassert (thread == nullptr && ! started);

    thread = std::move (newThread);

    if (thread != nullptr)
        thread->addListener (this);

    if (process != nullptr)
        process->addListener (this);
}

int MidiCommunicationDialog::runModally (MidiCommunicationProcess& processToRun)
{
    // Once the application has been asked to quit, no transfer starts.
    if (quitAsked())
        return 1;

    x40893_ui::DefaultLookAndFeel windowLookAndFeel;
    int result = 1;

    {
        DialogWithNoCloseButton window (processToRun.getTitle(), juce::Colour (0xff333333));
        window.setLookAndFeel (&windowLookAndFeel);

        auto dialog = std::make_unique<MidiCommunicationDialog> (&processToRun);
        dialog->setCommunicationThread (std::make_unique<MidiCommunicationThread> (&processToRun));

        // Taking the content makes the dialog visible, which opens the ports and starts the thread.
        window.setContentNonOwned (dialog.get(), true);
        window.setResizable (false, false);
        window.centreWithSize (window.getWidth(), window.getHeight());
        window.setVisible (true);

        window.runModalLoop();

        // The loop's own result is no verdict: a quit asked while it runs ends it with 0. Only
        // a run that ended and succeeded counts; one still going is given up as the dialog goes.
        result = dialog->hasSucceeded() ? 0 : 1;

        window.clearContentComponent();
        dialog.reset();
        window.setLookAndFeel (nullptr);
    }

    return result;
}

bool MidiCommunicationDialog::quitAsked()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->hasStopMessageBeenSent();
}

void MidiCommunicationDialog::visibilityChanged()
{
    if (! isVisible() || started || thread == nullptr)
        return;

    started = true;

    // Held on the message thread until the communication ends.
    deviceManager().getCommunicationLock().enter();
    holdsCommunicationLock = true;

    openPortsAndStart (true);
}

void MidiCommunicationDialog::openPortsAndStart (bool mayWaitForSearch)
{
    auto& manager = deviceManager();

    if (manager.openPorts())
    {
        thread->startThread();

        // Cancel pressed while a search ran: the run ends at once, as cancelled.
        if (cancelButton.isVisible() && ! cancelButton.isEnabled())
            thread->signalThreadShouldExit();
    }
    else if (mayWaitForSearch && manager.isAutoScan() && midiDeviceScanning)
    {
        // Stays registered until the dialog goes: leaving during the manager's pass would
        // make it skip the listener after this one.
        if (! searchWait.registered)
            manager.addListener (&searchWait);
        searchWait.registered = true;
        searchWait.waiting = true;
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void MidiCommunicationDialog::SearchWait::midiDeviceScanFinished()
{
    if (! waiting)
        return;

    waiting = false;
    dialog.openPortsAndStart (false);
}

bool MidiCommunicationDialog::hasDetailText() const
{
    return detailEditor.getText().isNotEmpty();
}

void MidiCommunicationDialog::resized()
{
    const int y = hasDetailText() ? 114 : 64;

    statusLabel.setBounds (20, 24, 420, 40);

    if (hasDetailText())
        detailEditor.setBounds (20, 52, 420, 45);

    progressBar.setBounds (20, y, 420, 24);
    okButton.setBounds (352, y + 40, 88, 24);
    cancelButton.setBounds (352, y + 40, 88, 24);
}

void MidiCommunicationDialog::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        cancelButton.setEnabled (false);

        if (thread != nullptr)
            thread->signalThreadShouldExit();
    }
    else if (button == &okButton)
    {
        closeDialog();
    }
}

void MidiCommunicationDialog::communicationProcessChanged()
{
    if (process == nullptr)
        return;

    progressBar.setValue (process->getProgress() * 100.0, juce::dontSendNotification);
    statusLabel.setText (process->getStatusMessage(), juce::dontSendNotification);

    const auto detail = process->getDetailMessage();
    detailEditor.setText (detail, false);
    detailEditor.setVisible (detail.isNotEmpty());

    const int wantedHeight = detail.isNotEmpty() ? detailHeight : compactHeight;

    if (getHeight() != wantedHeight)
        setSize (dialogWidth, wantedHeight);
    else
        resized();
}

void MidiCommunicationDialog::communicationThreadFinished()
{
    releaseCommunicationLock();

    succeeded = process != nullptr && thread != nullptr && process->isSucceeded (thread->getResult());

    if (succeeded)
    {
        closeDialog();
        return;
    }

    // The process's last texts may still wait in a collapsed update: show them now.
    communicationProcessChanged();
    showOkButton();
}

void MidiCommunicationDialog::handleAsyncUpdate()
{
    // The ports could not be opened: the process never runs.
    auto& manager = deviceManager();
    const bool notFound = manager.isAutoScan() && ! manager.wasDeviceFound();

    statusLabel.setText (text (notFound ? "ConnectionErrorNotFoundparvolineqz" : "ConnectionErrorFailedToOpenPort"),
                         juce::dontSendNotification);
    detailEditor.setText ({}, false);
    detailEditor.setVisible (false);
    showOkButton();

    if (getHeight() != compactHeight)
        setSize (dialogWidth, compactHeight);
    else
        resized();

    releaseCommunicationLock();
}

void MidiCommunicationDialog::showOkButton()
{
    // OK alone: it is what Return and Escape press, and it takes the focus from Cancel.
    keys.setButtons (&okButton, &okButton);
    okButton.setButtonText (text ("CommonOK"));
    okButton.setVisible (true);
    okButton.setEnabled (true);
    cancelButton.setVisible (false);
    keys.focusDefaultButton();
}

void MidiCommunicationDialog::closeDialog()
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->exitModalState (succeeded ? 0 : 1);
}

void MidiCommunicationDialog::releaseCommunicationLock()
{
    if (! holdsCommunicationLock)
        return;

    holdsCommunicationLock = false;

    if (Singleton<MidiDeviceManager>::hasInstance())
        deviceManager().getCommunicationLock().exit();
}

} // namespace midi
