/*
 * Checks the library transfers against the simulated instrument on virtual ports: whole-library
 * receive and write, selected-program receive and write, the progress each reports, and runs that
 * stop at the inquiry. Each test drives a process through ProcessRunner and compares the data with
 * the simulator's arrays and the requests the bench logged, which `describe` turns into (function,
 * number) pairs. Requests pile up on one bench across the runs of a test, so a later run's
 * requests are picked out by position.
 */
#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveSelectedProgramProcess.h"
#include "midi/processes/WriteLibraryProcess.h"
#include "midi/processes/WriteSelectedProgramProcess.h"

#include <cstring>

using namespace qztransfertest;
using x40893_data::LibraryData;

namespace
{
    // Favourites sit in two rows of eight: k = 11 is row 1, column 3.
    int favouriteOf (const LibraryData& library, int k)
    {
        return library.favorites.programNumbers[k / 8][k % 8];
    }

    // A library unlike both the initial one and the simulator's.
    LibraryData makeLibrary (juce::Random& random)
    {
        // Every byte is random, so a match with the instrument afterwards can only come from the
        // transfer.
        LibraryData library;
        for (auto& p : library.programs)
        {
            // Program bytes take the full 0..255 range.
            for (auto& b : p.binary)
                b = (juce::uint8) random.nextInt (256);
            // The hash is redone after the binary changes so that it matches the new bytes.
            p.updateHash();
        }
        for (auto& s : library.tuneScales)
        {
            // Scale and octave bytes stay below 128.
            for (auto& b : s.binary)
                b = (juce::uint8) random.nextInt (128);
            s.updateHash();
        }
        for (auto& o : library.tuneOcts)
        {
            for (auto& b : o.binary)
                b = (juce::uint8) random.nextInt (128);
            o.updateHash();
        }
        // The favourites are valid program numbers, 0..499.
        for (int k = 0; k < 16; ++k)
            library.favorites.programNumbers[k / 8][k % 8] = random.nextInt (500);
        return library;
    }

    // The requests of a run: identity first, then the function codes and their numbers.
    std::vector<std::pair<int, int>> describe (const std::vector<Bytes>& requests)
    {
        std::vector<std::pair<int, int>> result;
        for (auto& r : requests)
        {
            // Only a request longer than six bytes whose second byte is 0x7D is read as a function
            // request. Anything else is counted as the identity inquiry.
            if (r.size() > 6 && r[1] == 0x7D)
            {
                const int fn = r[6];
                // A program number comes in two 7-bit bytes, low byte first: 499 is sent as 0x73,
                // 0x03, and 0x73 | (3 << 7) = 499. Scale and octave numbers take one byte, and any
                // other function gets -1.
                const int number = (fn == 0x1C || fn == 0x4C) ? (r[7] | (r[8] << 7))
                                 : (fn == 0x14 || fn == 0x15 || fn == 0x44 || fn == 0x45) ? r[7] : -1;
                result.emplace_back (fn, number);
            }
            else
            {
                result.emplace_back (0x7E, -1);
            }
        }
        return result;
    }

    class TransferLibrary : public ::testing::Test
    {
    protected:
        // With no open ports, every test stops here before it starts a run.
        void SetUp() override { ASSERT_TRUE (bench.portsOpen); }

        // Returns the process's final code: NoError, or the code it failed with.
        int run (midi::MidiCommunicationProcess& process)
        {
            ProcessRunner runner (process);
            return runner.runToEnd();
        }

        InstrumentOnVirtualPorts bench;
    };
}

