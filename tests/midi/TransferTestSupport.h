#pragma once

#include "CQRVMidiTestSupport.h"
#include "base/CQRVResource.h"
#include "midi/communication/ExchangeClock.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/communication/MidiCommunicationTask.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/communication/MidiMessageQueue.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"
#include "support/SimulatedInstrument.h"
#include "data/userunits/UserData.h"
#include "ui/ModalLoopDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace qztransfertest
{

using Bytes = std::vector<uint8_t>;

// Real time, except that silence is cut short: a wait that hears nothing for graceMs
// real milliseconds jumps the calling thread's view of the clock to the end of the wait.
// A silent instrument then costs graceMs instead of the full 3 to 30 seconds, while
// replies still arrive through the real ports and threads.
class SilenceSkippingClock : public x40893_midi::ExchangeClock
{
public:
    explicit SilenceSkippingClock (int graceMilliseconds = 250) : graceMs (graceMilliseconds) {}

    // Skips a wait only once `silent` holds (an instrument in another process, which a busy
    // machine may run late, hung up): until then every wait runs on the real clock.
    explicit SilenceSkippingClock (std::function<bool()> silent) : graceMs (0), silentWhen (std::move (silent)) {}

    juce::uint32 getMillisecondCounter() override
    {
        return juce::Time::getMillisecondCounter() + offset();
    }

    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override
    {
        if (silentWhen != nullptr)
        {
            // The caller waits again for what is left, so a short slice keeps the check current.
            if (silentWhen())
            {
                offset() += (juce::uint32) milliseconds;
                skipped.fetch_add (1);
            }
            else
                queue.waitForMessage (juce::jmin (milliseconds, 20));
            return;
        }

        const int real = juce::jmin (milliseconds, graceMs);
        if (! queue.waitForMessage (real) && real < milliseconds)
        {
            offset() += (juce::uint32) (milliseconds - real);
            skipped.fetch_add (1);
        }
    }

    std::atomic<int> skipped { 0 };

private:
    // Each waiting thread has its own view, so one task's skip never shortens another's wait.
    static juce::uint32& offset()
    {
        thread_local juce::uint32 value = 0;
        return value;
    }

    const int graceMs;
    const std::function<bool()> silentWhen;
};

// A step for qztest::ModalLoopDriver: presses OK once the progress window offers it (after a
// failure), so that the test sees the result at once.
// The progress dialog when the modal component is its window; null otherwise.
inline midi::MidiCommunicationDialog* communicationDialogOf (juce::Component& modal)
{
    auto* window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
    return window != nullptr ? dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent()) : nullptr;
}

inline bool pressOkWhenShown (juce::Component& modal)
{
    auto* window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
    auto* dialog = window != nullptr ? window->getContentComponent() : nullptr;
    auto* ok = dialog != nullptr ? qztest::findDescendantAs<juce::TextButton> (*dialog, "Button") : nullptr;
    if (ok == nullptr || ! ok->isVisible())
        return false;
    ok->triggerClick();
    return true;
}

// A transfer cancelled from its progress window, as a step for qztest::ModalLoopDriver: once
// `ready` says so, Cancel is pressed; once the window offers OK at its end, the thread's result and
// the status text are read and OK is pressed. The times come from `clock`, in its own unit.
struct CancelledTransfer
{
    std::function<bool()> ready;
    std::function<double()> clock;
    // Run once the transfer's thread has been told to exit, where given.
    std::function<void()> afterCancel = {};
    double cancelledAt = 0, endedAt = 0;
    int threadResult = -1;
    juce::String status;
    bool cancelled = false;
    bool afterCancelRun = false;

