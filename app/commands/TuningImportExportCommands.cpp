#include "app/commands/TuningImportExportCommands.h"

#include "app/fileops/ApplicationFileOperations.h"
#include "app/fileops/FileChooserSeam.h"
#include "base/CQRVResource.h"
#include "data/DataChangeBroadcaster.h"
#include "data/tuning/TuningGlobals.h"
#include "files/scala/KeyboardMap.h"
#include "files/scala/OctScalaFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/scala/ScalaDataImporter.h"
#include "files/scala/ScaleScalaFileWriter.h"
#include "files/scala/TextScalaFileWriter.h"
#include "files/PreviousFileKeeper.h"
#include "files/WriteErrorCode.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"

#include <cstdio>

namespace x40893_menu
{
namespace
{
// The application's file chooser, as the other file commands have it.
class ApplicationInteraction : public TuningCommandInteraction
{
public:
    juce::File chooseFileToOpen (const juce::String& title, const juce::String& wildcard) override
    {
        x40893_application::FileChooserRequest request;
        request.title = title;
        request.patterns = wildcard;
        request.mode = x40893_application::FileChooserRequest::Mode::open;
        return x40893_application::FileChooserSeam::current().choose (request).value_or (juce::File());
    }
};

// An error raised from inside another dialog (the tuning-import dialog) is shown over it: the
// user asked for the import there.
void showMessage (const juce::String& titleKey, const juce::String& message)
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();
    bool wasOpen = false;
    state->enterModal (wasOpen);
    AlertDialogComponent::showModal (AlertDialogComponent::kindOk, CQRVResource::getLocalizedString (titleKey), message);
    state->leaveModal (wasOpen);
}

void showErrorText (const juce::String& message)
{
    showMessage ("CommonErrorDialogTitle", message);
}

void showError (const juce::String& key)
{
    showErrorText (CQRVResource::getLocalizedString (key));
}

TuningCommandInteraction* replacement = nullptr;

TuningCommandInteraction& interaction()
{
    static ApplicationInteraction applicationInteraction;
    return replacement != nullptr ? *replacement : applicationInteraction;
}

bool isOctaveSlot() noexcept { return currentTuningSlot <= 5; }

// A write error with the lines that follow its code's text, where there are any.
void reportWriteError (int code, const juce::StringArray& notes)
{
    if (notes.isEmpty())
        interaction().showWriteError (code);
    else
        interaction().showWriteError (code, notes);
}

// A chooser inside the modal bracket: only the outermost dialog clears the flag.
template <typename Choose>
juce::File chooseInsideModalBracket (Choose&& choose)
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();
    bool wasOpen = false;
    state->enterModal (wasOpen);
    const auto file = choose();
    state->leaveModal (wasOpen);
    return file;
}

template <typename Read>
void importFile (const char* octaveTitleKey, const char* scaleTitleKey, const char* wildcard, Read&& read)
{
    const auto title = CQRVResource::getLocalizedString (isOctaveSlot() ? octaveTitleKey : scaleTitleKey);
    const auto file = chooseInsideModalBracket ([&] { return interaction().chooseFileToOpen (title, wildcard); });
    if (file == juce::File())
        return;

    if (const int code = read (file))
    {
        interaction().showReadError (code);
        return;
    }

    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
}

