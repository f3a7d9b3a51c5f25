// The library receive against an instrument simulated in another process, reached through
// the socket back end that QZ_MIDI_SOCKET selects.

#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/device/DeviceInquiry.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/WriteLibraryProcess.h"
#include "midi/processes/WriteSelectedProgramProcess.h"
#include "midi/processes/WriteUserDataProcess.h"
#include "midi/protocol/SysExMessageBuilder.h"
#include "platform/MidiSocketBackend.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"

#include "support/ScopedEnvironment.h"
#include "support/SocketInstrument.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

using namespace qztransfertest;

namespace
{
// The simulator in a process of its own, reached through the socket back end that the
// environment selects (paced at the given bytes per second, if any), with the device manager
// opening its ports by name. Ends the simulator (by closing the connection) and cleans up when
// it goes.
class SocketInstrument : public qztest::SocketInstrument
{
public:
    explicit SocketInstrument (const juce::StringArray& options, const char* pace = nullptr)
        : qztest::SocketInstrument (options)
    {
        if (! started)
            return;

        {
            ScopedEnvironment env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName().toRawUTF8());
            ScopedEnvironment paced (platform::MidiSocketBackend::paceEnvironmentVariable, pace);
            platform::MidiSystem::setBackend (nullptr);   // the next use makes the default choice
            if (platform::MidiSystem::getBackend()->getBackendName() != "socket")
                return;
        }

        Singleton<CQRVResource>::getInstance();
        manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setDeviceFamilyCode (0x151);
        manager->setAutoScan (false);
        manager->setPortNames (CQRVMidi::getInputName (0), CQRVMidi::getOutputName (0));
        ready = manager->openPorts();
    }

    ~SocketInstrument()
    {
        juce::DeletedAtShutdown::deleteAll();
        platform::MidiSystem::setBackend (nullptr);   // closes the connection; the simulator ends
    }

    const uint8_t* bytes() const { return held(); }

    midi::MidiDeviceManager* manager = nullptr;
    bool ready = false;
};

// Loads a user oscillator unit of the given size (bytes i * step + offset) in slot 0, the first
// step of a user-data write, and gives the size of its dump.
size_t loadOscUnit (x40893_data::UserData& model, size_t size, int step, int offset)
{
    Bytes record (size);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = (uint8_t) (i * (size_t) step + (size_t) offset);
    record[0] = 0x01;   // the header's target: an occupied slot
    model.userOscData[0] = x40893_data::UserOscData (juce::MemoryBlock (record.data(), record.size()));
    return x40893_midi::SysExMessageBuilder::makeUnitDataDump (0, 0x151, 4, 0, record.data(), record.size()).size();
}
} // namespace

TEST (TransferSocket, ReceiveLibraryFromAnInstrumentInAnotherProcess)
{
    SocketInstrument instrument ({ "--channel", "9" });
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    const auto* bytes = instrument.bytes();

    x40893_data::LibraryData target;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }

    for (int n = 0; n < 500; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, bytes + n * 1024, 1024)) << "program " << n;
    const auto* global = bytes + 500 * 1024;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (global[28 + 2 * k] | (global[29 + 2 * k] << 8), target.favorites.programNumbers[k / 8][k % 8]);
    const auto* scales = global + 80;
    const auto* octaves = scales + 6 * 384;
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ (0, std::memcmp (target.tuneScales[(size_t) n].binary, scales + n * 384, 384)) << "scale " << n;
        EXPECT_EQ (0, std::memcmp (target.tuneOcts[(size_t) n].binary, octaves + n * 36, 36)) << "octave " << n;
    }

    // And back: what is written is what the other side then sends.
    target.programs[17].setProgramName ("Round Trip");
    target.favorites.programNumbers[1][2] = 321;
    {
        x40893_midi::WriteLibraryProcess process (&target);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }
    x40893_data::LibraryData again;
    {
        x40893_midi::ReceiveLibraryProcess process (&again);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }
    EXPECT_EQ (juce::String ("Round Trip"), again.programs[17].getProgramName().trimEnd());
    EXPECT_EQ (321, again.favorites.programNumbers[1][2]);
}

