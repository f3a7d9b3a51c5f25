#pragma once

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/communication/MidiCommunicationThread.h"
#include "midi/device/MidiDeviceManagerListener.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"
#include "ui/ProgressBarComponent.h"

namespace midi
{

// The content of the modal progress window of one transfer: status line, detail text,
// progress bar and Cancel; at the end it closes itself on success, or shows the error and OK.
// While it runs Escape and space (on the focused Cancel) press Cancel; at its end OK has the
// keyboard focus and Return, Escape and space press it.
// When it first becomes visible it opens the MIDI ports and starts the communication thread;
// when opening the ports starts a device search (the instrument went away since they were
// opened), it waits for the search and tries once more before it shows the port error.
class MidiCommunicationDialog : public juce::Component,
                                public juce::Button::Listener,
                                public MidiCommunicationProcessObserver,
                                public MidiCommunicationThreadListener,
                                public juce::AsyncUpdater
{
public:
    static constexpr int dialogWidth = 460;
    static constexpr int compactHeight = 150;
    static constexpr int detailHeight = 193;

    // How long the dialog's destruction waits for a run it has given up on.
    static constexpr int stopTimeoutMs = 2000;

    explicit MidiCommunicationDialog (MidiCommunicationProcess* processToShow);
    ~MidiCommunicationDialog() override;

    // Takes ownership of the (not yet started) thread that will run the process, and starts
    // following both.
    void setCommunicationThread (std::unique_ptr<MidiCommunicationThread> newThread);
    MidiCommunicationThread* getCommunicationThread() const noexcept { return thread.get(); }

    bool hasSucceeded() const noexcept { return succeeded; }

    // Runs the process under a modal DialogWithNoCloseButton titled with the process's title,
    // with a look and feel of its own; returns 0 when the process succeeded, else 1 (also when
    // a quit ended the window before the run did, and, without running anything, once a quit
    // has been asked). The caller sets the modal-dialog state around it and keeps ownership of
    // the process.
    static int runModally (MidiCommunicationProcess& process);

    // True once the application has been asked to quit (the framework's message loop is ending).
    static bool quitAsked();

    void visibilityChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void communicationProcessChanged() override;
    void communicationThreadFinished() override;
    void handleAsyncUpdate() override;

private:
    // Waits for the end of a device search that opening the ports started.
    struct SearchWait final : public MidiDeviceManagerListener
    {
        explicit SearchWait (MidiCommunicationDialog& d) : dialog (d) {}
        void midiDeviceScanFinished() override;

        MidiCommunicationDialog& dialog;
        bool registered = false, waiting = false;
    };

    void openPortsAndStart (bool mayWaitForSearch);
    void closeDialog();
    void showOkButton();
    void releaseCommunicationLock();
    bool hasDetailText() const;

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    MidiCommunicationProcess* process;
    std::unique_ptr<MidiCommunicationThread> thread;
    bool succeeded = false;
    bool started = false;
    bool holdsCommunicationLock = false;
    SearchWait searchWait { *this };

    ui::ProgressBarComponent progressBar { "ProgressBar" };
    juce::TextButton okButton { "Button" };
    juce::TextButton cancelButton { "CancelButton" };
    juce::Label statusLabel { "StatusMessage" };
    juce::TextEditor detailEditor { "DetailMessage" };
    ui::DialogKeys keys { *this, nullptr, &cancelButton };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCommunicationDialog)
};

} // namespace midi
