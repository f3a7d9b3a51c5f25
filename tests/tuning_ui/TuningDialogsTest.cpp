/*
 * Drives the tuning page's three dialogs (templates, Scala import and program tuning) through the
 * shared tuning fixture, mostly by running each dialog modally under a ModalLoopDriver. The
 * driver's steps act on the open window and record what they saw, and the checks run after
 * showModally returns. They cover which library slot is written, how many undo steps each change
 * leaves, the modal flag while a dialog and its inner file choosers are open, and the titles and
 * wildcards the ScriptedUser's choosers received. They also cover the mapping between program
 * tuning bytes and combo entries. Scala and keyboard map files go into a per-test temporary folder
 * that TearDown removes.
 */
#include "support/TuningPageTestSupport.h"

#include "base/CQRVResource.h"
#include "data/ActionTestSupport.h"
#include "data/tuning/TuningTemplates.h"
#include "files/ReadErrorCode.h"
#include "support/Snapshot.h"
#include "tuning_ui/ProgramTuningEditComponent.h"
#include "tuning_ui/TuningImportComponent.h"
#include "tuning_ui/TuningTemplateComponent.h"
#include "ui/CloseParentDialog.h"
#include "ui/ModalLoopDriver.h"

using namespace tuningtest;

namespace
{
// Gives the dialog's content as Content, or null when the modal component is no DialogWindow or
// holds another kind of content; a driver step that gets null returns false and waits for a later
// tick.
template <typename Content>
Content* contentOf (juce::Component& modal)
{
    if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
        return dynamic_cast<Content*> (window->getContentComponent());
    return nullptr;
}

// Adds a temporary folder for the Scala and keyboard map files a test writes.
class TuningDialogs : public TuningUiTest
{
protected:
    void TearDown() override
    {
        // The folder goes before the base TearDown resets the tuning globals and singletons.
        folder.deleteRecursively();
        TuningUiTest::TearDown();
    }

    juce::File write (const juce::String& name, const std::string& text)
    {
        // The folder is created on first use, so a test that writes no file leaves nothing behind.
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.replaceWithData (text.data(), text.size());
        return file;
    }

    // createTempFile only names an unused file in the temporary directory; it becomes a folder
    // when write first creates it.
    juce::File folder { juce::File::createTempFile ("qz-tuning-dialogs") };
};

// Builds a twelve-degree Scala file whose degrees 1 to 11 sit centsAboveEqual cents above equal
// temperament, closed by the 2/1 octave; with 7 the degrees read 107.0, 207.0 and so on up to
// 1107.0. Lines that start with '!' are Scala comments.
std::string twelveToneText (int centsAboveEqual)
{
    std::string text = "! test.scl\n!\ntest\n12\n!\n";
    for (int i = 1; i < 12; ++i)
        text += std::to_string (i * 100 + centsAboveEqual) + ".0\n";
    return text + "2/1\n";
}
} // namespace

//==============================================================================
TEST_F (TuningDialogs, TemplatesGoIntoTheEditedOctaveOneUndoStepEach)
{
    currentTuningSlot = 2;   // user octave 3
    // No entry is selected at first (id 0); the combo's ids are the template names' indices plus
    // one, which choose relies on.
    TuningTemplateComponent dialog;
    EXPECT_EQ (dialog.getComboBox().getNumItems(), 23);
    EXPECT_EQ (dialog.getComboBox().getSelectedId(), 0);
    EXPECT_EQ (dialog.getComboBox().getItemText (5), "kirnberger");

    const auto names = TuningTemplateComponent::getTemplateNames();
    // A synchronous notification applies the template at once, and each choice that changes the
    // octave adds one PasteTuneOct step.
    auto choose = [&] (const char* name) { dialog.getComboBox().setSelectedId (names.indexOf (name) + 1, juce::sendNotificationSync); };

    choose ("Major Penta");
    // Major Penta's last two keys land above the octave: keys 10 and 11 carry notes 12 and 14.
    EXPECT_EQ (library().tuneOcts[2].getNote (10), makeNote (12, 0));
    EXPECT_EQ (library().tuneOcts[2].getNote (11), makeNote (14, 0));

    choose ("Reverse");
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (library().tuneOcts[2].getNote (k).getOctaveNote(), -k) << k;

    choose ("Equal Temp");
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (library().tuneOcts[2].getNote (k), makeNote (k, 0)) << k;

    // The entry already chosen is no change.
    choose ("Equal Temp");
    // Four choices but three steps, since the repeated Equal Temp left the octave as it was.
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ({ "PasteTuneOct", "PasteTuneOct", "PasteTuneOct" }));
    EXPECT_TRUE (libraryEdited());

    // Undoing the last step brings back the Reverse octave, whose key 1 sits one note down.
    undoManager().undo();
    EXPECT_EQ (library().tuneOcts[2].getNote (1).getOctaveNote(), -1);
}