TEST_F (TransferLibrary, ReceivingTheLibraryGivesTheInstrumentsLibraryInRequestOrder)
{
    bench.sim.setFavourite (3, 0x1234);   // no range test: a 16-bit value arrives as it is
    // The inquiry learns this channel, and every later request then carries it as byte 0x35.
    bench.sim.deviceChannel = 5;

    LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);
    ASSERT_EQ (NoError, run (process));

    for (int n = 0; n < 500; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, bench.sim.programs[(size_t) n].data(), 1024)) << "program " << n;

    // The receive works out the hash from the bytes it took, and it does not fill in the
    // programmer text.
    x40893_data::ProgramData check;
    std::memcpy (check.binary, bench.sim.programs[123].data(), 1024);
    check.updateHash();
    EXPECT_EQ (check.hash, target.programs[123].hash);
    EXPECT_TRUE (target.programs[123].information.programmer.isEmpty());

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (bench.sim.getFavourite (k), favouriteOf (target, k)) << "favourite " << k;
    EXPECT_EQ (0x1234, favouriteOf (target, 3));

    // Each scale is 384 bytes and each octave 36.
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ (0, std::memcmp (target.tuneScales[(size_t) n].binary, bench.sim.scales[(size_t) n].data(), 384)) << "scale " << n;
        EXPECT_EQ (0, std::memcmp (target.tuneOcts[(size_t) n].binary, bench.sim.octaves[(size_t) n].data(), 36)) << "octave " << n;
    }

    // identity, programs 0..499, global data, scales 0..5, octaves 0..5
    std::vector<std::pair<int, int>> expected { { 0x7E, -1 } };
    // 1 + 500 + 1 + 6 + 6 = 514 requests: programs first, then the global data, which holds the
    // favourites, then the tunings.
    for (int n = 0; n < 500; ++n)
        expected.emplace_back (0x1C, n);
    expected.emplace_back (0x0E, -1);
    for (int n = 0; n < 6; ++n)
        expected.emplace_back (0x14, n);
    for (int n = 0; n < 6; ++n)
        expected.emplace_back (0x15, n);
    EXPECT_EQ (expected, describe (bench.getRequests()));

    // Every request after the inquiry carries the channel the inquiry learned.
    for (auto& r : bench.getRequests())
        if (r[1] == 0x7D)
            ASSERT_EQ (0x35, r[2]);

    // The status text stays that of the phase even after the run has ended.
    EXPECT_FLOAT_EQ (1.0f, process.getProgress());
    EXPECT_EQ (juce::String ("Receiving library"), process.getStatusMessage());
    EXPECT_TRUE (process.getDetailMessage().isEmpty());
}

TEST_F (TransferLibrary, ReceivingKeepsTheTuningTextsOfTheTarget)
{
    LibraryData target;
    // The receive replaces the binary and the hash, but this text must survive it.
    target.tuneScales[2].information.programmer = "Kept";
    x40893_midi::ReceiveLibraryProcess process (&target);
    ASSERT_EQ (NoError, run (process));
    EXPECT_EQ (juce::String ("Kept"), target.tuneScales[2].information.programmer);

    x40893_data::TuneScaleData check;
    std::memcpy (check.binary, bench.sim.scales[2].data(), 384);
    check.updateHash();
    EXPECT_EQ (check.hash, target.tuneScales[2].hash);
}

TEST_F (TransferLibrary, WritingTheLibraryGivesTheInstrumentTheLibraryAndKeepsOtherGlobalBytes)
{
    // The fixed seed makes each run of the test give the same library.
    juce::Random random (11);
    auto source = makeLibrary (random);
    // Row 1, column 7 is favourite 15, so 0x12345 should arrive as 0x2345.
    source.favorites.programNumbers[1][7] = 0x12345;   // goes out as its low 16 bits
    const auto globalBefore = bench.sim.globalData;

    x40893_midi::WriteLibraryProcess process (&source);
    ASSERT_EQ (NoError, run (process));

    for (int n = 0; n < 500; ++n)
        ASSERT_EQ (0, std::memcmp (source.programs[(size_t) n].binary, bench.sim.programs[(size_t) n].data(), 1024)) << "program " << n;
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ (0, std::memcmp (source.tuneScales[(size_t) n].binary, bench.sim.scales[(size_t) n].data(), 384)) << "scale " << n;
        EXPECT_EQ (0, std::memcmp (source.tuneOcts[(size_t) n].binary, bench.sim.octaves[(size_t) n].data(), 36)) << "octave " << n;
    }
    // Favourite 15 is left out here because it is checked on its own below.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ (favouriteOf (source, k), bench.sim.getFavourite (k)) << "favourite " << k;
    EXPECT_EQ (0x2345, bench.sim.getFavourite (15));

    // Bytes 28..59 hold the 16 two-byte favourites, and they are the only global bytes that may
    // change. The global data is requested before its dump goes out, as the request list below
    // shows.
    for (int i = 0; i < 80; ++i)
        if (i < 28 || i >= 60)
            ASSERT_EQ (globalBefore[(size_t) i], bench.sim.globalData[(size_t) i]) << "global byte " << i;

    // identity, program dumps 0..499, scale dumps, octave dumps, global request, global dump
    std::vector<std::pair<int, int>> expected { { 0x7E, -1 } };
    for (int n = 0; n < 500; ++n)
        expected.emplace_back (0x4C, n);
    for (int n = 0; n < 6; ++n)
        expected.emplace_back (0x44, n);
    for (int n = 0; n < 6; ++n)
        expected.emplace_back (0x45, n);
    expected.emplace_back (0x0E, -1);
    expected.emplace_back (0x51, -1);
    EXPECT_EQ (expected, describe (bench.getRequests()));
}