    bool operator() (juce::Component& modal)
    {
        auto* dialog = communicationDialogOf (modal);
        if (dialog == nullptr)
            return false;

        if (! cancelled)
        {
            if (! ready())
                return false;
            qztest::findDescendantAs<juce::TextButton> (*dialog, "CancelButton")->triggerClick();
            cancelledAt = clock();
            cancelled = true;
            return false;
        }

        if (afterCancel && ! afterCancelRun && dialog->getCommunicationThread()->threadShouldExit())
        {
            afterCancelRun = true;
            afterCancel();
        }

        auto* ok = qztest::findDescendantAs<juce::TextButton> (*dialog, "Button");
        if (! ok->isVisible())
            return false;

        endedAt = clock();
        threadResult = dialog->getCommunicationThread()->getResult();
        status = qztest::findDescendantAs<juce::Label> (*dialog, "StatusMessage")->getText();
        ok->triggerClick();
        return true;
    }
};

// What the simulated instrument does with one request.
enum class Fault
{
    none,
    cancel,     // answers, and the test presses Cancel meanwhile
    silent,     // no reply
    nak,        // negative acknowledgement
    shortReply, // a dump cut to its header, an acknowledgement cut below the header
    foreign,    // the reply as another maker's
    unitError,  // unit command error (function 27)
    lostAck,    // carried out, but the acknowledgement never comes
    brokenAck   // carried out, but the acknowledgement comes cut below its header
};

inline const char* faultName (Fault f)
{
    switch (f)
    {
        case Fault::none:       return "none";
        case Fault::cancel:     return "cancel";
        case Fault::silent:     return "silent";
        case Fault::nak:        return "nak";
        case Fault::shortReply: return "short";
        case Fault::foreign:    return "foreign";
        case Fault::unitError:  return "unitError";
        case Fault::lostAck:    return "lostAck";
        case Fault::brokenAck:  return "brokenAck";
    }
    return "?";
}

// Runs a process on a thread of its own, as the progress dialog's thread does, so that
// Cancel (the thread's exit request) reaches it.
class ProcessRunner : public juce::Thread
{
public:
    explicit ProcessRunner (midi::MidiCommunicationProcess& p) : juce::Thread ("MidiCommunicationThread"), process (p) {}
    ~ProcessRunner() override { stopThread (-1); }

    void run() override
    {
        process.setThread (this);
        result = process.run();
        finished = true;
    }

    int runToEnd()
    {
        startThread();
        waitForThreadToExit (-1);
        return result.load();
    }

    midi::MidiCommunicationProcess& process;
    std::atomic<int> result { -1 };
    std::atomic<bool> finished { false };
};

// The simulated instrument behind virtual MIDI ports, opened by the device manager the way
// the progress dialog opens them. Every message the program writes is counted as one
// exchange (0 is the identity inquiry); a fault can be set on one of them.
class InstrumentOnVirtualPorts
{
public:
    InstrumentOnVirtualPorts()
    {
        // The text table exists before any worker thread asks it for a text.
        Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings>"
            "<CommunicationProcessReceiveLibrary Text=\"Receiving library\"/>"
            "<MidiCommunicationCanceled Text=\"Canceled.\"/>"
            "<CommunicationProcessWriteUserDataCanceling Text=\"Canceling.\"/>"
            "<CommunicationProcessWriteUserDataCheck Text=\"Reading back.\"/>"
            "<CommunicationProcessWriteUserDataUnconfirmed Text=\"Unconfirmed.\"/>"
            "<CommunicationProcessWriteUserDataNotAsListed Text=\"Not as listed.\"/>"
            "<CommunicationProcessWriteUserDataReceiveFirst Text=\"Receive first.\"/>"
            "<MidiCommunicationErrorTimeout Text=\"No answer.\"/>"
            "<MidiCommunicationErrorTimeoutDetail Text=\"The instrument did not answer in time.\"/>"
            "<MidiCommunicationErrorTargetDevice Text=\"Another device answered.\"/>"
            "<MidiCommunicationErrorTargetDeviceDetail Text=\"Connect the instrument.\"/>"
            "<MidiCommunicationErrorReceiveNakOnReceive Text=\"Refused.\"/>"
            "<MidiCommunicationErrorReceiveNakOnReceiveDetail Text=\"The instrument refused the request.\"/>"
            "<MidiCommunicationErrorReceiveNakOnWrite Text=\"Refused.\"/>"
            "<MidiCommunicationErrorReceiveNakOnWriteDetail Text=\"The instrument refused the data.\"/>"
            "<MidiCommunicationErrorMessageBroken Text=\"Broken reply.\"/>"
            "<MidiCommunicationErrorMessageBrokenDetail Text=\"A reply was too short.\"/>"
            "<MidiCommunicationErrorReceiveUserCommErr Text=\"Unit error.\"/>"
            "<MidiCommunicationErrorReceiveUserCommErrDetail Text=\"The instrument reported a unit error.\"/>"
            "</Strings>");