// The slot as a scale file and the keyboard map that goes with it. The map's middle note and
// reference depend on the slot, so the two files are right only as a pair: both names are
// chosen, and replacing each confirmed, before either is written, and a map that cannot be
// written takes the new scale file back.
template <typename Writer>
void exportSlot (const char* scalaTitleKey, const char* mapTitleKey)
{
    const auto scalaFile = x40893_application::chooseFileToSave (scalaTitleKey, ".scl");
    if (! scalaFile)
        return;

    // The map belongs beside its scale: its chooser opens there, with the scale's name.
    const auto mapFile = x40893_application::chooseFileToSave (mapTitleKey, ".kbm", scalaFile->withFileExtension (".kbm"));
    if (! mapFile)
        return;

    // Copies of the scale that exports to this name kept and could not remove, as when they were
    // cut short: the scale there now may be newer than they are, so they stay as they are (this
    // export keeps under another name), and every message of this export says where they are.
    const auto leftOvers = PreviousFileKeeper::findLeftOvers (*scalaFile);

    // A map that then cannot be written must leave no new scale beside the old map.
    PreviousFileKeeper previousScale (*scalaFile);

    // When they take every name the scale could be kept under, they are what stops the export,
    // and the user has to hear that removing them lets it go on.
    juce::StringArray leftOverNotes;
    if (! leftOvers.isEmpty())
    {
        leftOverNotes.add (CQRVResource::getLocalizedString (previousScale.isStoppedByLeftOvers() ? "ExportLeftOverScalesStopExport"
                                                                                                   : "ExportLeftOverScaleKept"));
        for (const auto& f : leftOvers)
            leftOverNotes.add (f.getFullPathName());
    }

    if (! previousScale.canBePutBack())
    {
        reportWriteError (WriteErrorCode::DeleteFile, leftOverNotes);
        return;
    }

    // Each writer replaces its file only once the new one is whole on disk.
    Writer scalaWriter (nullptr);
    if (const int code = scalaWriter.write (*scalaFile))
    {
        reportWriteError (code, leftOverNotes);
        return;
    }

    x40893_file::TextScalaFileWriter mapWriter;
    mapWriter.addMapEntry ("ScalaMap", scalaWriter.getKeyboardMapText());
    if (const int code = mapWriter.writeMapFile (*mapFile))
    {
        juce::StringArray notes { CQRVResource::getLocalizedString ("ExportMapNotWritten"), mapFile->getFullPathName() };

        // Putting back is a rename beside the file; should even that fail, the previous scale
        // stays where it was kept, and the message says where.
        const auto keptScale = previousScale.getKeptFile();
        const bool hadPrevious = keptScale != juce::File();
        if (previousScale.putBack())
            notes.addArray ({ CQRVResource::getLocalizedString (hadPrevious ? "ExportPreviousScaleBack" : "ExportNewScaleRemoved"),
                              scalaFile->getFullPathName() });
        else if (hadPrevious)
            notes.addArray ({ CQRVResource::getLocalizedString ("ExportPreviousScaleNotPutBack"), keptScale.getFullPathName() });
        else
            notes.addArray ({ CQRVResource::getLocalizedString ("ExportNewScaleNotRemoved"), scalaFile->getFullPathName() });

        notes.addArray (leftOverNotes);
        reportWriteError (code, notes);
        return;
    }

    if (! leftOverNotes.isEmpty())
        interaction().showExportNote (scalaTitleKey, leftOverNotes);
}
} // namespace

void TuningCommandInteraction::showReadError (int readCode)   { showError (ReadErrorCode::getMessageKey (readCode)); }
void TuningCommandInteraction::showWriteError (int writeCode) { showError (WriteErrorCode::getMessageKey (writeCode)); }

void TuningCommandInteraction::showWriteError (int writeCode, const juce::StringArray& notes)
{
    auto lines = notes;
    lines.insert (0, CQRVResource::getLocalizedString (WriteErrorCode::getMessageKey (writeCode)));
    showErrorText (lines.joinIntoString ("\n"));
}

void TuningCommandInteraction::showExportNote (const juce::String& titleKey, const juce::StringArray& notes)
{
    showMessage (titleKey, notes.joinIntoString ("\n"));
}

void setTuningCommandInteraction (TuningCommandInteraction* newInteraction) noexcept
{
    replacement = newInteraction;
}

void importScalaTuning()
{
    importFile ("FileImportTuneOctTitle", "FileImportTuneScaleTitle", "*.scl",
                [] (const juce::File& file) { return x40893_file::ScalaDataImporter (nullptr).read (file); });
}

void importTuningMap()
{
    importFile ("FileImportTuneMapOctTitle", "FileImportTuneMapScaleTitle", "*.kbm",
                [] (const juce::File& file) { return x40893_file::readScalaKeyboardMap (file); });
}

void exportTuning()
{
    if (Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen())
        return;

    if (isOctaveSlot())
    {
        exportSlot<x40893_file::OctScalaFileWriter> ("FileExportTuneOctScalaTitle", "FileExportTuneOctMapTitle");
        return;
    }

    if (currentTuningSlot - 6 > 5)
    {
        std::printf ("Tune Scale Number Error: %d\n", currentTuningSlot - 6);
        std::fflush (stdout);
    }

    exportSlot<x40893_file::ScaleScalaFileWriter> ("FileExportTuneScaleScalaTitle", "FileExportTuneScaleMapTitle");
}
} // namespace x40893_menu
