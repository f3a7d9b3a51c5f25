/*
 * Carries out the operations on the user scale edit buffer: loading a library slot into it,
 * committing it back, pasting a template and telling the observers. Every undo manager change
 * schedules an asynchronous observer pass. transmitAndNotify() adds a live send of the committed
 * library slot while the tuning page is shown. setTuneScaleToTuningList() commits without an undo
 * step or a pass. pasteTuneScaleTemplate() goes through an undoable SetTuneScaleEditAction.
 */
#include "data/CurrentTuneScaleData.h"

#include "data/ActionSupport.h"
#include "data/ApplicationUndoManager.h"
#include "data/CurrentValueTransmitter.h"
#include "data/LibraryData.h"
#include "data/SetTuneScaleEditAction.h"
#include "data/TuningTemplates.h"
#include "data/TuningEditSupport.h"
#include "data/TuningGlobals.h"

#include <cstring>

namespace x40893_data
{
// Zeroed at static initialisation, one byte per entry of TuneScaleData's binary form.
juce::uint8 tuneScaleEditBuffer[TuneScaleData::binarySize] = {};

CurrentTuneScaleData::CurrentTuneScaleData()
{
    Singleton<application::ApplicationUndoManager>::getInstance()->addChangeListener (this);
}

CurrentTuneScaleData::~CurrentTuneScaleData()
{
    // The undo manager may have gone first at shut-down.
    if (Singleton<application::ApplicationUndoManager>::hasInstance())
        Singleton<application::ApplicationUndoManager>::getInstance()->removeChangeListener (this);

    cancelPendingUpdate();
}

void CurrentTuneScaleData::changeListenerCallback (juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

void CurrentTuneScaleData::handleAsyncUpdate()
{
    callListeners ([] (CurrentTuneScaleDataObserver& observer) { observer.currentTuneScaleDataChanged(); });
}

void CurrentTuneScaleData::loadUserScale (int index)
{
    // An invalid index returns before the buffer or the transfer copy is touched.
    if (! tuning_edit::isValidSlot (index, "TuneScale Change invalid:%03d\n"))
        return;

    const auto& slot = x40893_action::getModelLibrary().tuneScales[index];
    tuning_edit::loadSlot (slot, tuneScaleTransferData, tuneScaleEditBuffer);
    transmitAndNotify();
}

void CurrentTuneScaleData::transmitAndNotify()
{
    // The live send carries the committed library slot, not the edit buffer.
    if (tuningPageActive != 0)
    {
        if (auto* transmitter = CurrentValueTransmitter::getConnected())
            transmitter->transmitCurrentTuneScale (x40893_action::getModelLibrary().getTuneScale (getEditorScaleSlot()));
    }

    triggerAsyncUpdate();
}

void CurrentTuneScaleData::setTuneScaleToTuningList (int index)
{
    if (! tuning_edit::isValidSlot (index, "setTuneScaleToTuningList:%03d\n"))
        return;

    // The method is static, so the transfer copy is reached through the singleton.
    auto& transfer = Singleton<CurrentTuneScaleData>::getInstance()->tuneScaleTransferData;
    tuning_edit::commitEditBuffer (tuneScaleEditBuffer, transfer, x40893_action::getModelLibrary().tuneScales[index]);

    auto* transmitter = CurrentValueTransmitter::getConnected();
    // Sends the transfer copy just filled by the commit, not the library slot.
    if (tuningPageActive != 0 && transmitter != nullptr)
        transmitter->transmitCurrentTuneScale (transfer);
}

void CurrentTuneScaleData::pasteTuneScaleTemplate (unsigned int templateNumber)
{
    // Only the low 8 bits count. For example, 0x105 gives 5, and 0x1FF gives 255, which becomes 0
    // once it is at or above numTuneScaleTemplates.
    auto number = (int) (templateNumber & 0xff);
    if (number >= numTuneScaleTemplates)
        number = 0;

    // The whole buffer is overwritten before the undoable step is performed.
    std::memcpy (tuneScaleEditBuffer, tuneScaleTemplates[number], sizeof (tuneScaleEditBuffer));

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction ("PasteTuneScale");
    // Unlike the octave paste there is no transmitAndNotify() here; observers learn of it only
    // through the undo manager's change message.
    undoManager->perform (new x40893_action::SetTuneScaleEditAction (getEditorScaleSlot()));
}

int CurrentTuneScaleData::getEditorScaleSlot()
{
    // Tuning slots from 6 up are scales. For example, slot 8 gives scale 2, and slot 3 (an octave)
    // gives 0.
    return currentTuningSlot >= 6 ? currentTuningSlot - 6 : 0;
}
} // namespace x40893_data