        x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

        backend = std::make_shared<platform::MidiVirtualBackend>();
        ports = backend->addInstrument ("parvoline qz", [this] (const Bytes& m) { arrived (m); });
        platform::MidiSystem::setBackend (backend);

        sim.send = [this] (Bytes reply) { reply = applyFault (std::move (reply)); if (! reply.empty()) backend->deliver (ports.sourceIndex, reply); };

        auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setDeviceFamilyCode (0x151);
        manager->setAutoScan (false);
        manager->setPortNames (CQRVMidi::getInputName (ports.sourceIndex), CQRVMidi::getOutputName (ports.destinationIndex));
        portsOpen = manager->openPorts();
    }

    ~InstrumentOnVirtualPorts()
    {
        juce::DeletedAtShutdown::deleteAll();
        x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
        platform::MidiSystem::setBackend (nullptr);
    }

    // The fault for exchange number `exchange` (0 = identity inquiry), in place of any set
    // before; Cancel asks `thread` to exit.
    void setFault (int exchange, Fault f, juce::Thread* thread = nullptr)
    {
        std::lock_guard<std::mutex> g (lock);
        faults.clear();
        faults[exchange] = f;
        cancelExchange = -1;
        cancelThread = thread;
    }

    // One more fault, for another exchange.
    void addFault (int exchange, Fault f)
    {
        std::lock_guard<std::mutex> g (lock);
        faults[exchange] = f;
    }

    // Cancel is pressed as exchange `exchange` arrives, whatever its fault.
    void cancelAt (int exchange, juce::Thread* thread)
    {
        std::lock_guard<std::mutex> g (lock);
        cancelExchange = exchange;
        cancelThread = thread;
    }

    int getNumExchanges() const
    {
        std::lock_guard<std::mutex> g (lock);
        return (int) requests.size();
    }

    // Waits until the instrument has done with every request that has reached it: a run that
    // gives up a request as it arrives (an exit request, a closing window) ends while the
    // output's thread may still be handing it to the instrument, which it changes then. False
    // when that takes 10 s.
    bool waitUntilInstrumentIsDone() const
    {
        std::unique_lock<std::mutex> g (lock);
        return done.wait_for (g, std::chrono::seconds (10), [this] { return handled == requests.size(); });
    }

    std::vector<Bytes> getRequests() const
    {
        std::lock_guard<std::mutex> g (lock);
        return requests;
    }

    // Requests with their function code (byte 6) or 0x7E for the identity inquiry.
    std::vector<int> getFunctions() const
    {
        std::vector<int> result;
        for (auto& r : getRequests())
            result.push_back (r.size() > 6 && r[1] == 0x7D ? r[6] : r.size() > 1 ? r[1] : -1);
        return result;
    }

    // As when its cable is pulled: the instrument's ports go away, and the numbers after them move.
    void unplug()
    {
        backend->removeDestination (ports.destinationIndex);
        backend->removeSource (ports.sourceIndex);
    }

    // Plugged in again: its ports come back after those of the devices there now.
    void plugIn()
    {
        ports = backend->addInstrument ("parvoline qz", [this] (const Bytes& m) { arrived (m); });
    }

    // Called with each request on the MIDI output's thread before the instrument answers
    // it; set before the first request.
    std::function<void (const Bytes&)> beforeAnswer;

    qztest::SimulatedInstrument sim;
    SilenceSkippingClock clock;
    std::shared_ptr<platform::MidiVirtualBackend> backend;
    platform::MidiVirtualBackend::Instrument ports {};
    bool portsOpen = false;

