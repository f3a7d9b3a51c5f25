/*
 * Runs 300 randomly chosen undoable edits on a filled model through the application undo manager,
 * then undoes all of them and redoes all of them. The edits mix program, favourite, tuning,
 * edit-buffer and user-unit actions, with an occasional out-of-range index from pick and one
 * library replacement at step 150. A full undo must give back the starting model byte for byte
 * with the edited flag clear. A full redo must reach the end state with the flag set. The fixed
 * seed makes every run the same sequence.
 */
#include "ActionTestSupport.h"

#include "data/actions/ClearUserDelFXDataAction.h"
#include "data/actions/ClearUserModFXDataAction.h"
#include "data/actions/ClearUserOscDataAction.h"
#include "data/actions/ClearUserRevFXDataAction.h"
#include "data/actions/InitializeProgramDataAction.h"
#include "data/actions/SetFavoriteParameterAction.h"
#include "data/actions/SetLibraryDataAction.h"
#include "data/actions/SetProgramDataAction.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/actions/SetProgramTuningAction.h"
#include "data/actions/SetTuneOctDataAction.h"
#include "data/actions/SetTuneOctEditAction.h"
#include "data/actions/SetTuneScaleDataAction.h"
#include "data/actions/SetTuneScaleEditAction.h"
#include "data/actions/SetUserDataAction.h"
#include "data/actions/SetUserDelFXDataAction.h"
#include "data/actions/SetUserModFXDataAction.h"
#include "data/actions/SetUserOscDataAction.h"
#include "data/actions/SetUserRevFXDataAction.h"

using namespace actiontest;

namespace
{
// Mostly good numbers, now and then one beside the arrays.
int pick (juce::Random& random, int count)
{
    // One call in 20 gives an index just outside 0..count-1. For count 500 that is 500..502 past
    // the end, or 500+k-503, which is -3..-1, before the start.
    return random.nextInt (20) == 0 ? count + random.nextInt (3) - (random.nextBool() ? count + 3 : 0)
                                    : random.nextInt (count);
}

// Returns a new action whose ownership passes to the undo manager's perform; some edits fill a
// global edit buffer before the action is built.
juce::UndoableAction* makeRandomEdit (juce::Random& random, int step)
{
    // Programs are edited most, as in use; a single library replacement is mixed in.
    if (step == 150)
    {
        // The replacement starts from a copy of the current library, so only one program and one
        // favourite differ from the model.
        x40893_data::LibraryData other (library());
        other.programs[(size_t) random.nextInt (500)] = makeProgram (random, "Replaced");
        other.favorites.programNumbers[1][3] = 499;
        return new x40893_action::SetLibraryDataAction (other);
    }

    // Values 0..14: cases 2–3 and 11–12 share a result, which doubles the weight of program stores
    // and unit loads, and 14 falls to the default full user-data receive.
    switch (random.nextInt (15))
    {
        case 0:  return new x40893_action::SetFavoriteParameterAction (pick (random, 2), pick (random, 8), random.nextInt (600));
        case 1:  return new x40893_action::InitializeProgramDataAction (pick (random, 500));
        case 2:
        case 3:  return new x40893_action::SetProgramDataAction (pick (random, 500), makeProgram (random, "Random " + juce::String (step)));
        case 4:  return new x40893_action::SetProgramNameAction (pick (random, 500), "Name " + juce::String (step));
        case 5:
        {
            const int n = pick (random, 500);
            // The tuning value is drawn from 0..139, and the action is given the program as it
            // stands when the action is built.
            return new x40893_action::SetProgramTuningAction (n, library().getProgram (n), (juce::uint8) random.nextInt (140));
        }
        case 6:
            // The edit actions commit whatever the global buffer holds, so it is filled before the
            // action is made.
            fillNotes (x40893_data::tuneScaleEditBuffer, (int) sizeof (x40893_data::tuneScaleEditBuffer), random);
            return new x40893_action::SetTuneScaleEditAction (pick (random, 6));
        case 7:
            fillNotes (x40893_data::tuneOctEditBuffer, (int) sizeof (x40893_data::tuneOctEditBuffer), random);
            return new x40893_action::SetTuneOctEditAction (pick (random, 6));
        case 8:
        {
            x40893_data::TuneScaleData scale;
            fillNotes (scale.binary, (int) sizeof (scale.binary), random);
            // The hash is refreshed after the notes are written so that it matches the stored
            // bytes.
            scale.updateHash();
            return new x40893_action::SetTuneScaleDataAction (pick (random, 6), scale);
        }
        case 9:
        {
            x40893_data::TuneOctData octave;
            fillNotes (octave.binary, (int) sizeof (octave.binary), random);
            octave.updateHash();
            return new x40893_action::SetTuneOctDataAction (pick (random, 6), octave);
        }
        case 10:
            switch (random.nextInt (4))
            {
                case 0:  return new x40893_action::ClearUserOscDataAction (pick (random, 16));
                case 1:  return new x40893_action::ClearUserModFXDataAction (pick (random, 16));
                case 2:  return new x40893_action::ClearUserDelFXDataAction (pick (random, 8));
                default: return new x40893_action::ClearUserRevFXDataAction (pick (random, 8));
            }
        case 11:
        case 12:
        {
            // Records are 200 to 599 bytes long here, which is shorter than the 1200-byte default
            // used by fillModel.
            const auto record = makeUnitRecord (random, 200 + random.nextInt (400));
            switch (random.nextInt (4))
            {
                case 0:  return new x40893_action::SetUserOscDataAction (pick (random, 16), x40893_data::UserOscData (record));
                case 1:  return new x40893_action::SetUserModFXDataAction (pick (random, 16), x40893_data::UserModFXData (record));
                case 2:  return new x40893_action::SetUserDelFXDataAction (pick (random, 16), x40893_data::UserDelFXData (record));
                default: return new x40893_action::SetUserRevFXDataAction (pick (random, 16), x40893_data::UserRevFXData (record));
            }
        }
        case 13:
        {
            // A move inside a list: slots copied from a snapshot taken before the move.
            const auto before = userData();
            const int a = random.nextInt (8), b = random.nextInt (8);
            // The slot copied is taken from the snapshot, so the action does not refer to a slot
            // that it may itself overwrite.
            return new x40893_action::SetUserDelFXDataAction (a, before.userDelFXData[(size_t) b]);
        }
        default:
        {
            // Every other slot of the received data is empty, so this replaces all four lists at
            // once.
            x40893_data::UserData received;
            received.userOscData[(size_t) random.nextInt (16)] = x40893_data::UserOscData (makeUnitRecord (random));
            return new x40893_action::SetUserDataAction (received);
        }
    }
}

using UndoableEditSequence = ModelTest;
} // namespace

