// The start-up's automatic receive, with "AutoReceive" on, where something goes wrong: one fault
// shows one message. A library receive that found no instrument to talk to is not followed by the
// user-data receive, which could only end the same way; one that reached the instrument is,
// however it ended, a Cancel included.

#include "app/qzRezudadidApplication.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "midi/port/CQRVMidi.h"
#include "ui/MidiCommunicationDialog.h"

#include "support/ApplicationShellFixture.h"
#include "support/InstrumentOnPorts.h"

#include <optional>

using qztest::SimulatedInstrument;
using Request = SimulatedInstrument::Request;
using x40893_preferences::PreferencesData;
namespace keys = x40893_preferences::keys;

namespace
{
struct StartWith
{
    enum class Ports
    {
        none,           // no MIDI port at all, automatic search
        absent,         // stored port names that no port has
        silent,         // stored ports of a device that never answers
        otherDevice,    // stored ports of a device of another family
        instrument      // the instrument, found by the search
    };

    const char* what;
    Ports ports;
    std::optional<SimulatedInstrument::Fault> programFault;   // on the 3rd program request
    bool cancelLibrary;
    std::vector<const char*> shownKeys;    // the messages of the receives' windows, in order
    bool userDataReceived;
};

const midi::MidiCommunicationDialog* windowContent (juce::Component& modal)
{
    auto* window = dynamic_cast<juce::ResizableWindow*> (&modal);
    return window != nullptr ? dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent()) : nullptr;
}

class StartupReceiveMessages : public qztest::ApplicationShellFixture
{
protected:
    StartupReceiveMessages() { initialiseInSetUp = false; }

    // One start of the application with its automatic receive; each receive's window is read
    // when it ends and answered, as the user would.
    void start (const StartWith& c)
    {
        using Ports = StartWith::Ports;

        std::optional<qztest::InstrumentOnPorts> instrument;
        if (c.ports == Ports::instrument || c.ports == Ports::otherDevice)
            instrument.emplace (*midiBackend);
        if (c.ports == Ports::otherDevice)
            instrument->sim->injectFault (Request::identity, SimulatedInstrument::Fault::otherFamily);
        if (c.programFault)
            instrument->sim->injectFault (Request::programRequest, *c.programFault, 3);
        // Slow enough for Cancel to come while programs arrive.
        if (c.cancelLibrary)
            instrument->sim->injectFault (Request::programRequest, SimulatedInstrument::Fault::delay, 0, 30);

        auto* preferences = PreferencesData::getInstance();
        preferences->setBool (keys::autoReceive, true);
        preferences->setBool (keys::midiPortAutoScan, c.ports == Ports::none || c.ports == Ports::instrument);
        if (c.ports == Ports::absent)
        {
            preferences->setString (keys::midiInPort, "no such port");
            preferences->setString (keys::midiOutPort, "no such port");
        }
        else if (c.ports == Ports::silent || c.ports == Ports::otherDevice)
        {
            const auto ports = instrument ? instrument->ports : midiBackend->addInstrument ("silent device", nullptr);
            preferences->setString (keys::midiInPort, CQRVMidi::getInputName (ports.sourceIndex));
            preferences->setString (keys::midiOutPort, CQRVMidi::getOutputName (ports.destinationIndex));
        }

        juce::StringArray shown;
        juce::Component::SafePointer<juce::Component> answered;
        bool cancelled = false;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            if (windowContent (modal) == nullptr || answered.getComponent() == &modal)
                return false;

            if (c.cancelLibrary && ! cancelled && instrument->requests (Request::programRequest) >= 3)
            {
                auto* cancel = qztest::findDescendantAs<juce::TextButton> (modal, "CancelButton");
                if (cancel != nullptr && cancel->isVisible())
                {
                    cancelled = true;
                    cancel->triggerClick();
                }
                return false;
            }

            auto* ok = qztest::findDescendantAs<juce::TextButton> (modal, "Button");
            auto* status = qztest::findDescendantAs<juce::Label> (modal, "StatusMessage");
            if (ok == nullptr || status == nullptr || ! ok->isVisible())
                return false;
            shown.add (status->getText());
            answered = &modal;
            ok->triggerClick();
            return false;
        }, 60000);

        qzRezudadidApplication app;
        app.initialise ({});
        EXPECT_TRUE (pumpUntil ([&] { return app.getStartupProcess().isDone() && ! midiDeviceScanning
                                             && ! ui::ModalDialogState::getInstance()->isModalDialogOpen(); }, 60000));
        EXPECT_FALSE (driver.guardFired());

        juce::StringArray expected;
        for (const auto* key : c.shownKeys)
            expected.add (text (key));
        EXPECT_EQ (shown.joinIntoString (" | ").toStdString(), expected.joinIntoString (" | ").toStdString());

        if (instrument)
            EXPECT_EQ (instrument->requests (Request::unitStatus), c.userDataReceived ? 48 : 0);

        // The shell as the next process finds it, with MIDI ports of its own.
        app.shutdown();
        TearDown();
        midiBackend = std::make_shared<platform::MidiVirtualBackend>();
        SetUp();
    }
};
} // namespace

TEST_F (StartupReceiveMessages, OneFaultShowsOneMessage)
{
    using Ports = StartWith::Ports;
    using Fault = SimulatedInstrument::Fault;
    const StartWith cases[] = {
        { "no instrument found",    Ports::none,        {},         false, { "ConnectionErrorNotFoundparvolineqz" },        false },
        { "stored ports absent",    Ports::absent,      {},         false, { "ConnectionErrorFailedToOpenPort" },           false },
        { "nothing answers",        Ports::silent,      {},         false, { "MidiCommunicationErrorTimeout" },             false },
        { "another device answers", Ports::otherDevice, {},         false, { "MidiCommunicationErrorTargetDevice" },        false },
        // The instrument was reached: the user data still comes.
        { "a program refused",      Ports::instrument,  Fault::nak, false, { "MidiCommunicationErrorReceiveNakOnReceive" }, true },
        { "the library cancelled",  Ports::instrument,  {},         true,  { "MidiCommunicationCanceled" },                 true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (c);
    }
}