private:
    struct StoredData
    {
        std::vector<std::array<uint8_t, qztest::SimulatedInstrument::programSize>> programs;
        std::array<uint8_t, qztest::SimulatedInstrument::globalSize> globalData;
        std::array<std::array<uint8_t, qztest::SimulatedInstrument::scaleSize>, 6> scales;
        std::array<std::array<uint8_t, qztest::SimulatedInstrument::octaveSize>, 6> octaves;
        std::map<int, std::vector<qztest::SimulatedInstrument::UnitSlot>> units;
        std::array<uint8_t, qztest::SimulatedInstrument::programSize> currentProgram;
        std::array<uint8_t, qztest::SimulatedInstrument::scaleSize> currentScale;
        std::array<uint8_t, qztest::SimulatedInstrument::octaveSize> currentOctave;
    };

    void arrived (const Bytes& m)
    {
        Fault f;
        {
            std::lock_guard<std::mutex> g (lock);
            const int exchange = (int) requests.size();
            const auto found = faults.find (exchange);
            f = currentFault = found != faults.end() ? found->second : Fault::none;
            requests.push_back (m);

            if ((f == Fault::cancel || exchange == cancelExchange) && cancelThread != nullptr)
                cancelThread->signalThreadShouldExit();
        }

        if (beforeAnswer != nullptr)
            beforeAnswer (m);

        // A request that fails changes nothing on the instrument, unless only its reply is lost.
        const bool refused = f != Fault::none && f != Fault::cancel && f != Fault::lostAck && f != Fault::brokenAck;
        StoredData before;
        if (refused)
            before = { sim.programs, sim.globalData, sim.scales, sim.octaves, sim.units,
                       sim.currentProgram, sim.currentScale, sim.currentOctave };

        // The simulator answers on this thread, through sim.send.
        sim.receive (m);

        if (refused)
        {
            sim.programs = std::move (before.programs);
            sim.globalData = before.globalData;
            sim.scales = before.scales;
            sim.octaves = before.octaves;
            sim.units = std::move (before.units);
            sim.currentProgram = before.currentProgram;
            sim.currentScale = before.currentScale;
            sim.currentOctave = before.currentOctave;
        }

        {
            std::lock_guard<std::mutex> g (lock);
            ++handled;
        }
        done.notify_all();
    }

    Bytes applyFault (Bytes reply)
    {
        Fault f;
        {
            std::lock_guard<std::mutex> g (lock);
            f = currentFault;
        }

        switch (f)
        {
            case Fault::none:
            case Fault::cancel:
                return reply;
            case Fault::silent:
            case Fault::lostAck:
                return {};
            case Fault::nak:
                return { 0xF0, 0x7D, (uint8_t) (0x30 | sim.deviceChannel), 0x00, 0x01, 0x51, 0x24, 0x00, 0xF7 };
            case Fault::unitError:
                return { 0xF0, 0x7D, (uint8_t) (0x30 | sim.deviceChannel), 0x00, 0x01, 0x51, 0x27, 0x00, 0xF7 };
            case Fault::brokenAck:
                reply.resize (5);
                reply.push_back (0xF7);
                return reply;
            case Fault::shortReply:
                if (reply.size() > 9)
                    reply.resize (7);   // header and function code: a dump with nothing in it
                else
                    reply.resize (5);   // not even a whole header
                reply.push_back (0xF7);
                return reply;
            case Fault::foreign:
                reply[reply[1] == 0x7E ? 5 : 1] = 0x41;
                return reply;
        }
        return reply;
    }

    mutable std::mutex lock;
    mutable std::condition_variable done;
    std::vector<Bytes> requests;
    size_t handled = 0;   // requests the instrument has done with
    std::map<int, Fault> faults;
    int cancelExchange = -1;
    Fault currentFault = Fault::none;
    juce::Thread* cancelThread = nullptr;
};