TEST (TransferSocket, AnInstrumentThatWentAwayIsReachedAgainByTheNextTransfer)
{
    // It hangs up when the third request (program 1) arrives, then listens again.
    SocketInstrument instrument ({ "--drop-after", "3" });
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    auto* manager = instrument.manager;

    // The request left unanswered costs a moment, not its whole timeout; the others are
    // answered whenever the simulator gets to them.
    SilenceSkippingClock clock ([manager] { return manager->getMidi().hasLostPort(); });
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

    x40893_data::LibraryData target;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        ProcessRunner runner (process);
        EXPECT_EQ (ErrorTimeout, runner.runToEnd());
    }

    // The port layer notices the dead connection on its own thread.
    for (int i = 0; i < 1000 && ! manager->getMidi().hasLostPort(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (manager->getMidi().hasLostPort());

    // The instrument is back; the next transfer goes through the progress window as the user starts it.
    ASSERT_TRUE (instrument.waitForSocket()) << "the simulator did not come back";
    int result = -1;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        qztest::ModalLoopDriver driver (pressOkWhenShown);
        result = midi::MidiCommunicationDialog::runModally (process);
    }
    EXPECT_EQ (0, result);
    EXPECT_FALSE (manager->getMidi().hasLostPort());
    for (int n = 0; n < 500 && result == 0; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, instrument.bytes() + n * 1024, 1024)) << "program " << n;

    x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
}

namespace
{
// Seconds on the monotonic clock, which the simulator's log shares.
double monotonicSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One line of the simulator's log: a frame as it arrived.
struct Frame
{
    double arrivedAt;
    int size;
    juce::String head, last;   // hexadecimal
};

std::vector<Frame> readFrames (const juce::File& log)
{
    std::vector<Frame> frames;
    juce::StringArray lines;
    lines.addLines (log.loadFileAsString());
    for (auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens (line, " ", "");
        if (fields.size() == 4)
            frames.push_back ({ fields[0].getDoubleValue(), fields[1].getIntValue(), fields[2], fields[3] });
    }
    return frames;
}

// The simulator's log once the end of the first message that `isStart` finds is in it: it logs a
// frame when it reads it, which a busy machine may let it do after the run that sent it has
// ended (as the end of a message given up, which the run does not wait for). Up to 10 s.
template <typename IsStart>
std::vector<Frame> readFramesOnceEnded (const juce::File& log, IsStart isStart)
{
    const auto ended = [&] (const std::vector<Frame>& frames)
    {
        const auto first = std::find_if (frames.begin(), frames.end(), isStart);
        return std::any_of (first, frames.end(), [] (const Frame& f) { return f.last == "f7"; });
    };
    auto frames = readFrames (log);
    for (int i = 0; i < 1000 && ! ended (frames); ++i)
    {
        juce::Thread::sleep (10);
        frames = readFrames (log);
    }
    return frames;
}

// Scans the fonts before a window shows: after each test has let the framework's singletons go,
// the scan came on the progress window's first paint and held the message thread for a quarter
// second, and for more than a second on a busy machine, while the transfer went on.
void scanFontsBeforeTheWindowShows()
{
    juce::Font (14.0f).getStringWidthFloat ("Canceled.");
}

bool isUnitDumpStart (const Frame& f)
{
    return f.head.startsWith ("f07d") && f.head.endsWith ("4a");
}

// The bytes of the first unit dump (or of the first message that `isStart` finds) that have
// arrived so far, up to the part that ends it.
template <typename IsStart = decltype (&isUnitDumpStart)>
size_t messageBytesArrived (const juce::File& log, IsStart isStart = &isUnitDumpStart)
{
    const auto frames = readFrames (log);
    size_t received = 0;
    for (auto f = std::find_if (frames.begin(), frames.end(), isStart); f != frames.end(); ++f)
    {
        received += (size_t) f->size;
        if (f->last == "f7")
            break;
    }
    return received;
}
} // namespace