TEST_F (TuningDialogs, TheTemplateDialogRunsInsideTheModalBracketAndUndoesNothingOnClose)
{
    currentTuningSlot = 9;   // user scale 4
    bool flagWhileOpen = false;
    // The only step notes the flag while the dialog is open, picks the second entry and closes
    // with OK; returning false until the template dialog is up keeps the driver ticking.
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* dialog = contentOf<TuningTemplateComponent> (modal);
        if (dialog == nullptr)
            return false;

        flagWhileOpen = modalFlag();
        EXPECT_EQ (modal.getName(), CQRVResource::getLocalizedString ("TuningTemplateDialogTitle"));
        dialog->getComboBox().setSelectedId (2, juce::sendNotificationSync);   // "Pure Major"
        EXPECT_TRUE (qztest::writeSnapshot (modal, "TuningTemplateDialog"));
        dialog->getOkButton().triggerClick();
        return true;
    });

    TuningTemplateComponent::showModally();
    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_TRUE (flagWhileOpen);
    EXPECT_FALSE (modalFlag());
    // Slot 9 writes tuneScales[3]; id 2 is template index 1, whose bytes the slot now holds, after
    // one PasteTuneScale step.
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
    EXPECT_EQ (0, std::memcmp (library().tuneScales[3].binary, x40893_data::tuneScaleTemplates[1], 384));

    // While another dialog is open it does not open.
    bool wasOpen = false;
    // With the flag raised by enterModal, as another dialog would raise it, showModally returns
    // without opening, and the flag stays set until leaveModal restores it.
    Singleton<ui::ModalDialogState>::getInstance()->enterModal (wasOpen);
    TuningTemplateComponent::showModally();
    EXPECT_TRUE (modalFlag());
    Singleton<ui::ModalDialogState>::getInstance()->leaveModal (wasOpen);
}

