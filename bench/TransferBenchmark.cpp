// How long receiving the whole library takes: against an instrument that answers at once
// (what is left is the program's own cost per exchange), and against one whose replies take
// as long as they would on a MIDI cable. Then how soon a transfer waiting for an instrument
// that fell silent ends: after Cancel (during a receive and during a user-unit command), and when
// its progress window goes (the program quits) during a user-unit command. Measures and prints only.
//
// Usage: qz_bench [--quick] [--idle | --pacing]; the file benchmark (HostileFileBenchmark.cpp) comes first, the
// program list's and tuning page's benchmarks follow, under xvfb-run where there is no display.
// With --idle only the idle program's wake-ups are measured (IdleBenchmark.cpp), with --pacing only
// the pace of a paced dump (PacingBenchmark.cpp).

#include "Benchmarks.h"
#include "data/LibraryData.h"
#include "data/userunits/UserData.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/communication/MidiCommunicationThread.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveSelectedProgramProcess.h"
#include "midi/processes/WriteUserDataProcess.h"
#include "midi/protocol/SysExMessageBuilder.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "ui/FontLibrary.h"
#include "ui/MidiCommunicationDialog.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using x40893_midi::SysExMessageBuilder;

namespace
{
constexpr int familyCode = 0x151;
constexpr double midiBytesPerSecond = 3125.0;   // 31250 baud, 10 bits a byte

double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
}

// An instrument behind virtual ports. It answers the requests of a library receive, after
// holding each reply back for as long as the cable would take when a rate is set.
class BenchInstrument
{
public:
    BenchInstrument()
    {
        for (int n = 0; n < x40893_data::LibraryData::numPrograms; ++n)
            for (int i = 0; i < 1024; ++i)
                programs[(size_t) n][(size_t) i] = (juce::uint8) (n * 5 + i * 3);
        for (auto& s : scales)
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = (juce::uint8) (i & 0x7F);
        for (auto& o : octaves)
            for (size_t i = 0; i < o.size(); ++i)
                o[i] = (juce::uint8) (i & 0x7F);

        backend = std::make_shared<platform::MidiVirtualBackend>();
        ports = backend->addInstrument ("parvoline qz", [this] (const std::vector<uint8_t>& m) { answer (m); });
        platform::MidiSystem::setBackend (backend);
    }

    ~BenchInstrument() { platform::MidiSystem::setBackend (nullptr); }

    double bytesPerSecond = 0.0;   // 0: at once
    std::atomic<long long> replyBytes { 0 };
    std::atomic<int> requests { 0 };
    std::atomic<bool> silent { false };   // answers the identity inquiry only
    platform::MidiVirtualBackend::Instrument ports {};

private:
    // Unit commands go unanswered whatever the mode.
    void answer (const std::vector<uint8_t>& m)
    {
        ++requests;
        SysExMessageBuilder::Message reply;

        if (m.size() == 6 && m[1] == 0x7E)
            reply = { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, familyCode & 0x7F, (familyCode >> 8) & 0x7F,
                      0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
        else if (silent)
            return;
        else if (m.size() == 10 && m[6] == 0x1C)
            reply = SysExMessageBuilder::makeProgramDump (0, familyCode, m[7] | (m[8] << 7),
                                                          programs[(size_t) ((m[7] | (m[8] << 7)) % 500)].data());
        else if (m.size() == 8 && m[6] == 0x0E)
            reply = SysExMessageBuilder::makeGlobalDataDump (0, familyCode, global.data());
        else if (m.size() == 9 && m[6] == 0x14)
            reply = SysExMessageBuilder::makeScaleDump (0, familyCode, m[7], scales[(size_t) (m[7] % 6)].data());
        else if (m.size() == 9 && m[6] == 0x15)
            reply = SysExMessageBuilder::makeOctaveDump (0, familyCode, m[7], octaves[(size_t) (m[7] % 6)].data());
        else
            return;

        if (bytesPerSecond > 0.0)
            std::this_thread::sleep_for (std::chrono::duration<double> ((double) reply.size() / bytesPerSecond));

        replyBytes += (long long) reply.size();
        backend->deliver (ports.sourceIndex, std::vector<uint8_t> (reply.begin(), reply.end()));
    }

    std::shared_ptr<platform::MidiVirtualBackend> backend;
    std::array<std::array<juce::uint8, 1024>, 500> programs {};
    std::array<juce::uint8, 80> global {};
    std::array<std::array<juce::uint8, 384>, 6> scales {};
    std::array<std::array<juce::uint8, 36>, 6> octaves {};
};

class Runner : public juce::Thread
{
public:
    explicit Runner (midi::MidiCommunicationProcess& p) : juce::Thread ("MidiCommunicationThread"), process (p) {}
    ~Runner() override { stopThread (-1); }
    void run() override { process.setThread (this); result = process.run(); }
    int runToEnd() { startThread(); waitForThreadToExit (-1); return result; }

