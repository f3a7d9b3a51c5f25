#include "files/scala/ScalaDataImporter.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/actions/SetTuneOctEditAction.h"
#include "data/actions/SetTuneScaleEditAction.h"
#include "files/scala/KeyboardMap.h"
#include "files/ReadErrorCode.h"
#include "files/scala/ScalaTextReader.h"
#include "data/tuning/TuningGlobals.h"

#include <array>
#include <cmath>
#include <limits>

namespace x40893_file
{
int scalaDegreeCount = 0;
float scalaDegrees[maxScalaDegrees] = {};

namespace
{
constexpr int numScaleKeys = x40893_data::TuneScaleData::numNotes;
constexpr int numOctaveKeys = x40893_data::TuneOctData::numNotes;
constexpr float ln2 = 0.6931472f;

using Degrees = std::array<float, maxScalaDegrees>;
using Notes = std::array<TuningNote, numScaleKeys>;

enum class ParseResult
{
    ok,
    refused
};

// A whole number of any length, kept as its natural logarithm: digits up to 10^17 exactly, the
// ones after that only as a power of ten, which moves the logarithm by less than 1e-16.
struct LongNumber
{
    double mantissa = 0.0;
    int droppedDigits = 0;

    void append (int digit) noexcept
    {
        if (mantissa < 1.0e17)
            mantissa = mantissa * 10.0 + digit;
        else
            ++droppedDigits;
    }

