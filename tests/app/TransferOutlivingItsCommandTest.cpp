// A run the progress window gave up on (the program quits) may go on after its command has
// returned. The commands therefore hand their processes over shared, each keeping alive what it
// fills or reads besides the model: here a runner keeps the process, returns as a given-up run
// would, and only then runs it, on what the command left behind (the address sanitizer shows a
// run on freed objects).

#include "midi/TransferTestSupport.h"

#include "app/commands/MidiCommands.h"
#include "data/SelectedProgramStatus.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "ui/CommandIds.h"
#include "support/ScopedConfigHome.h"

using namespace qztransfertest;

namespace
{
class LateRunner : public x40893_midi::MidiCommunicationRunner
{
public:
    int runWithProgress (midi::MidiCommunicationProcess& process) override
    {
        kept = process.weak_from_this().lock();
        return 1;
    }

    std::shared_ptr<midi::MidiCommunicationProcess> kept;
};
} // namespace

TEST (TransferOutlivingItsCommand, RunsOnWhatItsCommandLeftBehind)
{
    ScopedConfigHome config;
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    x40893_preferences::PreferencesData::getInstance()->setBool ("WarnBeforeWriting", false);
    Singleton<ui::SelectedProgramStatus>::getInstance()->setSelectedPrograms ({ 3, 7 });

    auto owned = std::make_unique<LateRunner>();
    auto& runner = *owned;
    Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->setCommunicationRunner (std::move (owned));

    using namespace ui::commands;
    const std::pair<const char*, int> commands[] = {
        { "receive library", midiReceiveLibrary },
        { "receive programs", midiReceiveProgram },     // into a fresh library, by the selection's copy
        { "write programs", midiWriteProgram },         // by the selection's copy
        { "receive tuning", midiReceiveTuning },
        { "receive user data", midiReceiveUserData },
    };

    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (x40893_menu::performMidiCommand (command));
        ASSERT_NE (runner.kept, nullptr) << "the command's process is not shared";

        ProcessRunner late (*runner.kept);
        EXPECT_EQ (NoError, late.runToEnd());
        runner.kept.reset();
    }

    EXPECT_GT (bench.getNumExchanges(), 500);
}
