#pragma once

#include <juce_core/juce_core.h>

// The Scala import and export of the tuning being edited (commands 11, 12 and 13): import a
// Scala scale file into the current slot, load a keyboard map that later scale imports go
// through, and export the current slot as a scale file followed by its keyboard map. Each asks
// for its files and shows its own errors. Message thread only.
namespace x40893_menu
{
// What the commands ask of the user. The application's own asks with the native file choosers
// and shows errors in the message dialog; tests put a scripted one in its place.
class TuningCommandInteraction
{
public:
    virtual ~TuningCommandInteraction() = default;

    // The chosen file, or a default File when the user cancelled.
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::String& wildcard) = 0;
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::String& wildcard) = 0;

    virtual void showReadError (int readCode) = 0;
    virtual void showWriteError (int writeCode) = 0;
};

// Null puts the application's own back.
void setTuningCommandInteraction (TuningCommandInteraction* interaction) noexcept;

// Command 11: a ".scl" file into the current slot, through the loaded keyboard map when it fits.
// One undo step; the tuning page and the lists hear of it. Callable while a dialog is open (the
// tuning-import dialog calls it): its chooser then leaves the modal flag to that dialog.
void importScalaTuning();

// Command 12: a ".kbm" file becomes the keyboard map of later scale imports.
void importTuningMap();

// Command 13: the current slot as a ".scl" file, then its keyboard map as a ".kbm" file. Does
// nothing while a modal dialog is open.
void exportTuning();

// The keyboard map the export writes for a slot of the given size (12 or 128) whose entry 0 lies
// offsetCents above its note: middle note 60, the reference note and frequency that put entry 0
// there, the formal octave and the identity mapping; every line ends in CR LF.
juce::String buildExportedKeyboardMapText (int size, float offsetCents);
} // namespace x40893_menu
