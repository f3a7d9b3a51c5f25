/*
 * Supplies the octave-specific parts for CurrentTuningData: the edit buffer, the editor's slot,
 * the transfer copy and pasting equal temperament.
 */
#include "data/tuning/CurrentTuneOctData.h"

#include "data/tuning/TuningGlobals.h"

namespace x40893_data
{
juce::uint8 tuneOctEditBuffer[TuneOctData::binarySize] = {};

int TuneOctEditKind::editorSlot()
{
    return CurrentTuneOctData::getEditorOctaveSlot();
}

TuneOctData& TuneOctEditKind::transferData (CurrentTuneOctData& model)
{
    return model.tuneOctTransferData;
}

void CurrentTuneOctData::pasteTuneOctDefault()
{
    pasteIntoEditorSlot (defaultTuneOctBinary.data(), "PasteTuneOct");
    // Sends and notifies straight after the undoable step, which the scale template paste does not
    // do.
    Singleton<CurrentTuneOctData>::getInstance()->transmitAndNotify();
}

int CurrentTuneOctData::getEditorOctaveSlot()
{
    // currentTuningSlot 3 gives octave 3; a scale slot such as 8 gives 0.
    return currentTuningSlot <= 5 ? currentTuningSlot : 0;
}
} // namespace x40893_data