TEST_F (TransferLibrary, SelectedProgramsTravelInSelectionOrder)
{
    // The 5 appears twice, so it is requested twice and written twice.
    const std::vector<int> selection { 5, 3, 5, 499 };

    {
        LibraryData target;
        x40893_midi::ReceiveSelectedProgramProcess process (&selection, &target);
        ASSERT_EQ (NoError, run (process));

        for (int n : selection)
            EXPECT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, bench.sim.programs[(size_t) n].data(), 1024));
        // Program 4 is not in the selection, so it must keep the default.
        EXPECT_TRUE (target.programs[4] == LibraryData().programs[4]);   // nothing else was touched
        // With four numbers the progress ends at 3/4, not at 1.
        EXPECT_FLOAT_EQ (3.0f / 4.0f, process.getProgress());
    }

    const std::vector<std::pair<int, int>> received { { 0x7E, -1 }, { 0x1C, 5 }, { 0x1C, 3 }, { 0x1C, 5 }, { 0x1C, 499 } };
    EXPECT_EQ (received, describe (bench.getRequests()));

    juce::Random random (3);
    const auto source = makeLibrary (random);
    // Program 4 is not written, so the simulator's copy must not change.
    const auto programBefore = bench.sim.programs[4];
    {
        x40893_midi::WriteSelectedProgramProcess process (&selection, &source);
        ASSERT_EQ (NoError, run (process));
    }

    for (int n : selection)
        EXPECT_EQ (0, std::memcmp (source.programs[(size_t) n].binary, bench.sim.programs[(size_t) n].data(), 1024));
    EXPECT_EQ (programBefore, bench.sim.programs[4]);

    auto all = describe (bench.getRequests());
    // The first five requests belong to the receive run above, so they are skipped.
    const std::vector<std::pair<int, int>> written (all.begin() + 5, all.end());
    const std::vector<std::pair<int, int>> expectedWrites { { 0x7E, -1 }, { 0x4C, 5 }, { 0x4C, 3 }, { 0x4C, 5 }, { 0x4C, 499 } };
    EXPECT_EQ (expectedWrites, written);
}