    midi::MidiCommunicationProcess& process;
    std::atomic<int> result { -1 };
};

struct Measurement
{
    int result;
    double wall, cpu;
    long long bytes;
};

Measurement measure (BenchInstrument& instrument, midi::MidiCommunicationProcess& process)
{
    instrument.replyBytes = 0;
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    Runner runner (process);
    const int result = runner.runToEnd();
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    return { result, wall, cpuSeconds() - cpuStart, instrument.replyBytes.load() };
}

void openPorts (BenchInstrument& instrument)
{
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    manager->setDeviceFamilyCode (familyCode);
    manager->setAutoScan (false);
    manager->setPortNames (CQRVMidi::getInputName (instrument.ports.sourceIndex),
                           CQRVMidi::getOutputName (instrument.ports.destinationIndex));
    if (! manager->openPorts())
        std::printf ("the virtual ports could not be opened\n");
}

constexpr int libraryExchanges = 1 + 500 + 1 + 6 + 6;

double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

bool waitForRequests (BenchInstrument& instrument, int count)
{
    for (int i = 0; i < 10000 && instrument.requests.load() < count; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return instrument.requests.load() >= count;
}

void printLatencies (const char* label, std::vector<double> ms, int replyTimeoutMs)
{
    std::sort (ms.begin(), ms.end());
    std::printf ("%-52s %9.1f %9.1f %9d\n", label, ms[(ms.size() - 1) / 2], ms.back(), replyTimeoutMs);
}

// Starts the run, presses Cancel once the instrument has had the given number of requests and
// measures how long the run then takes to end; negative when the requests never came.
double cancelAfterRequests (BenchInstrument& instrument, Runner& runner, int requests)
{
    instrument.requests = 0;
    runner.startThread();
    if (! waitForRequests (instrument, requests))
        return -1.0;

    const auto start = std::chrono::steady_clock::now();
    runner.signalThreadShouldExit();
    runner.waitForThreadToExit (-1);
    return millisecondsSince (start);
}

// Cancel while the library receive waits for its first program: the wait takes a reply that
// comes within the exit grace, then the run ends as cancelled.
double cancelDuringAReceive (BenchInstrument& instrument)
{
    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);
    Runner runner (process);
    return cancelAfterRequests (instrument, runner, 2);
}

// A write of the user units whose first swap goes unanswered; its model moves the unit of
// instrument slot 1 to position 0.
struct SwappingWrite
{
    SwappingWrite()
    {
        auto& moved = model.userOscData[0];
        const juce::uint8 header[32] = { 0x01, 0x2A };
        moved.header = UserUnitHeaderPrefix (header, sizeof (header));
        moved.slotIndex = 1;
        moved.state = UserUnitSlotState::OnDevice;
    }

    x40893_data::UserData model;
};

// Cancel while that swap waits for its reply: the wait gives the command up after the exit
// grace, and the run ends as cancelled with the swap's slots marked unconfirmed.
double cancelDuringAUnitCommand (BenchInstrument& instrument)
{
    SwappingWrite write;
    x40893_midi::WriteUserDataProcess process (&write.model);
    Runner runner (process);
    const double ms = cancelAfterRequests (instrument, runner, 2);
    return runner.result == 1 && write.model.unconfirmedOscSlots == 3u ? ms : -1.0;
}

// What every transfer does first: stopping the program's background sender while it waits for
// the instrument to take the current program.
double stopASenderDuringItsWait (BenchInstrument& instrument)
{
    auto* manager = x40893_midi::MidiCommunicationManager::getInstance();
    instrument.requests = 0;
    manager->transmitCurrentProgram (x40893_data::ProgramData());
    if (! waitForRequests (instrument, 2))
        return -1.0;

    const auto start = std::chrono::steady_clock::now();
    manager->stopBackgroundSenders();
    return millisecondsSince (start);
}

// The progress window destroyed while a unit swap waits for its reply: the run is given up, so
// the destruction returns at once, without the grace a Cancel allows.
double closeDuringAUnitCommand (BenchInstrument& instrument)
{
    SwappingWrite write;
    auto process = std::make_shared<x40893_midi::WriteUserDataProcess> (&write.model);
    auto dialog = std::make_unique<midi::MidiCommunicationDialog> (process.get());
    dialog->setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (process.get()));

    instrument.requests = 0;
    dialog->setVisible (true);
    if (! waitForRequests (instrument, 2))
        return -1.0;

    const auto start = std::chrono::steady_clock::now();
    dialog.reset();
    const double ms = millisecondsSince (start);

