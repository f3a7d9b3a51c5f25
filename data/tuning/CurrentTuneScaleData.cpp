/*
 * Supplies the scale-specific parts for CurrentTuningData: the edit buffer, the editor's slot, the
 * transfer copy and pasting a template.
 */
#include "data/tuning/CurrentTuneScaleData.h"

#include "data/tuning/TuningGlobals.h"
#include "data/tuning/TuningTemplates.h"

namespace x40893_data
{
juce::uint8 tuneScaleEditBuffer[TuneScaleData::binarySize] = {};

int TuneScaleEditKind::editorSlot()
{
    return CurrentTuneScaleData::getEditorScaleSlot();
}

TuneScaleData& TuneScaleEditKind::transferData (CurrentTuneScaleData& model)
{
    return model.tuneScaleTransferData;
}

void CurrentTuneScaleData::pasteTuneScaleTemplate (unsigned int templateNumber)
{
    // Only the low 8 bits count: 0x105 selects template 5; a number at or past
    // numTuneScaleTemplates falls back to template 0.
    auto number = (int) (templateNumber & 0xff);
    if (number >= numTuneScaleTemplates)
        number = 0;

    pasteIntoEditorSlot (tuneScaleTemplates[number], "PasteTuneScale");
}

int CurrentTuneScaleData::getEditorScaleSlot()
{
    // currentTuningSlot 8 gives scale 2; an octave slot such as 3 gives 0.
    return currentTuningSlot >= 6 ? currentTuningSlot - 6 : 0;
}
} // namespace x40893_data