// The progress the dialog shows as each request goes out, i.e. after the exchange before it.
TEST_F (TransferLibrary, ProgressRestartsForEachPhaseAndCountsWhatIsDone)
{
    // The hook reads the progress while the run is under way, so the mutex guards `seen` and
    // `current` between it and the test.
    std::mutex m;
    std::vector<float> seen;
    midi::MidiCommunicationProcess* current = nullptr;
    bench.beforeAnswer = [&] (const Bytes&)
    {
        std::lock_guard<std::mutex> l (m);
        seen.push_back (current->getProgress());
    };

    // Points the hook at the process, clears what was seen, runs the process to its end and
    // returns one progress value per request.
    auto progressAt = [&] (midi::MidiCommunicationProcess& process)
    {
        {
            std::lock_guard<std::mutex> l (m);
            seen.clear();
            current = &process;
        }
        EXPECT_EQ (NoError, run (process));
        std::lock_guard<std::mutex> l (m);
        return seen;
    };

    {
        LibraryData target;
        x40893_midi::ReceiveLibraryProcess process (&target);
        // Entry i is taken just before request i is answered: entry 0 is the inquiry and entry n +
        // 1 is program n.
        const auto p = progressAt (process);
        ASSERT_EQ (1u + 500 + 1 + 6 + 6, p.size());
        EXPECT_FLOAT_EQ (0.0f, p[1]);                     // program 0
        EXPECT_FLOAT_EQ (10.0f / 500.0f, p[12]);          // program 11, after program 10
        EXPECT_FLOAT_EQ (499.0f / 500.0f, p[501]);        // the global data
        EXPECT_FLOAT_EQ (1.0f, p[502]);                   // scale 0, after the favourites
        EXPECT_FLOAT_EQ (2.0f / 6.0f, p[505]);            // scale 3
        EXPECT_FLOAT_EQ (1.0f, p[508]);                   // octave 0, after the scales
        EXPECT_FLOAT_EQ (4.0f / 6.0f, p[513]);            // octave 5
        EXPECT_FLOAT_EQ (1.0f, process.getProgress());
    }

    {
        juce::Random random (7);
        const auto source = makeLibrary (random);
        x40893_midi::WriteLibraryProcess process (&source);
        const auto p = progressAt (process);
        ASSERT_EQ (1u + 500 + 6 + 6 + 2, p.size());
        // The write's progress also counts items that are done, and it starts over at each new
        // phase.
        EXPECT_FLOAT_EQ (499.0f / 500.0f, p[501]);        // scale 0
        EXPECT_FLOAT_EQ (0.0f, p[502]);                   // scale 1: a new phase
        EXPECT_FLOAT_EQ (5.0f / 6.0f, p[507]);            // octave 0
        EXPECT_FLOAT_EQ (5.0f / 6.0f, p[513]);            // global data request
        EXPECT_FLOAT_EQ (5.0f / 6.0f, p[514]);            // global data dump
    }

    {
        const std::vector<int> selection { 5, 3, 5 };
        LibraryData target;
        x40893_midi::ReceiveSelectedProgramProcess process (&selection, &target);
        const auto p = progressAt (process);
        // Three programs plus the inquiry make four requests, and the run ends at 2/3.
        ASSERT_EQ (4u, p.size());
        EXPECT_FLOAT_EQ (1.0f / 3.0f, p[3]);
        EXPECT_FLOAT_EQ (2.0f / 3.0f, process.getProgress());
    }
}

TEST_F (TransferLibrary, AnEmptySelectionOnlyAsksWhoIsThere)
{
    // With an empty selection, each process only sends the identity inquiry and then succeeds.
    const std::vector<int> none;
    LibraryData target;
    x40893_midi::ReceiveSelectedProgramProcess receive (&none, &target);
    EXPECT_EQ (NoError, run (receive));

    const LibraryData source;
    x40893_midi::WriteSelectedProgramProcess write (&none, &source);
    EXPECT_EQ (NoError, run (write));

    // Both runs are on the same bench, so one inquiry from each appears.
    EXPECT_EQ ((std::vector<int> { 0x7E, 0x7E }), bench.getFunctions());
}

TEST_F (TransferLibrary, AnotherDeviceAnsweringStopsEveryRunAtTheInquiry)
{
    // The inquiry's answer now carries this family code, and the run stops with ErrorTargetDevice.
    bench.sim.familyCode = 0x152;
    LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);
    EXPECT_EQ (ErrorTargetDevice, run (process));
    // Only the inquiry was exchanged: no program request went out.
    EXPECT_EQ (1, bench.getNumExchanges());
    EXPECT_EQ (juce::String ("Another device answered."), process.getStatusMessage());
    EXPECT_EQ (juce::String ("Connect the instrument."), process.getDetailMessage());
}
