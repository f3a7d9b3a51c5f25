/*
 * Keeps which program is current as a source value plus a preset index and a program index, and
 * resolves them to a ProgramData held by the DataCenter. The setters only store indices.
 * transmitAndNotify() then hands the resolved program to the connected transmitter and schedules
 * an asynchronous observer pass. Undo manager changes schedule the same pass, but only while a
 * library program is current.
 */
#include "data/CurrentProgramData.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentValueTransmitter.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"

#include <cstdio>

namespace x40893_data
{
namespace
{
// Length of each program list. An index at or above it resolves to the fallback program rather
// than indexing the list.
constexpr int numPrograms = 500;

void printLine (const char* format, int value)
{
    std::printf (format, value);
    // Flushed so the error line shows at once even when stdout is buffered.
    std::fflush (stdout);
}
} // namespace

CurrentProgramData::CurrentProgramData()
{
    const auto& selection = Singleton<ui::SelectedProgramStatus>::getInstance()->selectedPrograms;
    // With no programs or several programs selected, the source stays NoProgram.
    if (selection.size() == 1)
        selectLibraryProgram (selection.front());

    // Registered whatever the selection, so that a library program chosen later still hears of
    // undo and redo; the callback itself ignores them unless a library program is current.
    Singleton<application::ApplicationUndoManager>::getInstance()->addChangeListener (this);
}

CurrentProgramData::~CurrentProgramData()
{
    // The undo manager may have gone first at shut-down (it was created after this object).
    if (Singleton<application::ApplicationUndoManager>::hasInstance())
        Singleton<application::ApplicationUndoManager>::getInstance()->removeChangeListener (this);

    // Drops a pending observer pass so handleAsyncUpdate cannot run on a destroyed object.
    cancelPendingUpdate();
}

void CurrentProgramData::selectLibraryProgram (int newProgramIndex)
{
    source = LibraryProgram;
    // -1 marks that no preset is involved.
    presetIndex = -1;
    programIndex = newProgramIndex;
}

void CurrentProgramData::selectPresetProgram (int newPresetIndex, int newProgramIndex)
{
    source = PresetProgram;
    presetIndex = newPresetIndex;
    programIndex = newProgramIndex;
}

void CurrentProgramData::clearProgram()
{
    source = NoProgram;
    presetIndex = -1;
    programIndex = -1;
}

void CurrentProgramData::transmitAndNotify()
{
    // With NoProgram nothing is sent, but the observers are still told.
    if (source != NoProgram)
        if (auto* transmitter = CurrentValueTransmitter::getConnected())
            transmitter->transmitCurrentProgram (getProgramData());

    // Several calls before the message loop runs collapse into one observer pass.
    triggerAsyncUpdate();
}

const ProgramData& CurrentProgramData::getProgramData() const
{
    auto* dataCenter = Singleton<DataCenter>::getInstance();

    if (source == LibraryProgram)
    {
        // Order of checks: too high gives the fallback; negative prints a line and gives the spare
        // program. For example, 500 gives the fallback, and -1 prints "Program Number Error: -1"
        // and returns library.spareProgram.
        if (programIndex >= numPrograms)
            return fallbackProgramData();

        if (programIndex < 0)
        {
            printLine ("Program Number Error: %d\n", programIndex);
            return dataCenter->library.spareProgram;
        }

        return dataCenter->library.programs[programIndex];
    }

    if (source == PresetProgram)
    {
        auto& presets = dataCenter->presetLibrary;
        // Checked before getPresetData, so a preset index at or above the count never reaches it.
        if (presetIndex >= presets.getNumPresets() || programIndex >= numPrograms)
            return fallbackProgramData();

        auto& preset = presets.getPresetData (presetIndex);
        if (programIndex < 0)
        {
            printLine ("Preset Program Number Error: %d\n", programIndex);
            return preset.spareProgram;
        }

        return preset.programs[programIndex];
    }

    // Reached for NoProgram and for any other source value.
    return fallbackProgramData();
}

void CurrentProgramData::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // While a preset program or no program is current, undo history changes are ignored.
    if (source == LibraryProgram)
        triggerAsyncUpdate();
}

void CurrentProgramData::handleAsyncUpdate()
{
    callListeners ([] (CurrentProgramDataObserver& observer) { observer.currentProgramDataChanged(); });
}
} // namespace x40893_data