TEST_F (UndoableEditSequence, UndoneToTheStartAndRedoneToTheEnd)
{
    // A fixed seed keeps both the filled model and the edit sequence the same from run to run.
    juce::Random random (20240611);
    fillModel (random);
    const auto start = snapshotModel();

    int performed = 0;
    ::testing::internal::CaptureStdout(); // bad numbers print their lines; not checked here
    for (int step = 0; step < 300; ++step)
    {
        // Each edit gets its own transaction, so every successful perform adds exactly one undo
        // step.
        undoManager().beginNewTransaction ("Step " + juce::String (step));
        // A refused edit returns false and leaves no step behind, so only the accepted ones are
        // counted.
        if (undoManager().perform (makeRandomEdit (random, step)))
            ++performed;
    }
    const auto end = snapshotModel();
    ASSERT_NE (start, end);
    // This guards against a run in which most of the edits were refused and little was tested.
    ASSERT_GT (performed, 250);

    int undone = 0;
    while (undoManager().canUndo())
    {
        ASSERT_TRUE (undoManager().undo());
        ++undone;
    }
    // The fixture's limits are large enough that no transaction is dropped, so the undo count
    // equals the performs.
    EXPECT_EQ (performed, undone);
    EXPECT_TRUE (sameModel (start, snapshotModel()));
    // The flag was clear before the first edit, and an undo brings back the flag as it was at that
    // perform.
    EXPECT_FALSE (editStatus().isEdited());

    while (undoManager().canRedo())
        ASSERT_TRUE (undoManager().redo());
    ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE (sameModel (end, snapshotModel()));
    EXPECT_TRUE (editStatus().isEdited());
}