// A unit record whose first 32 bytes (the header the instrument reports) tell units apart.
inline Bytes makeUnitRecord (int id)
{
    Bytes r (64);
    r[0] = 0x01;                  // the header's 16-bit target: not 0, so the slot counts as occupied
    r[1] = (uint8_t) id;
    for (size_t i = 2; i < r.size(); ++i)
        r[i] = (uint8_t) (id * 7 + (int) i * 5);
    return r;
}

template <typename Slot>
Slot onDevice (int id, int slotIndex)
{
    Slot slot;
    const auto r = makeUnitRecord (id);
    slot.header = UserUnitHeaderPrefix (r.data(), r.size());
    slot.slotIndex = slotIndex;
    slot.state = UserUnitSlotState::OnDevice;
    return slot;
}

template <typename Slot>
Slot loaded (int id)
{
    const auto r = makeUnitRecord (id);
    return Slot (juce::MemoryBlock (r.data(), r.size()));
}

// The instrument's units after a receive, rearranged by the user in the lists:
//   oscillators: instrument 0..5 hold units 10..15; the list shows 13, 10, -, 11, new 40, 15
//   modulation:  instrument 0..2 hold 20, 21, 22; the list shows them rotated: 21, 22, 20
//   delay:       nothing on the instrument; a new unit 50 at position 5
//   reverb:      unit 70 in instrument slot 7, kept there
// Writing it takes the inquiry, 4 swaps, 2 writes and 38 clears.
struct UserUnitScenario
{
    static constexpr int writeExchanges = 1 + (2 + 12) + (2 + 13) + 8 + 7;

    explicit UserUnitScenario (qztest::SimulatedInstrument& sim)
    {
        using S = qztest::SimulatedInstrument;
        for (int i = 0; i < 6; ++i)
            sim.setUnit (S::osc, i, makeUnitRecord (10 + i));
        for (int i = 0; i < 3; ++i)
            sim.setUnit (S::modFx, i, makeUnitRecord (20 + i));
        sim.setUnit (S::revFx, 7, makeUnitRecord (70));

        using namespace x40893_data;
        model.userOscData[0] = onDevice<UserOscData> (13, 3);
        model.userOscData[1] = onDevice<UserOscData> (10, 0);
        model.userOscData[3] = onDevice<UserOscData> (11, 1);
        model.userOscData[4] = loaded<UserOscData> (40);
        model.userOscData[5] = onDevice<UserOscData> (15, 5);
        model.userModFXData[0] = onDevice<UserModFXData> (21, 1);
        model.userModFXData[1] = onDevice<UserModFXData> (22, 2);
        model.userModFXData[2] = onDevice<UserModFXData> (20, 0);
        model.userDelFXData[5] = loaded<UserDelFXData> (50);
        model.userRevFXData[7] = onDevice<UserRevFXData> (70, 7);
    }

    // What the lists show, module by module: unit id per position, -1 for an empty place.
    static std::map<int, std::vector<int>> expectedUnits()
    {
        return { { 4, { 13, 10, -1, 11, 40, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } },
                 { 1, { 21, 22, 20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } },
                 { 2, { -1, -1, -1, -1, -1, 50, -1, -1 } },
                 { 3, { -1, -1, -1, -1, -1, -1, -1, 70 } } };
    }

    x40893_data::UserData model;
};

// The unit id the instrument holds in a slot, -1 for an empty one, -2 for an unknown record.
inline int unitIdOnInstrument (const qztest::SimulatedInstrument& sim, int module, int slot)
{
    const auto& s = sim.units.at (module).at ((size_t) slot);
    if (! s.occupied)
        return -1;
    return s.record.size() > 1 && s.record == makeUnitRecord (s.record[1]) ? s.record[1] : -2;
}

