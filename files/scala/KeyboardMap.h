#pragma once

#include <juce_core/juce_core.h>

namespace x40893_file
{
// The keyboard map that Scala imports are mapped through, read from a ".kbm" file. One per
// process; message thread only.
//
// A map read from a file means what the format means: the middle note carries degree 0, key k
// takes map position (k - middle) mod size in period floor((k - middle) / size), and the whole
// map is shifted so that the reference note sounds at the reference frequency. A map of size 0
// is the linear map (size = the scale's degree count, position p on degree p). The maps older
// versions of the export wrote are read as they always were: key k on position k, offset by
// the reference (see writtenByThisProgram). The export's maps now mean the same under both
// readings, so their comment line no longer matters.
struct KeyboardMap
{
    static constexpr int maxMappingEntries = 256;
    static constexpr int unmapped = -1;

    int mapSize = 0;
    int formalOctaveDegree = 0;
    juce::uint8 middleNote = 0;
    int mapping[maxMappingEntries] = {};  // the degree number of each map position
    float referenceOffset = 0.0f;         // semitones: (69 - reference note) + the frequency's offset from 440 Hz
    juce::uint8 firstNote = 0;
    juce::uint8 lastNote = 0;
    int referenceNote = 0;
    float referenceFrequency = 0.0f;      // Hz

    // The reference frequency as a note number (69 at 440 Hz).
    double referencePitch = 0.0;

    // True from a successful read until the next reset: the empty map has size 0 too.
    bool readFromFile = false;

    // An export of this program (its comment line, middle note 60, identity mapping, formal
    // octave = size): degree 0 sits on key 0 and the reference only places entry 0, which keeps
    // every tuning that older versions exported exactly as it was exported.
    bool writtenByThisProgram = false;

    // A map applies to a scale when it was read from a file and either is the linear map (size 0,
    // for a scale with degrees) or has entries and its formal octave is the scale's degree count.
    bool isInForceFor (int degreeCount) const noexcept
    {
        if (! readFromFile)
            return false;

        return mapSize == 0 ? degreeCount > 0 : formalOctaveDegree == degreeCount;
    }

    // The number of map positions for a scale of degreeCount degrees.
    int getEffectiveSize (int degreeCount) const noexcept { return mapSize == 0 ? degreeCount : mapSize; }

    // The map position and period of a key: floored, so that keys below the middle note
    // (negative ones included) land in the periods below. False when the map has no position.
    bool findPosition (long long key, int degreeCount, int& position, long long& period) const noexcept;

    // The degree number the map gives a key in a scale of degreeCount degrees, or unmapped.
    int getDegreeForKey (long long key, int degreeCount) const noexcept;
};

// All zero at program start: no map in force until one is read.
extern KeyboardMap keyboardMap;

// The name of the map file last read successfully; empty when no map is loaded.
extern juce::String currentKeyboardMapFileName;

// Reads a ".kbm" file into keyboardMap and remembers its name. 0 on success, 1 when the file
// cannot be opened, 33 when its text is not a usable map; on any failure the previous map and
// its file name stay in force.
int readScalaKeyboardMap (const juce::File& file);

// The same for a map file's bytes already in memory, remembered under the given name.
int readScalaKeyboardMapText (const juce::MemoryBlock& text, const juce::String& fileName);

// The empty map: no entries, notes 0 to 127, middle note 60, reference note 69 at 440 Hz,
// formal octave 12, positions 0 to 127 mapped to themselves; no file name.
void resetKeyboardMap();
} // namespace x40893_file

using x40893_file::currentKeyboardMapFileName;
using x40893_file::keyboardMap;
using x40893_file::readScalaKeyboardMap;
using x40893_file::resetKeyboardMap;
