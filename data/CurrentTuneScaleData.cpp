#include "data/CurrentTuneScaleData.h"

#include "data/ActionSupport.h"
#include "data/ApplicationUndoManager.h"
#include "data/LibraryData.h"
#include "data/SetTuneScaleEditAction.h"
#include "data/TuningTemplates.h"
#include "midi/MidiCommunicationManager.h"
#include "tuning_ui/TuningGlobals.h"

#include <cstdio>
#include <cstring>

namespace x40893_data
{
juce::uint8 tuneScaleEditBuffer[TuneScaleData::binarySize] = {};

namespace
{
constexpr int numSlots = 6;

// Load and commit refuse a bad slot outright instead of reaching the spare.
bool isValidSlot (int index, const char* message)
{
    if ((unsigned int) index < (unsigned int) numSlots)
        return true;

    std::printf (message, index);
    std::fflush (stdout);
    return false;
}

void copyMasked (juce::uint8* destination, const juce::uint8* source)
{
    for (int i = 0; i < TuneScaleData::binarySize; ++i)
        destination[i] = (juce::uint8) (source[i] & 0x7f);
}
} // namespace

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
    if (! isValidSlot (index, "TuneScale Change invalid:%03d\n"))
        return;

    const auto& slot = x40893_action::getModelLibrary().tuneScales[index];
    std::memcpy (tuneScaleTransferData.binary, slot.binary, sizeof (tuneScaleTransferData.binary));
    tuneScaleTransferData.hash = slot.hash;
    copyMasked (tuneScaleEditBuffer, slot.binary);
    transmitAndNotify();
}

void CurrentTuneScaleData::transmitAndNotify()
{
    // The live send carries the committed library slot, not the edit buffer.
    if (tuningPageActive != 0)
    {
        const auto& slot = x40893_action::getModelLibrary().getTuneScale (getEditorScaleSlot());
        Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->transmitCurrentTuneScale (slot);
    }

    triggerAsyncUpdate();
}

void CurrentTuneScaleData::setTuneScaleToTuningList (int index)
{
    if (! isValidSlot (index, "setTuneScaleToTuningList:%03d\n"))
        return;

    auto& transfer = Singleton<CurrentTuneScaleData>::getInstance()->tuneScaleTransferData;
    copyMasked (transfer.binary, tuneScaleEditBuffer);
    transfer.updateHash();

    auto& slot = x40893_action::getModelLibrary().tuneScales[index];
    std::memcpy (slot.binary, transfer.binary, sizeof (slot.binary));
    slot.updateHash();

    if (tuningPageActive != 0)
        Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->transmitCurrentTuneScale (transfer);
}

void CurrentTuneScaleData::pasteTuneScaleTemplate (unsigned int templateNumber)
{
    auto number = (int) (templateNumber & 0xff);
    if (number >= numTuneScaleTemplates)
        number = 0;

    std::memcpy (tuneScaleEditBuffer, tuneScaleTemplates[number], sizeof (tuneScaleEditBuffer));

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction ("PasteTuneScale");
    undoManager->perform (new x40893_action::SetTuneScaleEditAction (getEditorScaleSlot()));
}

int CurrentTuneScaleData::getEditorScaleSlot()
{
    return currentTuningSlot >= 6 ? currentTuningSlot - 6 : 0;
}
} // namespace x40893_data
