#include "files/ScalaDataImporter.h"

#include "data/ApplicationUndoManager.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/SetTuneOctEditAction.h"
#include "data/SetTuneScaleEditAction.h"
#include "files/KeyboardMap.h"
#include "files/ReadErrorCode.h"
#include "files/ScalaTextReader.h"
#include "data/TuningGlobals.h"

#include <array>
#include <cmath>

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

// One degree line: cents with a point, a ratio with a slash, or a whole-number ratio. Returns
// false for a misplaced sign, point or slash and for a value that is no finite pitch.
// "stop" is set when the text ends; "stored" when a degree was read.
bool scanDegree (ScalaTextReader& reader, float& degree, bool& stored, bool& stop)
{
    float value = 0.0f;
    float place = 0.1f;
    int numerator = 0;
    int denominator = 0;
    bool negative = false, pointSeen = false, slashSeen = false, digitSeen = false;

    stored = false;
    stop = false;

    for (;;)
    {
        const int byte = reader.readByte();

        if (byte == ' ')
            continue;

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
            }
            else if (pointSeen)
            {
                value += (float) digit * place;
                place /= 10.0f;
            }
            else
            {
                numerator = ScalaTextReader::appendDigit (numerator, digit);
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

        // Trailing words end the degree; the rest of their line is read by the next degree.
        if (digitSeen)
            break;
    }

    float semitones = 0.0f;
    if (slashSeen)
    {
        // A ratio with a zero on either side has no finite pitch.
        if (denominator == 0)
            return false;

        semitones = (std::log ((float) numerator / (float) denominator) / ln2) * 12.0f;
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
    if (reader.scanInteger (declared) != ScalaTextReader::ScanResult::number)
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

// Every key of the scale (128) or octave (12), computed without touching any buffer.
// Returns false when a key maps to a degree the scale does not have or a pitch is not finite.
bool computeNotes (const float* degrees, int degreeCount, const KeyboardMap* map, bool octave, Notes& notes)
{
    const int numKeys = octave ? numOctaveKeys : numScaleKeys;
    const float span = degreeCount > 0 ? degrees[degreeCount - 1] : 0.0f;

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
            const bool outsideRange = ! octave && (key < map->firstNote || key > map->lastNote);
            int position = 0, period = 0;

            if (outsideRange || ! map->findPosition (key, position, period) || map->mapping[position] < 0)
            {
                notes[(size_t) key] = {}; // unmapped
                continue;
            }

            const int degree = map->mapping[position];
            if (degree >= degreeCount)
                return false;

            value = (float) period * span + map->referenceOffset + degreeValue (degrees, degree);
        }

        if (! std::isfinite (value))
            return false;

        notes[(size_t) key] = storeSemitones (value, octave);
    }

    return true;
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
    if (! computeNotes (scalaDegrees, degreeCount, nullptr, octave, notes))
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

    Notes notes {};
    if (! computeNotes (degrees.data(), degreeCount, mapInForce ? &keyboardMap : nullptr, octave, notes))
        return ReadErrorCode::FailedToImportScalaData;

    // Only a scale that imports changes anything.
    scalaDegreeCount = degreeCount;
    std::copy (degrees.begin(), degrees.end(), scalaDegrees);

    // A loaded map that does not fit this scale is dropped.
    if (keyboardMap.mapSize != 0 && ! mapInForce)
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
