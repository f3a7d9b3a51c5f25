#include "app/commands/TuningImportExportCommands.h"

#include "base/CQRVResource.h"
#include "data/DataChangeBroadcaster.h"
#include "data/TuningGlobals.h"
#include "files/FileExtensionChecker.h"
#include "files/KeyboardMap.h"
#include "files/OctScalaFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/ScalaDataImporter.h"
#include "files/ScaleScalaFileWriter.h"
#include "files/TextScalaFileWriter.h"
#include "files/WriteErrorCode.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"

#include <cmath>
#include <cstdio>

namespace x40893_menu
{
namespace
{
// Native choosers and the message dialog. An error raised from inside another dialog (the
// tuning-import dialog) is shown over it: the user asked for the import there.
class ApplicationInteraction : public TuningCommandInteraction
{
public:
    juce::File chooseFileToOpen (const juce::String& title, const juce::String& wildcard) override
    {
        juce::FileChooser chooser (title, {}, wildcard, true, false, nullptr);
        return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
    }

    juce::File chooseFileToSave (const juce::String& title, const juce::String& wildcard) override
    {
        juce::FileChooser chooser (title, {}, wildcard, true, false, nullptr);
        return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
    }

    void showReadError (int readCode) override  { showError (ReadErrorCode::getMessageKey (readCode)); }
    void showWriteError (int writeCode) override { showError (WriteErrorCode::getMessageKey (writeCode)); }

private:
    static void showError (const juce::String& key)
    {
        auto* state = Singleton<ui::ModalDialogState>::getInstance();
        bool wasOpen = false;
        state->enterModal (wasOpen);
        AlertDialogComponent::showModal (AlertDialogComponent::kindOk,
                                         CQRVResource::getLocalizedString ("CommonErrorDialogTitle"),
                                         CQRVResource::getLocalizedString (key));
        state->leaveModal (wasOpen);
    }
};

TuningCommandInteraction* replacement = nullptr;

TuningCommandInteraction& interaction()
{
    static ApplicationInteraction applicationInteraction;
    return replacement != nullptr ? *replacement : applicationInteraction;
}

bool isOctaveSlot() noexcept { return currentTuningSlot <= 5; }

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
} // namespace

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

juce::String buildExportedKeyboardMapText (int size, float offsetCents)
{
    // In single precision, as the export always computed it.
    const float semitones = offsetCents / 100.0f;
    const int n = (int) semitones;
    const float frequency = 440.0f * std::pow (2.0f, (semitones - (float) n) / 12.0f);

    char frequencyText[64];
    std::snprintf (frequencyText, sizeof (frequencyText), "%0.6f", (double) frequency);

    const juce::String end ("\r\n");
    juce::String text;
    text << "! Export parvoline qz Rezudadid File" << end
         << "! Size of map:" << end
         << size << end
         << "! First MIDI note number to retune:" << end
         << "0" << end
         << "! Last MIDI note number to retune:" << end
         << "127" << end
         << "! Middle note where scale degree 0 is mapped to:" << end
         << "60" << end
         << "! Reference note for which frequency is given:" << end
         << " " << (69 - n) << end
         << "! Frequency to tune the above note to (floating point e,g 440.0):" << end
         << " " << frequencyText << end
         << "! Scale degree to consider as formal octave:" << end
         << size << end
         << "! Mapping." << end;

    for (int degree = 0; degree < size; ++degree)
        text << " " << degree << end;

    return text;
}

void exportTuning()
{
    if (Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen())
        return;

    const bool octave = isOctaveSlot();
    if (! octave && currentTuningSlot - 6 > 5)
    {
        std::printf ("Tune Scale Number Error: %d\n", currentTuningSlot - 6);
        std::fflush (stdout);
    }

    const auto scalaTitle = CQRVResource::getLocalizedString (octave ? "FileExportTuneOctScalaTitle" : "FileExportTuneScaleScalaTitle");
    auto scalaFile = chooseInsideModalBracket ([&] { return interaction().chooseFileToSave (scalaTitle, "*.scl"); });
    if (scalaFile == juce::File())
        return;

    scalaFile = file::FileExtensionChecker (".scl").check (scalaFile);

    int code = 0;
    float offsetCents = 0.0f;
    if (octave)
    {
        code = x40893_file::OctScalaFileWriter (nullptr).write (scalaFile);
        offsetCents = x40893_file::octaveExportOffsetCents;
    }
    else
    {
        code = x40893_file::ScaleScalaFileWriter (nullptr).write (scalaFile);
        offsetCents = x40893_file::scaleExportOffsetCents;
    }

    if (code != 0)
    {
        interaction().showWriteError (code);
        return;
    }

    const auto mapTitle = CQRVResource::getLocalizedString (octave ? "FileExportTuneOctMapTitle" : "FileExportTuneScaleMapTitle");
    auto mapFile = chooseInsideModalBracket ([&] { return interaction().chooseFileToSave (mapTitle, "*.kbm"); });
    if (mapFile == juce::File())
        return;

    mapFile = file::FileExtensionChecker (".kbm").check (mapFile);
    if (mapFile.exists() && ! mapFile.deleteFile())
    {
        interaction().showWriteError (WriteErrorCode::DeleteFile);
        return;
    }

    const auto mapText = buildExportedKeyboardMapText (octave ? 12 : 128, offsetCents);
    x40893_file::TextScalaFileWriter writer;
    writer.addMapEntry ("ScalaMap", juce::MemoryBlock (mapText.toRawUTF8(), mapText.getNumBytesAsUTF8()));
    if (const int mapCode = writer.writeMapFile (mapFile))
        interaction().showWriteError (mapCode);
}
} // namespace x40893_menu
