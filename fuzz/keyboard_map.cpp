// Keyboard-map import (".kbm"): a map that reads must answer every key with a position inside
// its entries or none; a map that does not read leaves the one in force as it was.
#include "FuzzSupport.h"

#include "files/scala/KeyboardMap.h"
#include "files/ReadErrorCode.h"
#include "files/scala/ScalaDataImporter.h"

#include <algorithm>

namespace
{
bool sameMap (const x40893_file::KeyboardMap& a, const x40893_file::KeyboardMap& b)
{
    return a.mapSize == b.mapSize && a.formalOctaveDegree == b.formalOctaveDegree && a.middleNote == b.middleNote
        && std::equal (std::begin (a.mapping), std::end (a.mapping), std::begin (b.mapping))
        && a.referenceOffset == b.referenceOffset && a.firstNote == b.firstNote && a.lastNote == b.lastNote
        && a.referenceNote == b.referenceNote && a.referenceFrequency == b.referenceFrequency
        && a.referencePitch == b.referencePitch && a.readFromFile == b.readFromFile
        && a.writtenByThisProgram == b.writtenByThisProgram;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    x40893_file::resetKeyboardMap();
    const auto before = x40893_file::keyboardMap;

    const int code = x40893_file::readScalaKeyboardMapText ({ data, size }, "input.kbm");
    fuzz::trace ("map", code);
    QZ_FUZZ_EXPECT (code == ReadErrorCode::NoError || code == ReadErrorCode::FailedToImportMapData);

    const auto& map = x40893_file::keyboardMap;
    if (code != ReadErrorCode::NoError)
    {
        QZ_FUZZ_EXPECT (sameMap (map, before));
        QZ_FUZZ_EXPECT (x40893_file::currentKeyboardMapFileName.isEmpty());
        return 0;
    }

    QZ_FUZZ_EXPECT (map.mapSize >= 0 && map.mapSize <= x40893_file::KeyboardMap::maxMappingEntries);
    QZ_FUZZ_EXPECT (map.readFromFile);

    // Keys well outside the MIDI range too: the import walks the keys around the reference.
    const int degreeCounts[] = { 0, 1, 12, map.mapSize, map.formalOctaveDegree, x40893_file::KeyboardMap::maxMappingEntries,
                                 x40893_file::maxScalaDegrees };
    for (const int degreeCount : degreeCounts)
    {
        const long long size = map.getEffectiveSize (degreeCount);
        for (long long key = -300; key < 430; ++key)
        {
            int position = -1;
            long long period = 0;
            if (! map.findPosition (key, degreeCount, position, period))
            {
                QZ_FUZZ_EXPECT (map.getDegreeForKey (key, degreeCount) == x40893_file::KeyboardMap::unmapped);
                continue;
            }

            // Only the linear map (no stored entries) serves scales beyond the stored entries.
            QZ_FUZZ_EXPECT (position >= 0 && position < size);
            QZ_FUZZ_EXPECT (map.mapSize == 0 || size <= x40893_file::KeyboardMap::maxMappingEntries);
            QZ_FUZZ_EXPECT (period * size + position == key - (long long) map.middleNote);

            const int degree = map.getDegreeForKey (key, degreeCount);
            QZ_FUZZ_EXPECT (degree == x40893_file::KeyboardMap::unmapped || degree >= 0);
            if (map.mapSize == 0)
                QZ_FUZZ_EXPECT (degree == position);
        }
    }
    return 0;
}