// Cancel during a unit write on a cable-paced port (96 KB take about 36 s at 3125 bytes/s: a
// progress window that shows late on a busy machine still comes long before the end), pressed
// once the first kilobyte of the dump has arrived: its last piece has not begun to go out, so no reply
// can be on its way, and the rest of it is not sent. The instrument gets the dump cut short and
// ended with its end-of-exclusive byte, refuses it and stores nothing; the slot stays marked
// unconfirmed, and the next request goes out and is answered at once instead of queueing behind
// the rest of the dump.
TEST (TransferSocket, CancelDuringAPacedUnitWriteStopsWhatIsStillToBeSent)
{
    constexpr int pace = 3125, chunk = 256;
    const juce::TemporaryFile logFile (".frames.log");   // goes however the test ends
    const auto log = logFile.getFile();
    SocketInstrument instrument ({ "--log", log.getFullPathName() }, "3125");
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    auto backend = std::dynamic_pointer_cast<platform::MidiSocketBackend> (platform::MidiSystem::getBackend());
    ASSERT_NE (backend, nullptr);
    ASSERT_EQ (pace, backend->getBytesPerSecond());

    // A unit for oscillator slot 0, the write's first step.
    x40893_data::UserData model;
    const size_t wholeDump = loadOscUnit (model, 96 * 1024 + 200, 7, 3);

    x40893_midi::WriteUserDataProcess process (&model);
    const double startedAt = monotonicSeconds();
    // However late the window came, most of the dump is still to be sent then.
    CancelledTransfer run { [&] { return messageBytesArrived (log) >= 1024; }, [] { return monotonicSeconds(); } };
    qztest::ModalLoopDriver driver (std::ref (run), 60000);

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    ASSERT_TRUE (driver.stepDone());
    EXPECT_EQ (Canceled, run.threadResult);
    EXPECT_EQ (1u, model.unconfirmedOscSlots);
    EXPECT_EQ (UserUnitSlotState::Loaded, model.userOscData[0].state);

    // The next request is answered (its 3 s would not outlast the rest of the dump).
    {
        x40893_midi::DeviceInquiry inquiry (&instrument.manager->getMidi());
        EXPECT_EQ (NoError, inquiry.inquire());
    }

    // The dump as it arrived: from its first part up to the part that ends it.
    const auto frames = readFrames (log);
    auto first = std::find_if (frames.begin(), frames.end(), isUnitDumpStart);
    ASSERT_NE (first, frames.end()) << "no unit write arrived";
    auto end = std::find_if (first, frames.end(), [] (const Frame& f) { return f.last == "f7"; });
    ASSERT_NE (end, frames.end()) << "the dump was never ended";
    const size_t received = messageBytesArrived (log);

    // Cut short, ended by its end-of-exclusive byte alone, and nothing of it after the give-up
    // but the piece under way: no more than was due by then. (Counted in bytes: when the
    // simulator read them depends on the machine's load.)
    EXPECT_LT (received, wholeDump);
    EXPECT_EQ (1, end->size);
    EXPECT_LE (received, (size_t) ((run.endedAt - startedAt) * pace) + chunk + 1);
    EXPECT_GT (end->arrivedAt, run.cancelledAt);

    // Then the identity request, and nothing else.
    ASSERT_EQ (std::distance (end, frames.end()), 2);
    EXPECT_TRUE ((end + 1)->head.startsWith ("f07e7f0601f7"));

    // Refused, not stored.
    const auto state = instrument.readState();
    EXPECT_EQ (1, qztest::SocketInstrument::countOf (state, "4A"));
    EXPECT_FALSE (state["units"]["4"].hasProperty ("0"));
}

