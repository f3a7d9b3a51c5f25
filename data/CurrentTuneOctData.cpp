/*
 * Carries out the operations on the user octave edit buffer: loading a library slot into it,
 * committing it back, pasting the default and telling the observers. Every undo manager change
 * schedules an asynchronous observer pass. transmitAndNotify() adds a live send of the committed
 * library slot while the tuning page is shown. A commit through setTuneOctToTuningList() adds no
 * undo step and no pass. pasteTuneOctDefault() goes through an undoable SetTuneOctEditAction.
 */
#include "data/CurrentTuneOctData.h"

#include "data/ActionSupport.h"
#include "data/ApplicationUndoManager.h"
#include "data/CurrentValueTransmitter.h"
#include "data/LibraryData.h"
#include "data/SetTuneOctEditAction.h"
#include "data/TuningEditSupport.h"
#include "data/TuningGlobals.h"

#include <cstring>

namespace x40893_data
{
// Zeroed at static initialisation, one byte per entry of TuneOctData's binary form.
juce::uint8 tuneOctEditBuffer[TuneOctData::binarySize] = {};

CurrentTuneOctData::CurrentTuneOctData()
{
    Singleton<application::ApplicationUndoManager>::getInstance()->addChangeListener (this);
}

CurrentTuneOctData::~CurrentTuneOctData()
{
    // The undo manager may have gone first at shut-down.
    if (Singleton<application::ApplicationUndoManager>::hasInstance())
        Singleton<application::ApplicationUndoManager>::getInstance()->removeChangeListener (this);

    cancelPendingUpdate();
}

void CurrentTuneOctData::changeListenerCallback (juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

void CurrentTuneOctData::handleAsyncUpdate()
{
    callListeners ([] (CurrentTuneOctDataObserver& observer) { observer.currentTuneOctDataChanged(); });
}

void CurrentTuneOctData::loadUserOctave (int index)
{
    // An invalid index returns before the buffer or the transfer copy is touched.
    if (! tuning_edit::isValidSlot (index, "TuneOct Change invalid:%03d\n"))
        return;

    const auto& slot = x40893_action::getModelLibrary().tuneOcts[index];
    tuning_edit::loadSlot (slot, tuneOctTransferData, tuneOctEditBuffer);
    transmitAndNotify();
}

void CurrentTuneOctData::transmitAndNotify()
{
    // The live send carries the committed library slot, not the edit buffer.
    if (tuningPageActive != 0)
    {
        if (auto* transmitter = CurrentValueTransmitter::getConnected())
            transmitter->transmitCurrentTuneOct (x40893_action::getModelLibrary().getTuneOct (getEditorOctaveSlot()));
    }

    triggerAsyncUpdate();
}

void CurrentTuneOctData::setTuneOctToTuningList (int index)
{
    if (! tuning_edit::isValidSlot (index, "setTuneOctToTuningList:%03d\n"))
        return;

    // The method is static, so the transfer copy is reached through the singleton.
    auto& transfer = Singleton<CurrentTuneOctData>::getInstance()->tuneOctTransferData;
    tuning_edit::commitEditBuffer (tuneOctEditBuffer, transfer, x40893_action::getModelLibrary().tuneOcts[index]);

    auto* transmitter = CurrentValueTransmitter::getConnected();
    // Sends the transfer copy just filled by the commit, not the library slot.
    if (tuningPageActive != 0 && transmitter != nullptr)
        transmitter->transmitCurrentTuneOct (transfer);
}

void CurrentTuneOctData::pasteTuneOctDefault()
{
    // The whole buffer is overwritten before the undoable step is performed.
    std::memcpy (tuneOctEditBuffer, defaultTuneOctBinary.data(), sizeof (tuneOctEditBuffer));

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    // Opens its own transaction so that one undo reverts just this paste.
    undoManager->beginNewTransaction ("PasteTuneOct");
    undoManager->perform (new x40893_action::SetTuneOctEditAction (getEditorOctaveSlot()));

    // The undo manager's change message also schedules a pass; both collapse into one.
    Singleton<CurrentTuneOctData>::getInstance()->transmitAndNotify();
}

int CurrentTuneOctData::getEditorOctaveSlot()
{
    // Slots 0 to 5 are octaves and are returned as they are. For example, slot 3 gives 3, and slot
    // 8 (a scale) gives 0.
    return currentTuningSlot <= 5 ? currentTuningSlot : 0;
}
} // namespace x40893_data
