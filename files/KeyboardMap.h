#pragma once

#include <juce_core/juce_core.h>

namespace x40893_file
{
// The keyboard map that Scala imports are mapped through, read from a ".kbm" file. One per
// process; message thread only.
struct KeyboardMap
{
    static constexpr int maxMappingEntries = 256;
    static constexpr int unmapped = -1;

    int mapSize = 0;
    int formalOctaveDegree = 0;
    juce::uint8 middleNote = 0;
    int mapping[maxMappingEntries] = {};  // the degree number of each map position
    float referenceOffset = 0.0f;         // semitones, added to every mapped key
    juce::uint8 firstNote = 0;
    juce::uint8 lastNote = 0;
    int referenceNote = 0;
    float referenceFrequency = 0.0f;      // Hz

    // A map applies to a scale only when it has entries and its formal octave is the scale's
    // degree count.
    bool isInForceFor (int degreeCount) const noexcept { return mapSize != 0 && formalOctaveDegree == degreeCount; }

    // The map position (60 - middle note + key) and its period. A key whose position lies
    // before the map or beyond the stored entries has none: the result is false.
    bool findPosition (int key, int& position, int& period) const noexcept;

    // The degree number the map gives a key, or unmapped.
    int getDegreeForKey (int key) const noexcept;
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
