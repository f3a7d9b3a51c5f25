// What the user-unit edits mean for the instrument: the next write of the user data carries them out.

#include "midi/TransferTestSupport.h"

#include "app/menu/ApplicationMenuManager.h"
#include "base/CQRVClipboard.h"
#include "data/DataCenter.h"
#include "files/UserUnitRecord.h"
#include "midi/ReceiveUserDataProcess.h"
#include "midi/WriteUserDataProcess.h"
#include "ui/CommandIds.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserOscStatus.h"

#include <cstdlib>
#include <unistd.h>

using namespace qztransfertest;
using S = qztest::SimulatedInstrument;

namespace
{
// A record the clipboard takes: a whole oscillator unit.
juce::MemoryBlock oscillatorRecord()
{
    UserUnitHeader header;
    header.setTarget ((juce::uint16) (UserUnitModuleOsc | (2 << 8)));
    header.setName ("Pasted", 6);
    juce::MemoryBlock payload (unitModuleMagic[UserUnitModuleOsc], 4);
    payload.append ("code", 4);
    return UserUnitRecord::assemble (header, payload);
}

int run (midi::MidiCommunicationProcess& process)
{
    ProcessRunner runner (process);
    return runner.runToEnd();
}
} // namespace

TEST (EditCommandsAndTheWrite, AClearedUnitLeavesTheInstrumentAndAPastedOneIsWritten)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
    CQRVClipboard::setSelectionName ("QZ_TEST_EDIT_WRITE_" + juce::String (::getpid()));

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
    userData.userOscData[5] = x40893_data::UserOscData (oscillatorRecord());

    auto& commands = x40893_menu::ApplicationMenuManager::getInstance()->commandManager;
    ui::SelectedTabStatus::getInstance()->setSelectedTab (1, "USER OSCILLATOR");
    auto select = [] (int slot) { ui::SelectedUserOscStatus::getInstance()->setSelectedSlots ({ slot }); };

    // Unit 1, known only by its header, is cleared; the loaded unit is cut from 5 and pasted at 3.
    select (0);
    ASSERT_TRUE (commands.invokeDirectly (ui::commands::editClear, false));
    select (5);
    ASSERT_TRUE (commands.invokeDirectly (ui::commands::editCut, false));
    select (3);
    ASSERT_TRUE (commands.invokeDirectly (ui::commands::editPaste, false));

    x40893_midi::WriteUserDataProcess write (&userData);
    ASSERT_EQ (NoError, run (write));

    EXPECT_EQ (-1, unitIdOnInstrument (bench.sim, S::osc, 0));
    EXPECT_EQ (2, unitIdOnInstrument (bench.sim, S::osc, 1));
    EXPECT_EQ (-1, unitIdOnInstrument (bench.sim, S::osc, 5));
    const auto& written = bench.sim.units.at (S::osc).at (3);
    ASSERT_TRUE (written.occupied);
    EXPECT_EQ (juce::MemoryBlock (written.record.data(), written.record.size()), oscillatorRecord());
    EXPECT_EQ (UserUnitSlotState::OnDevice, userData.userOscData[3].state);
    EXPECT_EQ (3, userData.userOscData[3].slotIndex);

    CQRVClipboard::setSelectionName (CQRVClipboard::defaultSelectionName);
}
