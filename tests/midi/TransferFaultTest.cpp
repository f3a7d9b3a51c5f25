// Every modal transfer against an instrument that cancels, stays silent, refuses, answers
// short or answers as another maker at the inquiry, the first, a middle and the last exchange.

#include "TransferTestSupport.h"

#include "data/DataCenter.h"
#include "data/LibraryData.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveSelectedProgramProcess.h"
#include "midi/processes/ReceiveTuneOctProcess.h"
#include "midi/processes/ReceiveTuneScaleProcess.h"
#include "midi/processes/ReceiveUserDataProcess.h"
#include "midi/processes/TransmitTuneOctProcess.h"
#include "midi/processes/TransmitTuneScaleProcess.h"
#include "midi/processes/WriteLibraryProcess.h"
#include "midi/processes/WriteSelectedProgramProcess.h"
#include "midi/processes/WriteUserDataProcess.h"

#include <set>

using namespace qztransfertest;
using x40893_data::LibraryData;

namespace
{
// One transfer set up on the bench: the process, the objects it works on, and what must hold
// of them after a run that did not succeed.
struct Transfer
{
    virtual ~Transfer() = default;
    virtual midi::MidiCommunicationProcess& process() = 0;
    virtual void checkAfterFailure (InstrumentOnVirtualPorts&) {}
};

LibraryData& modelLibrary() { return Singleton<x40893_data::DataCenter>::getInstance()->library; }

// The receive processes fill a target of their own; the model is never reached.
struct ReceiveLibrary : Transfer
{
    explicit ReceiveLibrary (InstrumentOnVirtualPorts&) { modelLibrary(); }
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts&) override
    {
        EXPECT_TRUE (modelLibrary().programs[0] == LibraryData().programs[0]);
        EXPECT_TRUE (modelLibrary().favorites == LibraryData().favorites);
    }
    LibraryData target;
    x40893_midi::ReceiveLibraryProcess p { &target };
};

struct ReceiveSelected : Transfer
{
    explicit ReceiveSelected (InstrumentOnVirtualPorts&) { modelLibrary(); }
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts&) override
    {
        EXPECT_TRUE (modelLibrary().programs[250] == LibraryData().programs[250]);
    }
    std::vector<int> numbers { 7, 250, 499 };
    LibraryData target;
    x40893_midi::ReceiveSelectedProgramProcess p { &numbers, &target };
};

// The write processes only read their source.
struct WriteLibrary : Transfer
{
    explicit WriteLibrary (InstrumentOnVirtualPorts&)
    {
        source.programs[3].setProgramName ("Changed");
        copy = source;
    }
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts&) override
    {
        EXPECT_TRUE (source.programs[3] == copy.programs[3]);
        EXPECT_TRUE (source.favorites == copy.favorites);
    }
    LibraryData source, copy;
    x40893_midi::WriteLibraryProcess p { &source };
};

struct WriteSelected : Transfer
{
    explicit WriteSelected (InstrumentOnVirtualPorts&) {}
    midi::MidiCommunicationProcess& process() override { return p; }
    std::vector<int> numbers { 499, 0, 42 };
    LibraryData source;
    x40893_midi::WriteSelectedProgramProcess p { &numbers, &source };
};

// A single-tuning receive changes its target only when the whole run succeeds.
template <typename Data, typename Process>
struct ReceiveTuning : Transfer
{
    explicit ReceiveTuning (InstrumentOnVirtualPorts&)
    {
        target.information.programmer = "Mine";
        target.binary[4] = 99;
        target.updateHash();
        copy = target;
    }
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts&) override { EXPECT_TRUE (target == copy); }
    Data target, copy;
    Process p { 3, &target };
};

template <typename Data, typename Process>
struct WriteTuning : Transfer
{
    explicit WriteTuning (InstrumentOnVirtualPorts&) {}
    midi::MidiCommunicationProcess& process() override { return p; }
    Data source;
    Process p { 5, &source };
};