// Cancel 50 ms into a paced program write (1 181 bytes, 378 ms on a cable of 3125 bytes/s) or
// unit dump (9 KB, 3 s): the message is given up at its next piece (82 ms apart), not after the
// half second that the sender waits for its writer, nor once it is out whole. Nothing of it goes
// out after the pieces due by the press but its F7 (one piece more is allowed, as they are
// counted from the first one's arrival, which may lag its hand-over), the instrument stores
// nothing, and "Canceled." shows within a quarter second of the press: some 5 to 40 ms on a busy
// machine, once 170 ms in a whole suite beside others, where a sender still waiting shows it
// after the rest of the program write (0.3 s) or after its half-second wait (0.45 s).
TEST (TransferSocket, CancelSoonAfterAPacedMessageBeganGivesItUpAtItsNextPiece)
{
    constexpr int chunk = 256;
    for (const bool unit : { false, true })
    {
        // A press that a busy machine made too late to stop the message (its bound below would
        // reach the whole message), or not before the write ended, shows nothing: another trial
        // is made. Under the thread sanitizer beside a busy suite the message thread came to it
        // 0.25 s late or not before the program write's end, five times in a row: from the third
        // trial on, the cable is four times slower.
        for (int trial = 1;; ++trial)
        {
            SCOPED_TRACE (unit ? "a unit dump" : "a program write");
            const int pace = trial <= 2 ? 3125 : 3125 / 4;
            const auto paceText = std::to_string (pace);
            const juce::TemporaryFile logFile (".frames.log");   // goes however the test ends
            const auto log = logFile.getFile();
            SocketInstrument instrument ({ "--log", log.getFullPathName() }, paceText.c_str());
            ASSERT_TRUE (instrument.ready) << "the simulator did not start";
            const auto before = instrument.readState();

            x40893_data::LibraryData library;
            library.programs[17].setProgramName ("Never Stored");
            const std::vector<int> numbers { 17 };
            x40893_data::UserData model;
            const size_t unitDump = loadOscUnit (model, 9000, 5, 2);

            std::unique_ptr<midi::MidiCommunicationProcess> process;
            if (unit)
                process = std::make_unique<x40893_midi::WriteUserDataProcess> (&model);
            else
                process = std::make_unique<x40893_midi::WriteSelectedProgramProcess> (&numbers, &library);
            const size_t whole = unit ? unitDump : x40893_midi::SysExMessageBuilder::makeProgramDump (0, 0x151, 17, library.programs[17].binary).size();
            const juce::String function = unit ? "4a" : "4c";
            const auto isStart = [function] (const Frame& f) { return f.head.startsWith ("f07d") && f.head.endsWith (function); };

            scanFontsBeforeTheWindowShows();

            std::optional<double> began;   // when its first piece arrived
            CancelledTransfer run { [&]
            {
                if (! began)
                {
                    const auto frames = readFrames (log);
                    if (auto f = std::find_if (frames.begin(), frames.end(), isStart); f != frames.end())
                        began = f->arrivedAt;
                }
                return began && monotonicSeconds() >= *began + 0.05;
            }, [] { return monotonicSeconds(); } };
            qztest::ModalLoopDriver driver (std::ref (run), 60000);

            const int result = midi::MidiCommunicationDialog::runModally (*process);
            // The press may not have come at all before the write ended.
            const auto dueByThePress = driver.stepDone() ? (size_t) ((run.cancelledAt - *began) * pace / chunk) + 1 : whole;
            if ((dueByThePress + 1) * chunk + 1 >= whole)
            {
                ASSERT_LT (trial, 5) << "no press came in time in 5 trials, the last "
                                     << (driver.stepDone() ? juce::String ((run.cancelledAt - *began) * 1000) + " ms after the first piece arrived"
                                                           : juce::String ("never"));
                continue;
            }
            EXPECT_EQ (1, result);
            EXPECT_EQ (Canceled, run.threadResult);
            EXPECT_EQ (getErrorStatusMessage (Canceled), run.status);
            EXPECT_TRUE (run.status.isNotEmpty());
            EXPECT_LT (run.endedAt - run.cancelledAt, 0.25) << "\"Canceled.\" came " << run.endedAt - run.cancelledAt << " s after the press";

            // Its pieces due by the press, then its F7 alone, and nothing after it.
            const auto frames = readFramesOnceEnded (log, isStart);
            const auto first = std::find_if (frames.begin(), frames.end(), isStart);
            ASSERT_NE (first, frames.end());
            const auto end = std::find_if (first, frames.end(), [] (const Frame& f) { return f.last == "f7"; });
            ASSERT_NE (end, frames.end()) << "the message was never ended";
            EXPECT_EQ (1, end->size) << "it went out whole, or was not ended by an F7 of its own";
            EXPECT_EQ (std::distance (end, frames.end()), 1) << "something went out after it";
            const size_t sent = messageBytesArrived (log, isStart) - 1;
            EXPECT_LT (sent, whole);
            EXPECT_LE (sent, (dueByThePress + 1) * chunk) << (run.cancelledAt - *began) * 1000 << " ms after its first piece arrived";

            const auto state = instrument.readState();
            if (unit)
                EXPECT_FALSE (state["units"]["4"].hasProperty ("0")) << "the instrument stored the unit";
            else
                EXPECT_TRUE (before["programs"][17].toString() == state["programs"][17].toString()) << "the instrument stored the program";
            break;
        }
    }
}