// The instrument holds the units of a UserUnitScenario where its lists show them.
inline void expectScenarioUnitsOnInstrument (const qztest::SimulatedInstrument& sim)
{
    for (auto& [module, ids] : UserUnitScenario::expectedUnits())
        for (size_t slot = 0; slot < ids.size(); ++slot)
            EXPECT_EQ (ids[slot], unitIdOnInstrument (sim, module, (int) slot)) << "module " << module << " slot " << slot;
}

inline int unitIdOf (const x40893_data::UserUnitSlotData& slot)
{
    if (slot.state == UserUnitSlotState::Empty)
        return -1;
    const auto r = makeUnitRecord (slot.header.bytes[1]);
    return UserUnitHeaderPrefix (r.data(), r.size()) == slot.header ? slot.header.bytes[1] : -2;
}

// Every unit the model places on the instrument is where the model says, and no unit the model
// still has to write stands at its place already. Returns a description of the first
// mismatch, empty when there is none.
inline std::string findModelMismatch (const x40893_data::UserData& model, const qztest::SimulatedInstrument& sim)
{
    std::string problem;
    auto check = [&] (int module, const auto& slots, int count)
    {
        for (int p = 0; p < count && problem.empty(); ++p)
        {
            const auto& slot = slots[(size_t) p];
            if (slot.state == UserUnitSlotState::Loaded && unitIdOnInstrument (sim, module, p) == unitIdOf (slot))
                problem = "module " + std::to_string (module) + " position " + std::to_string (p) + ": unit "
                        + std::to_string (unitIdOf (slot)) + " is said to be still to write, but the instrument holds it there";
            if (slot.state != UserUnitSlotState::OnDevice)
                continue;
            const int onInstrument = slot.slotIndex >= 0 && slot.slotIndex < count
                                       ? unitIdOnInstrument (sim, module, slot.slotIndex) : -3;
            if (onInstrument != unitIdOf (slot))
                problem = "module " + std::to_string (module) + " position " + std::to_string (p) + ": unit "
                        + std::to_string (unitIdOf (slot)) + " said to be in slot " + std::to_string (slot.slotIndex)
                        + ", which holds " + std::to_string (onInstrument);
        }
    };
    check (4, model.userOscData, 16);
    check (1, model.userModFXData, 16);
    check (2, model.userDelFXData, 8);
    check (3, model.userRevFXData, 8);
    return problem;
}

// The code an exchange ends with when the instrument answers it with the fault. `function`
// is the request's function code (0x7E: the identity inquiry).
inline int expectedCode (int function, Fault f)
{
    const bool identity = function == 0x7E;
    const bool unitStatus = function == 0x19;
    const bool unitCommand = function == 0x1B || function == 0x1E || function == 0x4A;
    const bool receive = function == 0x0E || function == 0x14 || function == 0x15 || function == 0x1C;
    const bool write = ! identity && ! unitStatus && ! unitCommand && ! receive;

    switch (f)
    {
        case Fault::none:      return NoError;
        case Fault::cancel:    return Canceled;
        case Fault::silent:    return ErrorTimeout;
        case Fault::foreign:   return identity ? ErrorTargetDevice : ErrorTimeout;
        case Fault::nak:       return identity ? ErrorTimeout : write ? ErrorReceiveNakOnWrite : ErrorReceiveNakOnReceive;
        case Fault::shortReply:
            // A reply is cut to its bare header: a dump is then broken, an acknowledgement or
            // identity reply not recognised at all.
            return (receive || unitStatus) ? ErrorMessageBroken : ErrorTimeout;
        case Fault::unitError: return (unitStatus || unitCommand) ? ErrorReceiveUserCommErr : ErrorTimeout;
        case Fault::lostAck:
        case Fault::brokenAck: return ErrorTimeout;
    }
    return -1;
}

} // namespace qztransfertest