struct ReceiveUserData : Transfer
{
    explicit ReceiveUserData (InstrumentOnVirtualPorts& bench) : scenario (bench.sim)
    {
        Singleton<x40893_data::DataCenter>::getInstance()->userData = scenario.model;
    }
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts&) override
    {
        const auto& model = Singleton<x40893_data::DataCenter>::getInstance()->userData;
        EXPECT_TRUE (model.userOscData[0] == scenario.model.userOscData[0]);
        EXPECT_TRUE (model.userRevFXData[7] == scenario.model.userRevFXData[7]);
    }
    UserUnitScenario scenario;
    x40893_data::UserData target;
    x40893_midi::ReceiveUserDataProcess p { &target };
};

// The write changes the model in place as the instrument confirms each step: wherever it
// stops, the model says where each unit is, and a later write finishes the job.
struct WriteUserData : Transfer
{
    explicit WriteUserData (InstrumentOnVirtualPorts& bench) : scenario (bench.sim) {}
    midi::MidiCommunicationProcess& process() override { return p; }
    void checkAfterFailure (InstrumentOnVirtualPorts& bench) override
    {
        EXPECT_EQ ("", findModelMismatch (scenario.model, bench.sim));

        bench.setFault (-1, Fault::none);
        x40893_midi::WriteUserDataProcess again (&scenario.model);
        ProcessRunner runner (again);
        ASSERT_EQ (NoError, runner.runToEnd());
        expectScenarioUnitsOnInstrument (bench.sim);
    }
    UserUnitScenario scenario;
    x40893_midi::WriteUserDataProcess p { &scenario.model };
};

struct TransferKind
{
    const char* name;
    int exchanges;       // of a run that succeeds, the inquiry included
    bool cancellable;
    bool userUnits;
    std::function<std::unique_ptr<Transfer> (InstrumentOnVirtualPorts&)> make;
};

template <typename T>
std::function<std::unique_ptr<Transfer> (InstrumentOnVirtualPorts&)> maker()
{
    return [] (InstrumentOnVirtualPorts& b) { return std::make_unique<T> (b); };
}

const std::vector<TransferKind>& transferKinds()
{
    static const std::vector<TransferKind> kinds {
        { "ReceiveLibrary", 1 + 500 + 1 + 6 + 6, true, false, maker<ReceiveLibrary>() },
        { "ReceiveSelectedPrograms", 4, true, false, maker<ReceiveSelected>() },
        { "WriteLibrary", 1 + 500 + 6 + 6 + 2, true, false, maker<WriteLibrary>() },
        { "WriteSelectedPrograms", 4, true, false, maker<WriteSelected>() },
        { "ReceiveTuneScale", 2, false, false, maker<ReceiveTuning<x40893_data::TuneScaleData, x40893_midi::ReceiveTuneScaleProcess>>() },
        { "ReceiveTuneOct", 2, false, false, maker<ReceiveTuning<x40893_data::TuneOctData, x40893_midi::ReceiveTuneOctProcess>>() },
        { "WriteTuneScale", 2, false, false, maker<WriteTuning<x40893_data::TuneScaleData, x40893_midi::TransmitTuneScaleProcess>>() },
        { "WriteTuneOct", 2, false, false, maker<WriteTuning<x40893_data::TuneOctData, x40893_midi::TransmitTuneOctProcess>>() },
        { "ReceiveUserData", 1 + 48, true, true, maker<ReceiveUserData>() },
        { "WriteUserData", UserUnitScenario::writeExchanges, true, true, maker<WriteUserData>() },
    };
    return kinds;
}

struct FaultCase
{
    int kind;
    int exchange;
    Fault fault;
};