//==============================================================================
TEST_F (TuningDialogs, ImportingAMapAndAScaleThroughTheDialog)
{
    currentTuningSlot = 7;   // user scale 2
    ScriptedUser user;
    // The queued files go to the choosers in order: the map, then the two scales. The map has
    // twelve keys over 0 to 127 around middle note 60, note 69 at 440.0 Hz and each key on its own
    // degree; the last scale has five degrees with 1200.0 as its period.
    user.files = { write ("seven cents.kbm", "12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n"),
                   write ("sharp.scl", twelveToneText (7)),
                   write ("five.scl", "five\n5\n240.0\n480.0\n720.0\n960.0\n1200.0\n") };

    struct Seen
    {
        juce::String labelAtOpen, labelAfterMap, labelAfterScale, labelAfterMismatch, labelAfterClear;
        bool flagAfterInnerChooser = false;
    } seen;

    using Dialog = TuningImportComponent;
    // Five steps, each run after what the previous one posted has been delivered: import the map,
    // import the twelve-tone scale, import the five-degree scale, clear, then OK.
    qztest::ModalLoopDriver driver (dialogSteps<Dialog> ({
        [&] (Dialog& dialog, juce::Component&)
        {
            seen.labelAtOpen = dialog.getMapNameLabel().getText();
            dialog.getMapImportButton().triggerClick();
        },
        [&] (Dialog& dialog, juce::Component& window)
        {
            seen.labelAfterMap = dialog.getMapNameLabel().getText();
            seen.flagAfterInnerChooser = modalFlag();
            EXPECT_TRUE (qztest::writeSnapshot (window, "TuningImportDialog"));
            dialog.getScalaImportButton().triggerClick();
        },
        [&] (Dialog& dialog, juce::Component&)
        {
            seen.labelAfterScale = dialog.getMapNameLabel().getText();
            // A five-degree scale does not fit the twelve-key map, which is dropped with its name.
            dialog.getScalaImportButton().triggerClick();
        },
        [&] (Dialog& dialog, juce::Component&)
        {
            seen.labelAfterMismatch = dialog.getMapNameLabel().getText();
            currentKeyboardMapFileName = "stale.kbm";
            dialog.getClearButton().triggerClick();
        },
        [&] (Dialog& dialog, juce::Component&)
        {
            seen.labelAfterClear = dialog.getMapNameLabel().getText();
            dialog.getOkButton().triggerClick();
        } }));

    // A map name from an earlier run shows at once.
    currentKeyboardMapFileName = "earlier.kbm";
    // Returns only after the last step presses OK, so every check below sees the closed dialog.
    TuningImportComponent::showModally();
    EXPECT_TRUE (driver.stepDone());

    EXPECT_EQ (seen.labelAtOpen, "earlier.kbm");
    EXPECT_EQ (seen.labelAfterMap, "seven cents.kbm");
    EXPECT_EQ (seen.labelAfterScale, "seven cents.kbm");
    EXPECT_EQ (seen.labelAfterMismatch, "");
    EXPECT_EQ (seen.labelAfterClear, "");   // the clear button empties even a name set behind its back

    // The inner choosers leave the flag to the dialog, which clears it when it closes.
    EXPECT_TRUE (seen.flagAfterInnerChooser);
    // Three choosers, for the map and the two scales; the clear and OK steps open none.
    ASSERT_EQ (user.choosers.size(), 3u);
    for (const auto& chooser : user.choosers)
        EXPECT_TRUE (chooser.modalFlagWhileOpen);
    EXPECT_EQ (user.choosers[0].title, CQRVResource::getLocalizedString ("FileImportTuneMapScaleTitle"));
    EXPECT_EQ (user.choosers[0].wildcard, "*.kbm");
    EXPECT_EQ (user.choosers[1].title, CQRVResource::getLocalizedString ("FileImportTuneScaleTitle"));
    EXPECT_EQ (user.choosers[1].wildcard, "*.scl");
    EXPECT_FALSE (modalFlag());

    // Each scale import is one undo step; the map alone is none.
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ({ "PasteTuneScale", "PasteTuneScale" }));
    EXPECT_TRUE (user.readErrors.empty());
    // The five-degree scale without a map: key 1 at 240 cents and key 6, one period of 1200 above
    // it, at 1440.
    EXPECT_EQ (library().tuneScales[1].getNote (1).getScaleCents(), 240);   // the five-degree scale, unmapped
    EXPECT_EQ (library().tuneScales[1].getNote (6).getScaleCents(), 1440);
    undoManager().undo();
    EXPECT_EQ (library().tuneScales[1].getNote (69).getScaleCents(), 6900); // the map put A on 440 Hz
    EXPECT_EQ (library().tuneScales[1].getNote (61).getScaleCents(), 6100);
}