    bool isZero() const noexcept { return mantissa == 0.0; }
    double log() const noexcept  { return std::log (mantissa) + droppedDigits * std::log (10.0); }
};

// One degree line: cents with a point (which may be negative), a ratio with a slash, or a
// whole-number ratio. The pitch ends at the first byte that cannot continue it and the rest of
// its line is ignored; blanks on either side of a slash belong to the ratio ("5 / 4"). Returns
// false for a misplaced sign, point or slash, a sign on a ratio and a value that is no finite
// pitch. "stop" is set when the text ends; "stored" when a degree was read.
bool scanDegree (ScalaTextReader& reader, float& degree, bool& stored, bool& stop)
{
    float value = 0.0f;
    float place = 0.1f;
    int numerator = 0;
    int denominator = 0;
    LongNumber longNumerator, longDenominator;
    bool negative = false, pointSeen = false, slashSeen = false, digitSeen = false, denominatorSeen = false;

    stored = false;
    stop = false;

    for (;;)
    {
        const int byte = reader.readByte();

        // A blank ends the pitch, and what follows it on its line is no part of it, unless it
        // stands next to a ratio's slash.
        if (ScalaTextReader::isBlank (byte))
        {
            if (! digitSeen || (slashSeen && ! denominatorSeen))
                continue;

            int next = byte;
            if (! pointSeen && ! slashSeen)
            {
                while (ScalaTextReader::isBlank (next))
                    next = reader.readByte();

                if (next == '/')
                {
                    slashSeen = true;
                    continue;
                }

                if (next == ScalaTextReader::endOfText)
                {
                    stop = true;
                    break;
                }
            }

            reader.skipRestOfLine (next);
            break;
        }

        if (byte == ScalaTextReader::endOfText)
        {
            stop = true;
            if (! digitSeen)
                return true;
            break;
        }

        if (byte == '-')
        {
            if (pointSeen || slashSeen || negative || digitSeen)
                return false;

            negative = true;
            continue;
        }

        if (byte == '!')
        {
            reader.skipRestOfLine (byte);
            if (digitSeen)
                break;
            continue;
        }

        if (ScalaTextReader::isDigit (byte))
        {
            const int digit = byte - '0';
            if (slashSeen)
            {
                denominator = ScalaTextReader::appendDigit (denominator, digit);
                longDenominator.append (digit);
                denominatorSeen = true;
            }
            else if (pointSeen)
            {
                value += (float) digit * place;
                place /= 10.0f;
            }
            else
            {
                numerator = ScalaTextReader::appendDigit (numerator, digit);
                longNumerator.append (digit);
                value = value * 10.0f + (float) digit;
            }

            digitSeen = true;
            continue;
        }

        if (byte == '.')
        {
            if (pointSeen || slashSeen)
                return false;

            pointSeen = true;
            continue;
        }

        if (byte == '/')
        {
            if (slashSeen || pointSeen)
                return false;

            slashSeen = true;
            continue;
        }

        // Words after a pitch end it, and their line is no pitch of its own: a digit among
        // them would otherwise start the next degree and shift every one after it.
        if (digitSeen)
        {
            reader.skipRestOfLine (byte);
            break;
        }
    }

    // Only cents take a sign: a ratio below one is written as such.
    if (negative && ! pointSeen)
        return false;

    float semitones = 0.0f;
    if (slashSeen)
    {
        // A ratio with a zero on either side has no finite pitch.
        if (denominator == 0 || longDenominator.isZero())
            return false;

        constexpr int largest = std::numeric_limits<int>::max();
        if (numerator < largest && denominator < largest)
            semitones = (std::log ((float) numerator / (float) denominator) / ln2) * 12.0f;
        else if (longNumerator.isZero())
            return false;
        else // terms beyond an int: from the exact logarithms rather than a held value
            semitones = (float) ((longNumerator.log() - longDenominator.log()) / std::log (2.0) * 12.0);
    }
    else if (pointSeen)
    {
        semitones = value / 100.0f;
    }
    else
    {
        semitones = (std::log (value) / ln2) * 12.0f;
    }

    if (! std::isfinite (semitones))
        return false;

    degree = negative ? -semitones : semitones;
    stored = true;
    return true;
}

// The header, the degree count and the degrees; nothing outside the arguments is touched.
ParseResult parseScalaText (ScalaTextReader& reader, Degrees& degrees, int& degreeCount)
{
    // Comment lines, then the description line (which may be empty).
    for (;;)
    {
        const int byte = reader.readByte();
        if (byte == ScalaTextReader::endOfText)
            return ParseResult::refused;

        reader.skipRestOfLine (byte);
        if (byte != '!')
            break;
    }

    int declared = 0;
    if (reader.scanInteger (declared, ScalaTextReader::IntegerField::lenient) != ScalaTextReader::ScanResult::number)
        return ParseResult::refused;

    degreeCount = juce::jmin (declared, maxScalaDegrees);

    int numStored = 0;
    while (numStored < degreeCount)
    {
        float degree = 0.0f;
        bool stored = false, stop = false;
        if (! scanDegree (reader, degree, stored, stop))
            return ParseResult::refused;

        if (stored)
            degrees[(size_t) numStored++] = degree;

        if (stop)
            break;
    }

    return numStored < degreeCount ? ParseResult::refused : ParseResult::ok;
}

// D(i): 0 for degree 0, else the (i - 1)th degree read.
float degreeValue (const float* degrees, int i) noexcept
{
    return i == 0 ? 0.0f : degrees[i - 1];
}

TuningNote storeSemitones (float value, bool octave) noexcept
{
    return octave ? TuningNote::fromOctaveSemitones (value) : TuningNote::fromScaleSemitones (value);
}

// Where a keyboard map puts the keys: the pitch of a key relative to degree 0 of the middle
// note's period, in semitones. False for a degree the scale does not have.
class MapGeometry
{
public:
    MapGeometry (const KeyboardMap& m, const float* d, int n) noexcept : map (m), degrees (d), degreeCount (n) {}

    bool relativePitch (long long key, double& pitch) const noexcept
    {
        int position = 0;
        long long period = 0;
        if (! map.findPosition (key, degreeCount, position, period))
            return false;

        const int degree = map.getDegreeForKey (key, degreeCount);
        if (degree < 0 || degree >= degreeCount)
            return false;

        pitch = (double) period * (double) span() + (double) degreeValue (degrees, degree);
        return true;
    }

    // The degree of a mapped key, or unmapped.
    int degreeOf (int key) const noexcept { return map.getDegreeForKey (key, degreeCount); }

private:
    float span() const noexcept { return degreeCount > 0 ? degrees[degreeCount - 1] : 0.0f; }