// A unit record of 224 j + 208 bytes makes a dump one byte longer than a whole number of pieces
// (here 432 bytes, a dump of 513). Cancel once all but its last two bytes have arrived, 2 s
// before its last piece is due on a cable of 128 bytes/s: the dump is given up before its last data
// byte went, so the instrument gets it cut short and ended with F7, refuses it and stores nothing,
// and the slot stays unconfirmed. (Were its last piece the F7 alone, the cut's F7 would complete
// it, and the instrument would store it and acknowledge it to nobody.)
TEST (TransferSocket, CancelJustBeforeAUnitDumpsLastPieceKeepsItFromTheInstrument)
{
    const juce::TemporaryFile logFile (".frames.log");   // goes however the test ends
    const auto log = logFile.getFile();
    SocketInstrument instrument ({ "--log", log.getFullPathName() }, "128");
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";

    x40893_data::UserData model;
    const size_t wholeDump = loadOscUnit (model, 224 + 208, 13, 1);
    ASSERT_EQ (2 * 256 + 1u, wholeDump);

    x40893_midi::WriteUserDataProcess process (&model);
    scanFontsBeforeTheWindowShows();
    CancelledTransfer run { [&] { return messageBytesArrived (log) + 2 >= wholeDump; }, [] { return monotonicSeconds(); } };
    qztest::ModalLoopDriver driver (std::ref (run), 60000);

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    ASSERT_TRUE (driver.stepDone());
    EXPECT_EQ (Canceled, run.threadResult);
    EXPECT_EQ (1u, model.unconfirmedOscSlots);
    EXPECT_EQ (UserUnitSlotState::Loaded, model.userOscData[0].state);

    const auto frames = readFramesOnceEnded (log, isUnitDumpStart);
    const auto end = std::find_if (std::find_if (frames.begin(), frames.end(), isUnitDumpStart), frames.end(),
                                   [] (const Frame& f) { return f.last == "f7"; });
    ASSERT_NE (end, frames.end()) << "the dump was never ended";
    EXPECT_EQ (1, end->size) << "not ended by an F7 of its own";
    EXPECT_EQ (wholeDump - 1, messageBytesArrived (log)) << "not all but its last data byte, and F7";
    EXPECT_EQ (std::distance (end, frames.end()), 1) << "something went out after it";

    // Read once it has taken the dump (it logs a frame just before it takes it).
    auto state = instrument.readState();
    for (int i = 0; i < 100 && qztest::SocketInstrument::countOf (state, "4A") == 0; ++i)
        state = instrument.readState();
    EXPECT_EQ (1, qztest::SocketInstrument::countOf (state, "4A"));
    EXPECT_FALSE (state["units"]["4"].hasProperty ("0")) << "the instrument stored the dump given up";
}