    midi::MidiCommunicationThread::releaseEndedRuns (true);
    return ms;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const bool quick = arguments.contains ("--quick");
    if (arguments.contains ("--idle"))
    {
        runIdleBenchmark (quick);
        return 0;
    }
    if (arguments.contains ("--pacing"))
    {
        runPacingBenchmark (quick);
        return 0;
    }
    runHostileFileBenchmark (quick);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    {
        BenchInstrument instrument;
        openPorts (instrument);

        std::printf ("Receiving the whole library (%d exchanges)\n\n", libraryExchanges);
        std::printf ("%-44s %9s %9s %12s\n", "instrument", "wall s", "cpu s", "per exch. us");

        std::vector<Measurement> runs;
        for (int i = 0; i < (quick ? 2 : 5); ++i)
        {
            x40893_data::LibraryData target;
            x40893_midi::ReceiveLibraryProcess process (&target);
            runs.push_back (measure (instrument, process));
        }
        std::sort (runs.begin(), runs.end(), [] (auto& a, auto& b) { return a.wall < b.wall; });
        const auto& median = runs[(runs.size() - 1) / 2];
        std::printf ("%-44s %9.3f %9.3f %12.1f%s\n", "answers at once (median run)", median.wall, median.cpu,
                     median.wall * 1.0e6 / libraryExchanges, median.result == 0 ? "" : "  (failed)");

        // At a pace scaled up from the cable's, so the run stays short; the time the replies
        // spend on the wire is subtracted to show what the program adds.
        const double scale = quick ? 256.0 : 64.0;
        instrument.bytesPerSecond = midiBytesPerSecond * scale;
        {
            x40893_data::LibraryData target;
            x40893_midi::ReceiveLibraryProcess process (&target);
            const auto m = measure (instrument, process);
            const double wire = (double) m.bytes / instrument.bytesPerSecond;
            char label[64];
            std::snprintf (label, sizeof (label), "paced at %.0f bytes/s (%gx the cable)", instrument.bytesPerSecond, scale);
            std::printf ("%-44s %9.3f %9.3f %12.1f%s\n", label, m.wall, m.cpu,
                         (m.wall - wire) * 1.0e6 / libraryExchanges, m.result == 0 ? "" : "  (failed)");
            std::printf ("    replies %lld bytes: %.3f s on that wire, %.1f s on a real cable\n",
                         m.bytes, wire, (double) m.bytes / midiBytesPerSecond);
        }

        // A few programs at the cable's own pace.
        instrument.bytesPerSecond = midiBytesPerSecond;
        {
            const std::vector<int> numbers { 0, 1, 2, 3 };
            x40893_data::LibraryData target;
            x40893_midi::ReceiveSelectedProgramProcess process (&numbers, &target);
            const auto m = measure (instrument, process);
            const double wire = (double) m.bytes / midiBytesPerSecond;
            std::printf ("%-44s %9.3f %9.3f %12.1f%s\n", "paced at 3125 bytes/s, 4 programs", m.wall, m.cpu,
                         (m.wall - wire) * 1.0e6 / 5, m.result == 0 ? "" : "  (failed)");
        }

        // On the real clock, against an instrument that answers the identity inquiry only.
        instrument.bytesPerSecond = 0.0;
        instrument.silent = true;
        auto* fonts = ui::FontLibrary::getInstance();
        fonts->addFont ("MidiCommunicationDialogStatus", juce::Font (14.0f));
        fonts->addFont ("MidiCommunicationDialogDetail", juce::Font (12.0f));

        std::printf ("\nEnding a transfer that waits for a silent instrument\n\n");
        std::printf ("%-52s %9s %9s %9s\n", "", "median ms", "max ms", "reply ms");

        std::vector<double> cancels, unitCancels, stops, closes;
        for (int i = 0; i < (quick ? 2 : 5); ++i)
        {
            cancels.push_back (cancelDuringAReceive (instrument));
            unitCancels.push_back (cancelDuringAUnitCommand (instrument));
            stops.push_back (stopASenderDuringItsWait (instrument));
            closes.push_back (closeDuringAUnitCommand (instrument));
        }
        printLatencies ("Cancel during a program receive", cancels, x40893_midi::MidiCommunicationTask::receiveTimeoutMs);
        printLatencies ("Cancel during a unit command (swap unanswered)", unitCancels,
                        x40893_midi::MidiCommunicationTask::unitCommandTimeoutMs);
        printLatencies ("background sender stopped during its send", stops, x40893_midi::MidiCommunicationTask::currentDumpTimeoutMs);
        printLatencies ("window closed during a unit command (destructor)", closes,
                        x40893_midi::MidiCommunicationTask::unitCommandTimeoutMs);

        juce::DeletedAtShutdown::deleteAll();
    }

    runProgramListBenchmark (quick);
    runTuningPageBenchmarks (quick);
    runPacingBenchmark (quick);
    runIdleBenchmark (quick);
    return 0;
}
