/*
 * Implements the edit-buffer operations that user scales and user octaves share, once for both
 * kinds: loading a library slot into the buffer, committing the buffer into a slot, sending a
 * tuning while the tuning page is shown, and pasting notes as an undoable step. Observers are
 * never called directly: undo-history changes and transmitAndNotify trigger an async update, and
 * handleAsyncUpdate then reaches every observer through Kind::notify. Static members reach the
 * instance through Singleton<Derived>.
 */
#include "data/tuning/CurrentTuningData.h"

#include "data/actions/ActionSupport.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/CurrentValueTransmitter.h"
#include "data/LibraryData.h"
#include "data/actions/SetTuneOctEditAction.h"
#include "data/actions/SetTuneScaleEditAction.h"
#include "data/tuning/TuningEditSupport.h"
#include "data/tuning/TuningGlobals.h"

#include <cstring>

namespace x40893_data
{
namespace
{
// The overloads pick the transmitter call by tuning type, so the template code sends either kind
// the same way.
void transmit (CurrentValueTransmitter& transmitter, const TuneScaleData& scale) { transmitter.transmitCurrentTuneScale (scale); }
void transmit (CurrentValueTransmitter& transmitter, const TuneOctData& octave)  { transmitter.transmitCurrentTuneOct (octave); }
} // namespace

template <typename Derived, typename Kind>
CurrentTuningData<Derived, Kind>::CurrentTuningData()
{
    // Every change of the undo history, including undo and redo of the tuning actions, leads to an
    // observer notification.
    Singleton<application::ApplicationUndoManager>::getInstance()->addChangeListener (this);
}

template <typename Derived, typename Kind>
CurrentTuningData<Derived, Kind>::~CurrentTuningData()
{
    // The undo manager may have gone first at shut-down.
    if (Singleton<application::ApplicationUndoManager>::hasInstance())
        Singleton<application::ApplicationUndoManager>::getInstance()->removeChangeListener (this);

    // Keeps a pending update from running handleAsyncUpdate on a destroyed object.
    cancelPendingUpdate();
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Deferred, so several changes before the message loop runs give a single notification.
    triggerAsyncUpdate();
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::handleAsyncUpdate()
{
    this->callListeners ([] (typename Kind::Observer& observer) { Kind::notify (observer); });
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::loadSlot (int index)
{
    if (! tuning_edit::isValidSlot (index, Kind::loadRefusedLine))
        return;

    const auto& slot = x40893_action::getModelLibrary().getTunings<Tuning>()[(size_t) index];
    // The static_cast holds because Derived is the class that inherits this template.
    tuning_edit::loadSlot (slot, Kind::transferData (static_cast<Derived&> (*this)), Kind::editBuffer());
    transmitAndNotify();
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::transmitAndNotify()
{
    // The live send carries the committed library slot, not the edit buffer.
    if (tuningPageActive != 0)
    {
        // With no connected instrument nothing is sent, but the observers are still notified.
        if (auto* transmitter = CurrentValueTransmitter::getConnected())
            transmit (*transmitter, x40893_action::getModelLibrary().getTuning<Tuning> (Kind::editorSlot()));
    }

    triggerAsyncUpdate();
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::commitEditBuffer (int index)
{
    if (! tuning_edit::isValidSlot (index, Kind::commitRefusedLine))
        return;

    // Static member, so the transfer copy is reached through the singleton instance.
    auto& transfer = Kind::transferData (*Singleton<Derived>::getInstance());
    auto& slot = x40893_action::getModelLibrary().getTunings<Tuning>()[(size_t) index];
    tuning_edit::commitEditBuffer (Kind::editBuffer(), transfer, slot);

    auto* transmitter = CurrentValueTransmitter::getConnected();
    // The transfer copy holds what was just committed, so the instrument receives the same bytes
    // as the slot.
    if (tuningPageActive != 0 && transmitter != nullptr)
        transmit (*transmitter, transfer);
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::transmitEditBuffer()
{
    auto* transmitter = CurrentValueTransmitter::getConnected();
    if (tuningPageActive == 0 || transmitter == nullptr)
        return;

    auto& transfer = Kind::transferData (*Singleton<Derived>::getInstance());
    // The slot's notes come first, then the masked edit buffer overwrites the binary and the hash
    // is recomputed; the library slot itself is left unchanged.
    transfer.copyNotesFrom (x40893_action::getModelLibrary().getTuning<Tuning> (Kind::editorSlot()));
    tuning_edit::copyMasked (transfer.binary, Kind::editBuffer());
    transfer.updateHash();
    transmit (*transmitter, transfer);
}

template <typename Derived, typename Kind>
void CurrentTuningData<Derived, Kind>::pasteIntoEditorSlot (const juce::uint8* notes, const char* transactionName)
{
    // Copies the buffer's whole size, so notes must point to at least that many bytes.
    std::memcpy (Kind::editBuffer(), notes, sizeof (Kind::editBuffer()));

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction (transactionName);
    // The action gets the editor's slot; juce::UndoManager takes ownership of it and performs it
    // at once.
    undoManager->perform (new typename Kind::EditAction (Kind::editorSlot()));
}

// The two kinds of tuning are the only ones.
template class CurrentTuningData<CurrentTuneScaleData, TuneScaleEditKind>;
template class CurrentTuningData<CurrentTuneOctData, TuneOctEditKind>;
} // namespace x40893_data
