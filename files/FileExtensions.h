/*
 * Declares one shared constant for each file-name extension the program uses to save and recognise
 * its files.
 */
#pragma once

#include <juce_core/juce_core.h>

// File-name extensions the system knows, always with their leading dot. Where a file is
// classified by its extension the comparison ignores case.
inline const juce::String libraryFileExtension { ".pvlnqzlib" };
inline const juce::String programFileExtension { ".pvlnqzprog" };
inline const juce::String tuneScaleFileExtension { ".pvlnqztuns" };
// Alternative tune-scale extensions with other name prefixes; the tune-octave group below uses the
// same prefixes.
inline const juce::String parvolineTuneScaleFileExtension { ".pvlntuns" };
inline const juce::String solvarineTuneScaleFileExtension { ".slvntuns" };
inline const juce::String ostinaveTuneScaleFileExtension { ".ostnvtuns" };
inline const juce::String tuneOctFileExtension { ".pvlnqztuno" };
inline const juce::String parvolineTuneOctFileExtension { ".pvlntuno" };
inline const juce::String solvarineTuneOctFileExtension { ".slvntuno" };
inline const juce::String ostinaveTuneOctFileExtension { ".ostnvtuno" };
inline const juce::String voicingEditorFileExtension { ".pvlnqz_all" };
inline const juce::String presetFileExtension { ".pvlnqzpreset" };
inline const juce::String installedPresetFileExtension { ".ipvlnqzpreset" };
// The two Scala formats: a scale file and the keyboard map that readScalaKeyboardMap reads.
inline const juce::String scalaFileExtension { ".scl" };
inline const juce::String keyboardMapFileExtension { ".kbm" };
// Three user-unit package extensions, each with a different name prefix.
inline const juce::String ostinaveUserUnitFileExtension { ".ostvunit" };
inline const juce::String userUnitFileExtension { ".pvlnqzunit" };
inline const juce::String kavritUserUnitFileExtension { ".kvzdigunit" };