namespace
{
// Real time, with a unit command's reply time cut to that of the test.
class ShortUnitCommandClock final : public x40893_midi::ExchangeClock
{
public:
    explicit ShortUnitCommandClock (int ms) : replyMs (ms) { x40893_midi::MidiCommunicationTask::setDefaultClock (this); }
    ~ShortUnitCommandClock() override { x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr); }

    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }

    int getReplyTimeout (int timeoutMs) override
    {
        return timeoutMs == x40893_midi::MidiCommunicationTask::unitCommandTimeoutMs ? replyMs : timeoutMs;
    }

    const int replyMs;
};
} // namespace

// A unit dump on a cable-paced port may take longer on the wire than its command's reply time
// (100 KB take 37 s at 3125 bytes/s, the reply time is 30 s): the reply time starts once the
// dump is out whole, so the dump is neither given up nor cut, and the instrument's
// acknowledgement confirms it. Here the reply time is cut to 1.2 s and the dump takes 3.3 s.
TEST (TransferSocket, APacedUnitDumpLongerOnTheWireThanItsReplyTimeIsWrittenAndConfirmed)
{
    constexpr int pace = 3125;
    const juce::TemporaryFile logFile (".frames.log");   // goes however the test ends
    const auto log = logFile.getFile();
    SocketInstrument instrument ({ "--log", log.getFullPathName() }, "3125");
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    const ShortUnitCommandClock clock (1200);

    x40893_data::UserData model;
    const size_t wholeDump = loadOscUnit (model, 9000, 11, 5);
    const juce::MemoryBlock sent = model.userOscData[0].record;
    ASSERT_GT ((int) (wholeDump * 1000 / pace), 2 * clock.replyMs) << "the dump must outlast its reply time on the wire";

    {
        x40893_midi::WriteUserDataProcess process (&model);
        ProcessRunner runner (process);
        EXPECT_EQ (NoError, runner.runToEnd());
    }
    EXPECT_EQ (UserUnitSlotState::OnDevice, model.userOscData[0].state);
    EXPECT_EQ (0, model.userOscData[0].slotIndex);
    EXPECT_EQ (0u, model.unconfirmedOscSlots);

    // It arrived whole, once, and is stored.
    const auto frames = readFrames (log);
    auto first = std::find_if (frames.begin(), frames.end(), isUnitDumpStart);
    ASSERT_NE (first, frames.end()) << "no unit write arrived";
    ASSERT_NE (std::find_if (first, frames.end(), [] (const Frame& f) { return f.last == "f7"; }), frames.end()) << "the dump was never ended";
    EXPECT_EQ (wholeDump, messageBytesArrived (log));

    const auto state = instrument.readState();
    EXPECT_EQ (1, qztest::SocketInstrument::countOf (state, "4A"));
    const auto stored = qztest::SocketInstrument::bytesOf (state["units"]["4"]["0"]);
    EXPECT_TRUE (stored == sent) << "stored: " << stored.getSize() << " bytes";
}

namespace
{
// Real time and the exchanges' own reply times, with the grace after Cancel as long as a unit
// command's reply time: a reply taken within it is surely taken, however busy the machine.
class LongGraceClock final : public x40893_midi::ExchangeClock
{
public:
    LongGraceClock()  { x40893_midi::MidiCommunicationTask::setDefaultClock (this); }
    ~LongGraceClock() override { x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr); }

    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }
    int getExitGrace (int) override { return x40893_midi::MidiCommunicationTask::unitCommandTimeoutMs; }
};
} // namespace

