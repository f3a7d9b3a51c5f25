// What Clear on a user-unit page means for the instrument: the next write of the user data carries it out.

#include "midi/TransferTestSupport.h"

#include "app/menu/ApplicationMenuManager.h"
#include "data/DataCenter.h"
#include "midi/processes/ReceiveUserDataProcess.h"
#include "midi/processes/WriteUserDataProcess.h"
#include "ui/CommandIds.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserOscStatus.h"

using namespace qztransfertest;
using S = qztest::SimulatedInstrument;

namespace
{
int run (midi::MidiCommunicationProcess& process)
{
    ProcessRunner runner (process);
    return runner.runToEnd();
}
} // namespace

TEST (EditCommandsAndTheWrite, AClearedUnitLeavesTheInstrumentAtTheNextWrite)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    bench.sim.setUnit (S::osc, 0, makeUnitRecord (1));
    bench.sim.setUnit (S::osc, 1, makeUnitRecord (2));

    auto& userData = x40893_data::DataCenter::getInstance()->userData;
    {
        x40893_midi::ReceiveUserDataProcess receive (&userData);
        ASSERT_EQ (NoError, run (receive));
    }
    ASSERT_EQ (UserUnitSlotState::OnDevice, userData.userOscData[0].state);

    // Unit 1, known here only by its header, is cleared; unit 2 is left alone.
    auto& commands = x40893_menu::ApplicationMenuManager::getInstance()->commandManager;
    ui::SelectedTabStatus::getInstance()->setSelectedTab (1, "USER OSCILLATOR");
    ui::SelectedUserOscStatus::getInstance()->setSelectedSlots ({ 0 });
    ASSERT_TRUE (commands.invokeDirectly (ui::commands::editClear, false));

    x40893_midi::WriteUserDataProcess write (&userData);
    ASSERT_EQ (NoError, run (write));

    EXPECT_EQ (-1, unitIdOnInstrument (bench.sim, S::osc, 0));
    EXPECT_EQ (2, unitIdOnInstrument (bench.sim, S::osc, 1));
    EXPECT_TRUE (userData.userOscData[0].isEmpty());
    EXPECT_EQ (UserUnitSlotState::OnDevice, userData.userOscData[1].state);
}