    const KeyboardMap& map;
    const float* degrees;
    int degreeCount;
};

// A map this program exported: key k on position k, entry 0 placed by the reference offset.
// Kept in single precision, so that an export imports back exactly as it always did.
bool exportedMapValue (const float* degrees, int degreeCount, const KeyboardMap& map, int key, float& value, bool& mapped)
{
    const float span = degreeCount > 0 ? degrees[degreeCount - 1] : 0.0f;
    const int q = 60 - (int) map.middleNote + key;
    mapped = false;
    if (q < 0)
        return true;

    const int position = q % map.mapSize;
    if (map.mapping[position] < 0)
        return true;

    const int degree = map.mapping[position];
    if (degree >= degreeCount)
        return false;

    mapped = true;
    value = (float) (q / map.mapSize) * span + map.referenceOffset + degreeValue (degrees, degree);
    return true;
}

// A user octave holds the keys of the octave from middle C: entry j is the pitch of key 60 + j,
// in semitones above key 60.
constexpr int octaveFirstKey = 60;

// Rule E holds an octave entry within -12.5 to 23.49 semitones. A map that puts more than a
// quarter of the octave outside that places the scale somewhere the octave cannot hold it.
bool needsOctaveClamp (float semitones) noexcept { return semitones < -12.5f || semitones >= 23.5f; }
constexpr int maxClampedOctaveEntries = 3;

// Every key of the scale (128) or octave (12), computed without touching any buffer. "notes"
// comes in holding the slot's present tuning: keys a map leaves out (outside its first and
// last note, or without a position) keep it. Returns a read code: 32 when a key maps to a
// degree the scale does not have or a pitch is not finite, 47 when a map puts the user octave
// out of its range.
int computeNotes (const float* degrees, int degreeCount, const KeyboardMap* map, bool octave, Notes& notes)
{
    const int numKeys = octave ? numOctaveKeys : numScaleKeys;
    const float span = degreeCount > 0 ? degrees[degreeCount - 1] : 0.0f;

    // The standard reading puts the reference note exactly on the reference frequency.
    double offset = 0.0;
    if (map != nullptr && ! map->writtenByThisProgram)
    {
        double referenceKeyPitch = 0.0;
        if (! MapGeometry (*map, degrees, degreeCount).relativePitch (map->referenceNote, referenceKeyPitch))
            return ReadErrorCode::FailedToImportScalaData;

        offset = map->referencePitch - referenceKeyPitch;
        if (octave)
            offset -= octaveFirstKey;
    }

    int clampedOctaveEntries = 0;

    for (int key = 0; key < numKeys; ++key)
    {
        float value = 0.0f;

        if (map == nullptr)
        {
            if (degreeCount == 0)
            {
                notes[(size_t) key] = {};
                continue;
            }

            value = (float) (key / degreeCount) * span + degreeValue (degrees, key % degreeCount);
        }
        else
        {
            // First and last note limit a user scale only.
            if (! octave && (key < map->firstNote || key > map->lastNote))
                continue;

            if (map->writtenByThisProgram)
            {
                bool mapped = false;
                if (! exportedMapValue (degrees, degreeCount, *map, key, value, mapped))
                    return ReadErrorCode::FailedToImportScalaData;

                if (! mapped)
                    continue;
            }
            else
            {
                const MapGeometry geometry (*map, degrees, degreeCount);
                const int mapKey = octave ? octaveFirstKey + key : key;
                if (geometry.degreeOf (mapKey) < 0)
                    continue;

                double pitch = 0.0;
                if (! geometry.relativePitch (mapKey, pitch))
                    return ReadErrorCode::FailedToImportScalaData;

                value = (float) (offset + pitch);
                if (octave && needsOctaveClamp (value))
                    ++clampedOctaveEntries;
            }
        }

        if (! std::isfinite (value))
            return ReadErrorCode::FailedToImportScalaData;

        notes[(size_t) key] = storeSemitones (value, octave);
    }

    if (clampedOctaveEntries > maxClampedOctaveEntries)
        return ReadErrorCode::MapPutsOctaveOutOfRange;

    return ReadErrorCode::NoError;
}

// The tuning the editor's slot holds now.
Notes presentNotes (bool octave)
{
    const auto& library = Singleton<x40893_data::DataCenter>::getInstance()->library;
    Notes notes {};
    auto copy = [&notes] (const auto& tuning, int numKeys)
    {
        for (int key = 0; key < numKeys; ++key)
            notes[(size_t) key] = tuning.getNote (key);
    };

    if (octave)
        copy (library.getTuneOct (x40893_data::CurrentTuneOctData::getEditorOctaveSlot()), numOctaveKeys);
    else
        copy (library.getTuneScale (x40893_data::CurrentTuneScaleData::getEditorScaleSlot()), numScaleKeys);

    return notes;
}

// Puts the tuning into the edit buffer and commits it to the editor's slot as one undo step;
// redo commits the same notes again.
void commitScale (const Notes& notes)
{
    Singleton<x40893_data::CurrentTuneScaleData>::getInstance();
    for (int key = 0; key < numScaleKeys; ++key)
        notes[(size_t) key].write (x40893_data::tuneScaleEditBuffer + key * TuningNote::numBytes);

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction ("PasteTuneScale");
    undoManager->perform (new x40893_action::SetTuneScaleEditAction (x40893_data::CurrentTuneScaleData::getEditorScaleSlot()));
}

void commitOctave (const Notes& notes)
{
    Singleton<x40893_data::CurrentTuneOctData>::getInstance();
    for (int key = 0; key < numOctaveKeys; ++key)
        notes[(size_t) key].write (x40893_data::tuneOctEditBuffer + key * TuningNote::numBytes);

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    undoManager->beginNewTransaction ("PasteTuneOct");
    undoManager->perform (new x40893_action::SetTuneOctEditAction (x40893_data::CurrentTuneOctData::getEditorOctaveSlot()));
}

bool applyWithoutMap (int degreeCount, bool octave)
{
    if (degreeCount < 0 || degreeCount > maxScalaDegrees)
        return false;

    Notes notes {};
    if (computeNotes (scalaDegrees, degreeCount, nullptr, octave, notes) != ReadErrorCode::NoError)
        return false;

    if (octave)
        commitOctave (notes);
    else
        commitScale (notes);

    return true;
}
} // namespace

ScalaDataImporter::ScalaDataImporter (x40893_data::TuneOctData* targetToKeep)
    : target (targetToKeep)
{
}

int ScalaDataImporter::read (const juce::File& file)
{
    juce::MemoryBlock text;
    if (const int code = ScalaTextReader::loadFile (file, text, ReadErrorCode::FailedToImportScalaData))
        return code;

    return importText (text);
}

int ScalaDataImporter::importText (const juce::MemoryBlock& text)
{
    juce::MemoryInputStream stream (text, false);
    Degrees degrees {};
    int degreeCount = 0;
    ScalaTextReader reader (stream);
    if (parseScalaText (reader, degrees, degreeCount) != ParseResult::ok)
        return ReadErrorCode::FailedToImportScalaData;

    // 0 to 5 are user octaves, 6 to 11 user scales; any other slot has nothing to import into.
    const int slot = currentTuningSlot;
    if (slot > 11)
        return ReadErrorCode::FailedToImportScalaData;

    const bool octave = slot <= 5;
    const bool mapInForce = keyboardMap.isInForceFor (degreeCount);

    auto notes = presentNotes (octave);
    if (const int code = computeNotes (degrees.data(), degreeCount, mapInForce ? &keyboardMap : nullptr, octave, notes))
        return code;

    // Only a scale that imports changes anything.
    scalaDegreeCount = degreeCount;
    std::copy (degrees.begin(), degrees.end(), scalaDegrees);

    // A loaded map with entries that does not fit this scale is dropped.
    if (keyboardMap.readFromFile && keyboardMap.mapSize != 0 && ! mapInForce)
        resetKeyboardMap();

    if (octave)
        commitOctave (notes);
    else
        commitScale (notes);

    return ReadErrorCode::NoError;
}

bool applyScaleWithoutMap (int degreeCount)
{
    return applyWithoutMap (degreeCount, false);
}

bool applyOctaveWithoutMap (int degreeCount)
{
    return applyWithoutMap (degreeCount, true);
}
} // namespace x40893_file