// Cancel while a paced swap's last piece is on the cable (here its only piece, 1.1 s on a cable
// of 10 bytes/s), pressed once the instrument has logged its arrival: the swap reaches the
// instrument whole, so it counts as gone out and its acknowledgement, which the instrument holds
// until the transfer's thread has been told to exit (however late a busy machine presses Cancel),
// is taken within the grace. The lists show the unit where the instrument put it, nothing is left
// unconfirmed, and nothing goes out after the swap.
TEST (TransferSocket, CancelWhileAPacedCommandsLastPieceIsOnTheCableTakesItsReply)
{
    const juce::TemporaryFile logFile (".frames.log");   // goes however the test ends
    const auto log = logFile.getFile();
    SocketInstrument instrument ({ "--units", "--log", log.getFullPathName(), "--ack-fault", "1E:held" }, "10");
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    const LongGraceClock clock;

    // The instrument holds oscillator units in slots 2 and 9; the lists move the one of slot 2
    // to position 5: the write's first command is the swap 2 <-> 5.
    const auto before = instrument.readState();
    const auto moved = qztest::SocketInstrument::bytesOf (before["units"]["4"]["2"]);
    const auto kept = qztest::SocketInstrument::bytesOf (before["units"]["4"]["9"]);
    ASSERT_GT (moved.getSize(), 32u);
    ASSERT_GT (kept.getSize(), 32u);
    x40893_data::UserData model;
    const auto onDevice = [] (const juce::MemoryBlock& record, int slot)
    {
        x40893_data::UserOscData row;
        row.header = UserUnitHeaderPrefix (record.getData(), record.getSize());
        row.slotIndex = slot;
        row.state = UserUnitSlotState::OnDevice;
        return row;
    };
    model.userOscData[5] = onDevice (moved, 2);
    model.userOscData[9] = onDevice (kept, 9);

    const auto isSwap = [] (const Frame& f) { return f.head.startsWith ("f07d") && f.head.endsWith ("1e"); };
    const auto swapArrived = [&]
    {
        const auto frames = readFrames (log);
        return std::any_of (frames.begin(), frames.end(), isSwap);
    };

    x40893_midi::WriteUserDataProcess process (&model);
    CancelledTransfer run { swapArrived, [] { return monotonicSeconds(); },
                            [&] { EXPECT_TRUE (instrument.releaseHeldAcknowledgement()); } };
    qztest::ModalLoopDriver driver (std::ref (run), 60000);

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    ASSERT_TRUE (driver.stepDone());
    EXPECT_TRUE (run.afterCancelRun) << "the acknowledgement was never let go";
    EXPECT_EQ (Canceled, run.threadResult);

    // Taken: the lists show the unit in the slot the instrument moved it to.
    EXPECT_EQ (5, model.userOscData[5].slotIndex);
    EXPECT_EQ (UserUnitSlotState::OnDevice, model.userOscData[5].state);
    EXPECT_EQ (9, model.userOscData[9].slotIndex);
    EXPECT_EQ (0u, model.unconfirmedOscSlots);

    const auto state = instrument.readState();
    EXPECT_EQ (moved, qztest::SocketInstrument::bytesOf (state["units"]["4"]["5"]));
    EXPECT_FALSE (state["units"]["4"].hasProperty ("2"));
    EXPECT_EQ (1, qztest::SocketInstrument::countOf (state, "1E"));
    EXPECT_EQ (0, qztest::SocketInstrument::countOf (state, "19")) << "the slots were read back";

    // The swap arrived whole before Cancel, and nothing came after it.
    const auto frames = readFrames (log);
    const auto swap = std::find_if (frames.begin(), frames.end(), isSwap);
    ASSERT_NE (swap, frames.end());
    EXPECT_LT (swap->arrivedAt, run.cancelledAt);
    EXPECT_EQ (11, swap->size);
    EXPECT_EQ (std::distance (swap, frames.end()), 1);
}
