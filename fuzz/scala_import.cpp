// Scala scale import (".scl"), optionally through a keyboard map read first (".kbm"): the
// first byte picks the tuning slot being edited, then the scale text, then after
// mapSeparator the map text. The import writes into the edit buffers and the library through
// the undo manager, so each run starts from the same state.
#include "FuzzSupport.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/tuning/TuningGlobals.h"
#include "files/scala/KeyboardMap.h"
#include "files/ReadErrorCode.h"
#include "files/scala/ScalaDataImporter.h"

#include <cstring>

namespace
{
const std::string mapSeparator { "\n--qz-kbm--\n" };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    // The state of a fresh program: no map, empty edit buffers, nothing to undo.
    x40893_file::keyboardMap = {};
    x40893_file::currentKeyboardMapFileName.clear();
    std::memset (x40893_data::tuneScaleEditBuffer, 0, sizeof (x40893_data::tuneScaleEditBuffer));
    std::memset (x40893_data::tuneOctEditBuffer, 0, sizeof (x40893_data::tuneOctEditBuffer));
    Singleton<application::ApplicationUndoManager>::getInstance()->clearUndoHistory();
    currentTuningSlot = (std::uint8_t) (data[0] % 13);

    const std::string text (reinterpret_cast<const char*> (data + 1), size - 1);
    const auto split = text.find (mapSeparator);
    const auto scale = text.substr (0, split);

    if (split != std::string::npos)
    {
        const auto map = text.substr (split + mapSeparator.size());
        const int mapCode = x40893_file::readScalaKeyboardMapText ({ map.data(), map.size() }, "input.kbm");
        QZ_FUZZ_EXPECT (mapCode == ReadErrorCode::NoError || mapCode == ReadErrorCode::FailedToImportMapData);
    }

    // What the edited scale holds: keys a map leaves out keep it.
    const auto& library = Singleton<x40893_data::DataCenter>::getInstance()->library;
    const auto slotBefore = library.getTuneScale (x40893_data::CurrentTuneScaleData::getEditorScaleSlot());

    const auto scaleBefore = juce::MemoryBlock (x40893_data::tuneScaleEditBuffer, sizeof (x40893_data::tuneScaleEditBuffer));
    const auto octaveBefore = juce::MemoryBlock (x40893_data::tuneOctEditBuffer, sizeof (x40893_data::tuneOctEditBuffer));

    x40893_file::ScalaDataImporter importer (nullptr);
    const int code = importer.importText ({ scale.data(), scale.size() });
    fuzz::trace ("scala", code);
    QZ_FUZZ_EXPECT (code == ReadErrorCode::NoError || code == ReadErrorCode::FailedToImportScalaData
                    || code == ReadErrorCode::MapPutsOctaveOutOfRange);

    if (code != ReadErrorCode::NoError)
    {
        QZ_FUZZ_EXPECT (juce::MemoryBlock (x40893_data::tuneScaleEditBuffer, sizeof (x40893_data::tuneScaleEditBuffer)) == scaleBefore);
        QZ_FUZZ_EXPECT (juce::MemoryBlock (x40893_data::tuneOctEditBuffer, sizeof (x40893_data::tuneOctEditBuffer)) == octaveBefore);
    }
    else
    {
        QZ_FUZZ_EXPECT (x40893_file::scalaDegreeCount >= 0 && x40893_file::scalaDegreeCount <= x40893_file::maxScalaDegrees);

        const auto& map = x40893_file::keyboardMap;
        if (currentTuningSlot >= 6 && map.isInForceFor (x40893_file::scalaDegreeCount))
        {
            const auto& slot = library.getTuneScale (x40893_data::CurrentTuneScaleData::getEditorScaleSlot());
            for (int key = 0; key < x40893_data::TuneScaleData::numNotes; ++key)
                if (key < map.firstNote || key > map.lastNote)
                    QZ_FUZZ_EXPECT (slot.getNote (key) == slotBefore.getNote (key));
        }
    }
    return 0;
}