std::vector<FaultCase> allCases()
{
    std::vector<FaultCase> cases;
    for (int k = 0; k < (int) transferKinds().size(); ++k)
    {
        const auto& kind = transferKinds()[(size_t) k];
        const std::set<int> positions { 0, 1, kind.exchanges / 2, kind.exchanges - 1 };

        for (int exchange : positions)
            for (auto f : { Fault::cancel, Fault::silent, Fault::nak, Fault::shortReply, Fault::foreign, Fault::unitError })
                if ((f != Fault::cancel || kind.cancellable) && (f != Fault::unitError || kind.userUnits))
                    cases.push_back ({ k, exchange, f });
    }
    return cases;
}

void PrintTo (const FaultCase& c, std::ostream* os)
{
    *os << transferKinds()[(size_t) c.kind].name << " exchange " << c.exchange << " " << faultName (c.fault);
}

class TransferFault : public ::testing::TestWithParam<FaultCase> {};
} // namespace

TEST_P (TransferFault, EndsWithItsCodeAndLeavesTheModelTrue)
{
    const auto c = GetParam();
    const auto& kind = transferKinds()[(size_t) c.kind];

    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    auto transfer = kind.make (bench);
    auto& process = transfer->process();

    ProcessRunner runner (process);
    bench.setFault (c.exchange, c.fault, &runner);
    const int result = runner.runToEnd();

    const auto functions = bench.getFunctions();
    ASSERT_GT ((int) functions.size(), c.exchange) << "the run ended before exchange " << c.exchange;
    const int expected = expectedCode (functions[(size_t) c.exchange], c.fault);
    EXPECT_EQ (expected, result) << "function " << functions[(size_t) c.exchange];
    EXPECT_FALSE (process.isSucceeded (result));

    // Nothing goes out after the exchange that failed. A cancel takes effect at the next
    // cancel test, which follows every exchange but the inquiry; after the inquiry, at most
    // one slot step of a user-unit run comes first. A unit swap or write that got no readable
    // reply is followed by the status requests that read its slots back, and nothing else.
    const int allowedAfter = (c.fault == Fault::cancel && c.exchange == 0 && kind.userUnits) ? 1 : 0;
    const int failed = functions[(size_t) c.exchange];
    const int readBacks = expected != ErrorTimeout || ! kind.userUnits ? 0 : failed == 0x1E ? 2 : failed == 0x4A ? 1 : 0;
    if (readBacks == 0)
        EXPECT_LE ((int) functions.size(), c.exchange + 1 + allowedAfter);
    else
        EXPECT_EQ (std::vector<int> ((size_t) readBacks, 0x19),
                   std::vector<int> (functions.begin() + c.exchange + 1, functions.end()));

    if (c.fault == Fault::cancel)
    {
        EXPECT_EQ (juce::String ("Canceled."), process.getStatusMessage());
        EXPECT_TRUE (process.getDetailMessage().isEmpty());
    }
    else
    {
        // The progress dialog shows these; none of them may be empty. A unit clear left without
        // a readable reply is not read back: the detail says that it is unconfirmed.
        const bool clearUnconfirmed = kind.userUnits && failed == 0x1B && (expected == ErrorTimeout || expected == ErrorMessageBroken);
        EXPECT_EQ (getErrorStatusMessage (expected), process.getStatusMessage());
        EXPECT_EQ (clearUnconfirmed ? juce::String ("Unconfirmed.") : getErrorDetailMessage (expected), process.getDetailMessage());
        EXPECT_TRUE (process.getStatusMessage().isNotEmpty());
        EXPECT_TRUE (process.getDetailMessage().isNotEmpty());
    }

    transfer->checkAfterFailure (bench);
}

INSTANTIATE_TEST_SUITE_P (AtEveryStage, TransferFault, ::testing::ValuesIn (allCases()),
                          [] (const ::testing::TestParamInfo<FaultCase>& info)
                          {
                              const auto& c = info.param;
                              return std::string (transferKinds()[(size_t) c.kind].name) + "_" + std::to_string (c.exchange)
                                   + "_" + faultName (c.fault);
                          });
