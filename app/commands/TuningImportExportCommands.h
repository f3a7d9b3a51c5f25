#pragma once

#include <juce_core/juce_core.h>

// The Scala import and export of the tuning being edited (commands 11, 12 and 13): import a
// Scala scale file into the current slot, load a keyboard map that later scale imports go
// through, and export the current slot as a scale file followed by its keyboard map. Each asks
// for its files and shows its own errors. Message thread only.
namespace x40893_menu
{
// What the imports ask of the user and how the commands show errors. The application's own asks
// with the application's file chooser (x40893_application::FileChooserSeam); tests put a scripted
// one in its place. The export's choosers are
// the application's file chooser.
class TuningCommandInteraction
{
public:
    virtual ~TuningCommandInteraction() = default;

    // The chosen file, or a default File when the user cancelled.
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::String& wildcard) = 0;

    // The message dialog with the code's text, over any dialog already open.
    virtual void showReadError (int readCode);
    virtual void showWriteError (int writeCode);

    // The same, followed by the lines of the notes (which files, and where a previous one is).
    virtual void showWriteError (int writeCode, const juce::StringArray& notes);

    // What a successful export still has to tell, under the title of the export's scale chooser.
    virtual void showExportNote (const juce::String& titleKey, const juce::StringArray& notes);
};

// Null puts the application's own back.
void setTuningCommandInteraction (TuningCommandInteraction* interaction) noexcept;

// Command 11: a ".scl" file into the current slot, through the loaded keyboard map when it fits.
// One undo step; the tuning page and the lists hear of it. Callable while a dialog is open (the
// tuning-import dialog calls it): its chooser then leaves the modal flag to that dialog.
void importScalaTuning();

// Command 12: a ".kbm" file becomes the keyboard map of later scale imports.
void importTuningMap();

// Command 13: the current slot as a ".scl" file and its keyboard map as a ".kbm" file, which
// together give every key the slot's pitch as the two formats define them. The extension is
// forced onto each chosen name before the user is asked about replacing that file (through the
// application's file chooser, x40893_application::chooseFileToSave); the map's chooser opens in
// the scale's folder with the scale's name, so that a name typed alone puts the map beside its
// scale. Both names are settled before either file is written: a cancel or a No writes nothing,
// and a map that cannot be written puts the previous scale file back (or, should that fail, says
// where it is kept); its message names the map. A previous scale that an export cut short kept aside is never put back
// (the scale there now may be newer): every message of a later export to that name, a success
// too, says where it is; when such copies take every name the scale could be kept under, the
// scale is not replaced and the message says that removing them lets the export go on. Does
// nothing while a modal dialog is open.
void exportTuning();
} // namespace x40893_menu
