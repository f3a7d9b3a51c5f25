/*
 * Checks each undoable edit action against the shared model fixture. A table of cases, each run
 * with a clean and with an edited starting flag, goes through perform, undo, redo and undo again.
 * It also goes through a redo that follows changes made after the undo. The model snapshot and the
 * edited flag must match at every step, and nothing may be transmitted. Separate tests cover
 * refused favourite positions, out-of-range program and tuning numbers, texts that edits keep,
 * spare slots, unconfirmed-slot marks, the edit buffers, and how the unit sizes the actions report
 * let the undo manager's limit bound memory.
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

#include <functional>

using namespace actiontest;

namespace
{
// One row of the round-trip table. make runs after fillModel and draws from the same generator, so
// its values follow the fill before it.
struct ActionCase
{
    const char* name;
    int sizeInUnits; // what the action counts against the undo manager's limit before it runs
    // Builds the action on the filled model (it may prepare an edit buffer first).
    std::function<juce::UndoableAction* (juce::Random&)> make;
    // A few actions address an element that cannot change (a refused commit): the model stays.
    bool changesModel = true;
    // The name and tuning actions undo to the program as it was when they were built, not as a
    // redo found it.
    bool undoesToBuiltCopy = false;
};

// Lets gtest print a failing parameter by its case name instead of as raw bytes.
std::ostream& operator<< (std::ostream& os, const ActionCase& c) { return os << c.name; }

// A 1500-byte record with a non-default slot index and state. The snapshot writes both fields, so
// a restore that lost them would show.
template <typename Slot>
Slot makeSlot (juce::Random& random)
{
    Slot slot (makeUnitRecord (random, 1500));
    slot.slotIndex = 3;
    slot.state = UserUnitSlotState::OnDevice;
    return slot;
}

// Sizes are those reported before perform. The unit sets report 132 plus the 1500-byte record they
// carry; the clears carry none and report 132. SetUserData reports 6672 plus its three 1500-byte
// slots, the spare included.
const std::vector<ActionCase> actionCases = {
    { "SetFavoriteParameter", 20, [] (juce::Random&) { return new x40893_action::SetFavoriteParameterAction (1, 7, 777); } },
    { "InitializeProgramData", 1076, [] (juce::Random&) { return new x40893_action::InitializeProgramDataAction (12); } },
    { "InitializeProgramDataBadNumber", 1076, [] (juce::Random&) { return new x40893_action::InitializeProgramDataAction (-3); } },
    { "SetLibraryData", 1081616, [] (juce::Random& random)
      {
          // Apart from the lines below, the replacement library keeps its default contents, so
          // almost every element of the filled model changes.
          x40893_data::LibraryData other;
          other.programs[0] = makeProgram (random, "Other 0");
          other.programs[499] = makeProgram (random, "Other 499");
          other.favorites.programNumbers[0][0] = 321;
          // After a byte is changed, the hash is refreshed so that the tuning stays consistent
          // with its bytes.
          other.tuneScales[5].binary[7] = 99;
          other.tuneScales[5].updateHash();
          other.tuneOcts[0].binary[0] = 0x7f;
          other.tuneOcts[0].updateHash();
          return new x40893_action::SetLibraryDataAction (other);
      } },
    { "SetProgramData", 2148, [] (juce::Random& random) { return new x40893_action::SetProgramDataAction (42, makeProgram (random, "Stored")); } },
    { "SetProgramDataBadNumber", 2148, [] (juce::Random& random) { return new x40893_action::SetProgramDataAction (500, makeProgram (random, "Spare")); } },
    { "SetProgramName", 1096, [] (juce::Random&) { return new x40893_action::SetProgramNameAction (3, "Renamed"); }, true, true },
    { "SetProgramNameBadNumber", 1096, [] (juce::Random&) { return new x40893_action::SetProgramNameAction (-1, "Nowhere"); }, true, true },
    { "SetProgramTuning", 1078, [] (juce::Random&) { return new x40893_action::SetProgramTuningAction (7, library().programs[7], 131); }, true, true },
    { "SetTuneScaleEdit", 820, [] (juce::Random& random)
      {
          // The scale edit commits the buffer, so the notes are set just before the action is
          // built.
          fillNotes (x40893_data::tuneScaleEditBuffer, (int) sizeof (x40893_data::tuneScaleEditBuffer), random);
          x40893_data::tuneScaleEditBuffer[5] |= 0x80; // the commit masks it
          return new x40893_action::SetTuneScaleEditAction (2);
      } },
    { "SetTuneOctEdit", 128, [] (juce::Random& random)
      {
          fillNotes (x40893_data::tuneOctEditBuffer, (int) sizeof (x40893_data::tuneOctEditBuffer), random);
          return new x40893_action::SetTuneOctEditAction (4);
      } },
    { "SetTuneOctEditBadIndex", 128, [] (juce::Random& random)
      {
          // Octave slot 7 is out of range. The case expects the model to stay as it was, and it
          // still expects perform, undo and redo to succeed.
          fillNotes (x40893_data::tuneOctEditBuffer, (int) sizeof (x40893_data::tuneOctEditBuffer), random);
          return new x40893_action::SetTuneOctEditAction (7);
      }, false },
    { "SetTuneScaleData", 868, [] (juce::Random& random)
      {
          x40893_data::TuneScaleData scale;
          fillNotes (scale.binary, (int) sizeof (scale.binary), random);
          scale.updateHash();
          // The slot keeps its own texts, so this programmer name must never appear in the model.
          scale.information.programmer = "not copied";
          return new x40893_action::SetTuneScaleDataAction (1, scale);
      } },
    { "SetTuneOctData", 180, [] (juce::Random& random)
      {
          x40893_data::TuneOctData octave;
          fillNotes (octave.binary, (int) sizeof (octave.binary), random);
          octave.updateHash();
          return new x40893_action::SetTuneOctDataAction (5, octave);
      } },
    { "SetTuneOctDataBadIndex", 180, [] (juce::Random& random)
      {
          x40893_data::TuneOctData octave;
          fillNotes (octave.binary, (int) sizeof (octave.binary), random);
          octave.updateHash();
          // Although the case is named a bad index, it keeps changesModel true: the snapshot,
          // which also holds the spare octave, must differ after perform.
          return new x40893_action::SetTuneOctDataAction (6, octave);
      } },
    { "ClearUserOscData", 132, [] (juce::Random&) { return new x40893_action::ClearUserOscDataAction (3); } },
    { "ClearUserModFXData", 132, [] (juce::Random&) { return new x40893_action::ClearUserModFXDataAction (15); } },
    { "ClearUserDelFXData", 132, [] (juce::Random&) { return new x40893_action::ClearUserDelFXDataAction (0); } },
    { "ClearUserRevFXData", 132, [] (juce::Random&) { return new x40893_action::ClearUserRevFXDataAction (7); } },
    { "SetUserOscData", 132 + 1500, [] (juce::Random& r) { return new x40893_action::SetUserOscDataAction (2, makeSlot<x40893_data::UserOscData> (r)); } },
    { "SetUserModFXData", 132 + 1500, [] (juce::Random& r) { return new x40893_action::SetUserModFXDataAction (14, makeSlot<x40893_data::UserModFXData> (r)); } },
    { "SetUserDelFXData", 132 + 1500, [] (juce::Random& r) { return new x40893_action::SetUserDelFXDataAction (5, makeSlot<x40893_data::UserDelFXData> (r)); } },
    { "SetUserDelFXDataOnSpare", 132 + 1500, [] (juce::Random& r) { return new x40893_action::SetUserDelFXDataAction (12, makeSlot<x40893_data::UserDelFXData> (r)); } },
    { "SetUserRevFXData", 132 + 1500, [] (juce::Random& r) { return new x40893_action::SetUserRevFXDataAction (1, makeSlot<x40893_data::UserRevFXData> (r)); } },
    { "SetUserData", 6672 + 3 * 1500, [] (juce::Random& r)
      {
          // Every slot not set below stays empty, so the action empties the rest of the model's
          // lists.
          x40893_data::UserData other;
          other.userOscData[0] = makeSlot<x40893_data::UserOscData> (r);
          other.userRevFXData[7] = makeSlot<x40893_data::UserRevFXData> (r);
          other.userDelFXData[8] = makeSlot<x40893_data::UserDelFXData> (r); // a spare: must not travel
          return new x40893_action::SetUserDataAction (other);
      } },
};

// Parameters are the action case and whether the edited flag is set before the perform.
class UndoableEditRoundTrip : public ModelTest,
                              public ::testing::WithParamInterface<std::tuple<ActionCase, bool>>
{
};
} // namespace

// Perform, undo, redo, undo: the model comes back byte for byte each time, and with no save in
// between the edited flag is set by every perform and cleared by an undo only when it was clear
// at the perform.
TEST_P (UndoableEditRoundTrip, RestoresModelAndEditedFlag)
{
    const auto& [actionCase, editedBefore] = GetParam();
    juce::Random random (4242);
    fillModel (random);
    // The flag starts from the parameter, because the undo must return it to exactly this value.
    editStatus().setEdited (editedBefore);

    auto* action = actionCase.make (random);
    // The size is read before perform; the unit actions report more once they also hold the
    // replaced record.
    EXPECT_EQ (actionCase.sizeInUnits, action->getSizeInUnits());
    const auto before = snapshotModel();

    ASSERT_TRUE (performInTransaction (action));
    const auto afterPerform = snapshotModel();
    // The refused commits must leave the snapshot unchanged; every other case must change it.
    EXPECT_EQ (actionCase.changesModel, before != afterPerform);
    EXPECT_TRUE (editStatus().isEdited());

    // Round 0 undoes and then redoes; round 1 only undoes, which gives perform, undo, redo, undo.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (undoManager().undo());
        EXPECT_TRUE (sameModel (before, snapshotModel())) << "after undo " << round + 1;
        EXPECT_EQ (editedBefore, editStatus().isEdited()) << "after undo " << round + 1;

        if (round == 0)
        {
            ASSERT_TRUE (undoManager().redo());
            EXPECT_TRUE (sameModel (afterPerform, snapshotModel())) << "after redo";
            EXPECT_TRUE (editStatus().isEdited());
        }
    }

    // Nothing here may send: undo and the tuning commits run with the tuning page hidden.
    EXPECT_EQ (0, recorder->getNumTransmitted());
}

// A redo is a full perform: it takes the old value again, as it stands then, so a change made
// between undo and redo is what the next undo gives back; the edited flag after that undo follows
// what happened in between (the model changed outside the history: edited; the library saved
// there: clean).
TEST_P (UndoableEditRoundTrip, RedoTakesOldValueAndEditedFlagAfresh)
{
    const auto& [actionCase, editedBefore] = GetParam();
    juce::Random random (5151);
    fillModel (random);
    editStatus().setEdited (editedBefore);

    ASSERT_TRUE (performInTransaction (actionCase.make (random)));
    ASSERT_TRUE (undoManager().undo());

    // A second fill with another seed gives every element new contents, and the flag is flipped,
    // both between the undo and the redo.
    juce::Random otherRandom (6262);
    fillModel (otherRandom);
    editStatus().setEdited (! editedBefore);
    const auto beforeRedo = snapshotModel();

    // Because a redo is a full perform, it sets the flag and saves the model's current value as
    // its undo state.
    ASSERT_TRUE (undoManager().redo());
    EXPECT_TRUE (editStatus().isEdited());
    ASSERT_TRUE (undoManager().undo());

    // The undo gives back the flipped flag that stood at the redo, not the flag from the first
    // perform.
    EXPECT_EQ (! editedBefore, editStatus().isEdited());
    // These cases undo to the program copy taken when they were built, which comes from the first
    // fill, so it cannot match this snapshot.
    if (! actionCase.undoesToBuiltCopy)
        EXPECT_TRUE (sameModel (beforeRedo, snapshotModel()));
}

// Each case runs clean and edited under names like SetProgramName_Edited; the case names carry no
// spaces because gtest needs valid identifiers.
INSTANTIATE_TEST_SUITE_P (AllActions, UndoableEditRoundTrip,
                          ::testing::Combine (::testing::ValuesIn (actionCases), ::testing::Bool()),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name)
                                   + (std::get<1> (info.param) ? "_Edited" : "_Clean");
                          });

namespace
{
using UndoableEdit = ModelTest;
}

TEST_F (UndoableEdit, FavouriteOutsideTheBanksIsRefused)
{
    juce::Random random (7);
    fillModel (random);
    const auto before = snapshotModel();

    // Each pair is either a bank outside 0..1 or a place outside 0..7, up to place 16.
    for (auto [bank, place] : std::vector<std::pair<int, int>> { { 2, 0 }, { -1, 0 }, { 0, 8 }, { 1, -1 }, { 0, 16 } })
    {
        // A refused perform returns false and keeps no step, so no undo is left afterwards.
        EXPECT_FALSE (performInTransaction (new x40893_action::SetFavoriteParameterAction (bank, place, 5)))
            << bank << "/" << place;
    }

    EXPECT_TRUE (sameModel (before, snapshotModel()));
    EXPECT_FALSE (editStatus().isEdited());
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (UndoableEdit, BadProgramNumberReachesOnlyTheSpare)
{
    juce::Random random (8);
    fillModel (random);
    const auto programsBefore = library().programs;

    ::testing::internal::CaptureStdout();
    // Number 500 is past the programs, yet the perform succeeds and writes the name into the spare
    // program.
    ASSERT_TRUE (performInTransaction (new x40893_action::SetProgramNameAction (500, "Spare name")));
    EXPECT_EQ ("Program Number Error: 500\nProgram Number Error: 500\n", ::testing::internal::GetCapturedStdout());

    // The ten-character name comes back as twelve characters, padded with two spaces.
    EXPECT_EQ (juce::String ("Spare name  "), library().spareProgram.getProgramName());
    // Every real program must be untouched, which shows the bad number went only to the spare.
    for (size_t i = 0; i < programsBefore.size(); ++i)
        ASSERT_TRUE (programsBefore[i] == library().programs[i]) << i;
}

TEST_F (UndoableEdit, InitialiseKeepsTextsAndUndoRestoresBytes)
{
    juce::Random random (9);
    fillModel (random);
    const auto before = library().programs[12];

    // Initialising replaces the bytes with the init program and sets its name.
    ASSERT_TRUE (performInTransaction (new x40893_action::InitializeProgramDataAction (12)));
    const auto& program = library().programs[12];
    EXPECT_EQ (juce::String ("Init Program"), program.getProgramName());
    EXPECT_EQ (0, std::memcmp (program.binary, x40893_data::initProgramBinary, sizeof (program.binary)));
    EXPECT_EQ (juce::String ("dc7a98c71322897e523d9c42d4f6d48f"), program.hash);
    // The programmer and comment texts survive the initialise.
    EXPECT_EQ (before.information, program.information);

    undoManager().undo();
    // The undo brings back both the bytes and the hash of program 12.
    EXPECT_TRUE (before == library().programs[12]);
}

TEST_F (UndoableEdit, TuningDataActionsLeaveTheSlotTexts)
{
    juce::Random random (10);
    fillModel (random);
    const auto textsBefore = library().tuneScales[1].information;

    x40893_data::TuneScaleData scale;
    fillNotes (scale.binary, (int) sizeof (scale.binary), random);
    scale.updateHash();
    scale.information.programmer = "Someone else";
    scale.information.comment = "Other words";
    ASSERT_TRUE (performInTransaction (new x40893_action::SetTuneScaleDataAction (1, scale)));

    const auto& slot = library().tuneScales[1];
    EXPECT_EQ (0, std::memcmp (slot.binary, scale.binary, sizeof (slot.binary)));
    EXPECT_EQ (scale.hash, slot.hash);
    EXPECT_EQ (textsBefore.programmer, slot.information.programmer);
    EXPECT_EQ (textsBefore.comment, slot.information.comment);
}

TEST_F (UndoableEdit, ProgramTuningChangesByte122AndUndoBringsBackTheBuiltCopy)
{
    juce::Random random (11);
    fillModel (random);
    const auto built = library().programs[7];

    // The action copies the program now; the comment is changed after that, before the perform.
    auto* action = new x40893_action::SetProgramTuningAction (7, built, 134);
    library().programs[7].information.comment = "changed after the action was built";
    ASSERT_TRUE (performInTransaction (action));

    auto expected = built;
    expected.information.comment = "changed after the action was built";
    // Only byte 122 takes the new value; the hash is then computed over the result.
    expected.binary[122] = 134;
    expected.updateHash();
    // The perform writes into the program as it stands, so it keeps the comment that was changed
    // after the build.
    EXPECT_TRUE (expected == library().programs[7]);

    undoManager().undo();
    // The undo gives back the built copy, so the changed comment is lost too.
    EXPECT_TRUE (built == library().programs[7]);
}

TEST_F (UndoableEdit, OctaveEditWithBadIndexCommitsNothingAndRestoresTheSpare)
{
    juce::Random random (12);
    fillModel (random);
    fillNotes (x40893_data::tuneOctEditBuffer, (int) sizeof (x40893_data::tuneOctEditBuffer), random);
    const auto before = snapshotModel();

    ::testing::internal::CaptureStdout();
    // With index 7 the commit is refused: it prints an error and a list line, and the snapshot
    // stays as it was.
    ASSERT_TRUE (performInTransaction (new x40893_action::SetTuneOctEditAction (7)));
    EXPECT_EQ ("Tune Oct Number Error: 7\nsetTuneOctToTuningList:007\n", ::testing::internal::GetCapturedStdout());
    EXPECT_TRUE (sameModel (before, snapshotModel()));

    ::testing::internal::CaptureStdout();
    undoManager().undo();
    // The undo prints the error again, but not the list line.
    EXPECT_EQ ("Tune Oct Number Error: 7\n", ::testing::internal::GetCapturedStdout());
    EXPECT_TRUE (sameModel (before, snapshotModel()));
}

TEST_F (UndoableEdit, TwoScaleEditsUndoneGiveBackTheFirstSlot)
{
    juce::Random random (13);
    fillModel (random);
    const auto slotBefore = library().tuneScales[0];

    for (int i = 0; i < 2; ++i)
    {
        fillNotes (x40893_data::tuneScaleEditBuffer, (int) sizeof (x40893_data::tuneScaleEditBuffer), random);
        // The two edits have the same transaction name, yet each one is its own undo step.
        ASSERT_TRUE (performInTransaction (new x40893_action::SetTuneScaleEditAction (0), "PasteTuneScale"));
    }
    EXPECT_FALSE (slotBefore == library().tuneScales[0]);

    undoManager().undo();
    undoManager().undo();
    // The second undo must give back the slot as it was before the first edit, not the result of
    // the first edit.
    EXPECT_TRUE (slotBefore == library().tuneScales[0]);
}

TEST_F (UndoableEdit, UserDataActionKeepsTheModelSpares)
{
    juce::Random random (14);
    fillModel (random);
    // Indices 16 and 8 are the spares of the oscillator and reverb lists.
    const auto spareOsc = userData().userOscData[16];
    const auto spareRev = userData().userRevFXData[8];

    x40893_data::UserData received; // all empty, spares included
    ASSERT_TRUE (performInTransaction (new x40893_action::SetUserDataAction (received)));
    // fillModel filled slot 0, since 0 % 3 is not 2, so the empty received slot has visibly
    // replaced it.
    EXPECT_TRUE (userData().userOscData[0].isEmpty());
    EXPECT_TRUE (spareOsc == userData().userOscData[16]);
    EXPECT_TRUE (spareRev == userData().userRevFXData[8]);

    undoManager().undo();
    // The undo restores slot 0 and leaves the spare as it was.
    EXPECT_TRUE (spareOsc == userData().userOscData[16]);
    EXPECT_FALSE (userData().userOscData[0].isEmpty());
}

// The unconfirmed marks tell about the instrument's slots. A receive replaces the lists with
// confirmed ones and so clears them; undoing it brings back the lists they qualify, and them
// with those. No edit of a list changes them, nor its undo or redo.
TEST_F (UndoableEdit, UnconfirmedSlotsGoWithTheReceivedListsAndNoListEditChangesThem)
{
    juce::Random random (16);
    fillModel (random);
    // Bits 0 and 2 are set for oscillators, and bit 1 for delay effects.
    userData().unconfirmedOscSlots = 0b101;
    userData().unconfirmedDelFXSlots = 0b10;
    auto marks = [] { return std::vector<std::uint32_t> { userData().unconfirmedOscSlots, userData().unconfirmedModFXSlots,
                                                           userData().unconfirmedDelFXSlots, userData().unconfirmedRevFXSlots }; };
    const std::vector<std::uint32_t> marked { 0b101, 0, 0b10, 0 }, none (4, 0u);

    // Neither these three list edits nor their undo and redo may touch the marks.
    ASSERT_TRUE (performInTransaction (new x40893_action::SetUserOscDataAction (2, x40893_data::UserOscData (makeUnitRecord (random)))));
    ASSERT_TRUE (performInTransaction (new x40893_action::ClearUserDelFXDataAction (1)));
    ASSERT_TRUE (performInTransaction (new x40893_action::SetUserOscDataAction (3, userData().userOscData[0])));
    EXPECT_EQ (marked, marks());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (marked, marks());
    ASSERT_TRUE (undoManager().redo());
    EXPECT_EQ (marked, marks());

    const x40893_data::UserData received;
    ASSERT_TRUE (performInTransaction (new x40893_action::SetUserDataAction (received), "Receive UserData"));
    // The receive installs confirmed lists, so every mark is cleared.
    EXPECT_EQ (none, marks());
    ASSERT_TRUE (undoManager().undo());
    // Undoing the receive brings the marks back together with the lists they describe.
    EXPECT_EQ (marked, marks());
    ASSERT_TRUE (undoManager().redo());
    EXPECT_EQ (none, marks());
}

// Only the edit actions commit through the edit buffers; the whole-tuning and program-tuning
// actions leave the buffers alone and send nothing, even while the tuning page is shown.
TEST_F (UndoableEdit, TuningDataActionsNeitherTouchTheBuffersNorSend)
{
    juce::Random random (15);
    fillModel (random);
    // The tuning page is shown and the buffers hold fixed patterns, so any commit or send would
    // show.
    tuningPageActive = 1;
    std::memset (x40893_data::tuneScaleEditBuffer, 0x33, sizeof (x40893_data::tuneScaleEditBuffer));
    std::memset (x40893_data::tuneOctEditBuffer, 0x44, sizeof (x40893_data::tuneOctEditBuffer));

    x40893_data::TuneScaleData scale;
    fillNotes (scale.binary, (int) sizeof (scale.binary), random);
    scale.updateHash();
    x40893_data::TuneOctData octave;
    fillNotes (octave.binary, (int) sizeof (octave.binary), random);
    octave.updateHash();

    ASSERT_TRUE (performInTransaction (new x40893_action::SetTuneScaleDataAction (0, scale)));
    ASSERT_TRUE (performInTransaction (new x40893_action::SetTuneOctDataAction (0, octave)));
    ASSERT_TRUE (performInTransaction (new x40893_action::SetProgramTuningAction (0, library().programs[0], 128)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (undoManager().undo());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (undoManager().redo());

    // The buffers still hold the patterns after perform, undo and redo of all three actions.
    for (auto b : x40893_data::tuneScaleEditBuffer)
        ASSERT_EQ (0x33, b);
    for (auto b : x40893_data::tuneOctEditBuffer)
        ASSERT_EQ (0x44, b);
    // Nothing was transmitted, even with the page shown.
    EXPECT_EQ (0, recorder->getNumTransmitted());
}

// The unit actions hold whole unit records (two copies once performed), so the undo manager's
// unit limit only bounds memory when their sizes count those bytes.
TEST_F (UndoableEdit, UserUnitActionsCountTheRecordBytesTheyHold)
{
    juce::Random random (11);
    constexpr int big = 1 << 20;
    // The fixture starts from a fresh model without fillModel, so slot 0 is empty at first.
    const x40893_data::UserOscData first (makeUnitRecord (random, big)), second (makeUnitRecord (random, big));

    auto* set = new x40893_action::SetUserOscDataAction (0, first);
    EXPECT_EQ (set->getSizeInUnits(), 132 + big);
    ASSERT_TRUE (performInTransaction (set));
    // The replaced slot was empty, so the size stays at 132 plus one record after the perform.
    EXPECT_EQ (set->getSizeInUnits(), 132 + big); // replaced an empty slot

    auto* replace = new x40893_action::SetUserOscDataAction (0, second);
    ASSERT_TRUE (performInTransaction (replace));
    // Replacing a full slot holds both the new and the old record: 132 + 2 × big.
    EXPECT_EQ (replace->getSizeInUnits(), 132 + 2 * big);

    auto* clear = new x40893_action::ClearUserOscDataAction (0);
    ASSERT_TRUE (performInTransaction (clear));
    // A clear holds only the removed record.
    EXPECT_EQ (clear->getSizeInUnits(), 132 + big);

    x40893_data::UserData all;
    all.userModFXData[3] = x40893_data::UserModFXData (makeUnitRecord (random, big));
    all.userRevFXData[8] = x40893_data::UserRevFXData (makeUnitRecord (random, 1000)); // a spare is held too
    userData().userDelFXData[1] = x40893_data::UserDelFXData (makeUnitRecord (random, 2000));
    auto* install = new x40893_action::SetUserDataAction (all);
    // Before perform, the size counts the received records, the spare included: 6672 + big + 1000.
    EXPECT_EQ (install->getSizeInUnits(), 6672 + big + 1000);
    ASSERT_TRUE (performInTransaction (install));
    // The perform adds the replaced 2000-byte delay slot; the other slots it replaced were empty,
    // so they add nothing.
    EXPECT_EQ (install->getSizeInUnits(), 6672 + big + 1000 + 2000);
}

TEST_F (UndoableEdit, TheUnitLimitBoundsTheMemoryOfUnitLoads)
{
    // The application's own limits replace the fixture's large ones for this test.
    undoManager().setMaxNumberOfStoredUnits (application::ApplicationUndoManager::applicationMaxUnits,
                                            application::ApplicationUndoManager::applicationMinTransactions);
    juce::Random random (12);

    // Each load holds two 256 KiB records: past the limit only the minimum of transactions stays.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE (performInTransaction (new x40893_action::SetUserOscDataAction (
            i % 2, x40893_data::UserOscData (makeUnitRecord (random, 256 * 1024))), "LoadUserOscData"));

    // undo returns false once nothing is left, so the count is the number of transactions the
    // manager kept.
    int undos = 0;
    while (undoManager().undo())
        ++undos;
    EXPECT_EQ (undos, application::ApplicationUndoManager::applicationMinTransactions);
}
