#include "data/CurrentTuneOctData.h"

#include "data/ActionSupport.h"
#include "data/ApplicationUndoManager.h"
#include "data/LibraryData.h"
#include "data/SetTuneOctEditAction.h"
#include "midi/MidiCommunicationManager.h"
#include "tuning_ui/TuningGlobals.h"

#include <cstdio>
#include <cstring>

namespace x40893_data
{
juce::uint8 tuneOctEditBuffer[TuneOctData::binarySize] = {};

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
    for (int i = 0; i < TuneOctData::binarySize; ++i)
        destination[i] = (juce::uint8) (source[i] & 0x7f);
}
} // namespace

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
    if (! isValidSlot (index, "TuneOct Change invalid:%03d\n"))
        return;

    const auto& slot = x40893_action::getModelLibrary().tuneOcts[index];
    std::memcpy (tuneOctTransferData.binary, slot.binary, sizeof (tuneOctTransferData.binary));
    tuneOctTransferData.hash = slot.hash;
    copyMasked (tuneOctEditBuffer, slot.binary);
    transmitAndNotify();
}

void CurrentTuneOctData::transmitAndNotify()
{
    // The live send carries the committed library slot, not the edit buffer.
    if (tuningPageActive != 0)
    {
        const auto& slot = x40893_action::getModelLibrary().getTuneOct (getEditorOctaveSlot());
        Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->transmitCurrentTuneOct (slot);
    }

    triggerAsyncUpdate();
}

void CurrentTuneOctData::setTuneOctToTuningList (int index)
{
    if (! isValidSlot (index, "setTuneOctToTuningList:%03d\n"))
        return;

    auto& transfer = Singleton<CurrentTuneOctData>::getInstance()->tuneOctTransferData;
    copyMasked (transfer.binary, tuneOctEditBuffer);
    transfer.updateHash();

    auto& slot = x40893_action::getModelLibrary().tuneOcts[index];
    std::memcpy (slot.binary, transfer.binary, sizeof (slot.binary));
    slot.updateHash();

    if (tuningPageActive != 0)
        Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->transmitCurrentTuneOct (transfer);
}

void CurrentTuneOctData::pasteTuneOctDefault()
{
    std::memcpy (tuneOctEditBuffer, defaultTuneOctBinary.data(), sizeof (tuneOctEditBuffer));

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction ("PasteTuneOct");
    undoManager->perform (new x40893_action::SetTuneOctEditAction (getEditorOctaveSlot()));

    Singleton<CurrentTuneOctData>::getInstance()->transmitAndNotify();
}

int CurrentTuneOctData::getEditorOctaveSlot()
{
    return currentTuningSlot <= 5 ? currentTuningSlot : 0;
}
} // namespace x40893_data