TEST_F (TuningDialogs, AFailedImportFromTheDialogIsReportedAndChangesNothing)
{
    currentTuningSlot = 1;
    ScriptedUser user;
    // A scale file with a malformed degree line, then a default File, which cancels the map
    // chooser.
    user.files = { write ("broken.scl", "broken\n3\n1.2.3\n"), juce::File() };
    // The whole model before the dialog, compared with the model after it closes.
    const auto model = actiontest::snapshotModel();

    using Dialog = TuningImportComponent;
    qztest::ModalLoopDriver driver (dialogSteps<Dialog> ({
        [] (Dialog& dialog, juce::Component&) { dialog.getScalaImportButton().triggerClick(); },   // a bad file
        [] (Dialog& dialog, juce::Component&) { dialog.getMapImportButton().triggerClick(); },     // cancelled
        [] (Dialog& dialog, juce::Component&) { closeParentDialog (&dialog, 0); } }));

    TuningImportComponent::showModally();
    EXPECT_EQ (user.readErrors, std::vector<int> { ReadErrorCode::FailedToImportScalaData });
    // Slot 1 is an octave slot, so the choosers carry the octave titles rather than the scale
    // titles seen in the previous test.
    EXPECT_EQ (user.choosers[0].title, CQRVResource::getLocalizedString ("FileImportTuneOctTitle"));
    EXPECT_EQ (user.choosers[1].title, CQRVResource::getLocalizedString ("FileImportTuneMapOctTitle"));
    // Neither the failed read nor the cancelled chooser touched the model or left an undo step.
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_FALSE (modalFlag());
}

//==============================================================================
TEST_F (TuningDialogs, ProgramTuningMapsEntriesAndBytes)
{
    // Bytes 0 to 22 are entries 0 to 22, and bytes from 128 are entries from 23, so 131 is entry
    // 26 and 139 is entry 34. Bytes in neither range, such as 23, 50, 200 and -1, fall back to
    // entry 0.
    const struct { int byte; int entry; const char* shown; } cases[] = {
        { 0, 0, "Equal Temp" }, { 22, 22, "ZR003" }, { 131, 26, "UserScale4" }, { 139, 34, "UserOctave6" },
        { 50, 0, "Equal Temp" }, { 200, 0, "Equal Temp" }, { 23, 0, "Equal Temp" }, { -1, 0, "Equal Temp" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ProgramTuningEditComponent::entryForTuningByte (c.byte), c.entry) << c.byte;
        // A new dialog for each case, so each selection starts from a fresh combo box.
        ProgramTuningEditComponent dialog;
        dialog.selectTuningByte (c.byte);
        EXPECT_EQ (dialog.getComboBox().getText(), c.shown) << c.byte;
    }

    // The reverse mapping: entry 23 is byte 128, and entry 29 is 128 + 6 = 134.
    EXPECT_EQ (ProgramTuningEditComponent::tuningByteForEntry (22), 22);
    EXPECT_EQ (ProgramTuningEditComponent::tuningByteForEntry (23), 128);
    EXPECT_EQ (ProgramTuningEditComponent::tuningByteForEntry (29), 134);
    EXPECT_EQ (ProgramTuningEditComponent::tuningByteForEntry (34), 139);
}

TEST_F (TuningDialogs, TheProgramTuningDialogGivesTheChosenByteOnOkAndNothingOnCancel)
{
    // Runs once with OK and once with Cancel; only the OK run writes the snapshot.
    for (const bool ok : { true, false })
    {
        juce::String shownAtOpen;
        using Dialog = ProgramTuningEditComponent;
        qztest::ModalLoopDriver driver (dialogSteps<Dialog> ({
            // The entry is chosen with an asynchronous notification: one step later it shows.
            [] (Dialog&, juce::Component&) {},
            [&] (Dialog& dialog, juce::Component& window)
            {
                shownAtOpen = dialog.getComboBox().getText();
                EXPECT_TRUE (modalFlag());
                dialog.getComboBox().setSelectedId (30, juce::sendNotificationSync);   // "UserOctave1"
                if (ok)
                    EXPECT_TRUE (qztest::writeSnapshot (window, "ProgramTuningDialog"));
                (ok ? dialog.getOkButton() : dialog.getCancelButton()).triggerClick();
            } }));

        // Opens on byte 131, shown as UserScale4; id 30 is entry 29, which OK turns into byte 134,
        // while Cancel gives -1.
        const int chosen = ProgramTuningEditComponent::showModally (131);
        EXPECT_EQ (shownAtOpen, "UserScale4");
        EXPECT_EQ (chosen, ok ? 134 : -1);
        EXPECT_FALSE (modalFlag());
    }
}
