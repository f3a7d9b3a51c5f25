/*
 * Runs the set and clear actions of each user unit kind against a table of positions, to pin down
 * which array element each position reaches. Each case fills the model from a fixed seed, then
 * performs the action in a transaction while capturing stdout and compares the printed line. A
 * refused action must leave the model, the undo history and the edited flag untouched. A performed
 * one must change only the expected element and undo back to the snapshot. Clears and oscillator
 * or modulation sets accept used positions only, while delay and reverb sets send 8 to 15 to the
 * spare with the kind's error line.
 */
#include "ActionTestSupport.h"

#include "data/actions/ClearUserDelFXDataAction.h"
#include "data/actions/ClearUserModFXDataAction.h"
#include "data/actions/ClearUserOscDataAction.h"
#include "data/actions/ClearUserRevFXDataAction.h"
#include "data/actions/SetUserDelFXDataAction.h"
#include "data/actions/SetUserModFXDataAction.h"
#include "data/actions/SetUserOscDataAction.h"
#include "data/actions/SetUserRevFXDataAction.h"

using namespace actiontest;

namespace
{
enum class Kind { Osc, ModFX, DelFX, RevFX };

struct PositionCase
{
    const char* name;
    Kind kind;
    bool isSet;
    int position;
    int expectedSlot; // the array element that changes, or -1 when the action is refused
    // The printf-style error line expected for the position, or nullptr when nothing may be
    // printed.
    const char* expectedLine;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
std::ostream& operator<< (std::ostream& os, const PositionCase& c) { return os << c.name; }

juce::UndoableAction* makeAction (const PositionCase& c, juce::Random& random)
{
    // The record is drawn from the same generator after fillModel, so each case gets the same
    // record on every run.
    const auto record = makeUnitRecord (random);
    switch (c.kind)
    {
        case Kind::Osc:   return c.isSet ? (juce::UndoableAction*) new x40893_action::SetUserOscDataAction (c.position, x40893_data::UserOscData (record))
                                         : new x40893_action::ClearUserOscDataAction (c.position);
        case Kind::ModFX: return c.isSet ? (juce::UndoableAction*) new x40893_action::SetUserModFXDataAction (c.position, x40893_data::UserModFXData (record))
                                         : new x40893_action::ClearUserModFXDataAction (c.position);
        case Kind::DelFX: return c.isSet ? (juce::UndoableAction*) new x40893_action::SetUserDelFXDataAction (c.position, x40893_data::UserDelFXData (record))
                                         : new x40893_action::ClearUserDelFXDataAction (c.position);
        case Kind::RevFX: return c.isSet ? (juce::UndoableAction*) new x40893_action::SetUserRevFXDataAction (c.position, x40893_data::UserRevFXData (record))
                                         : new x40893_action::ClearUserRevFXDataAction (c.position);
    }
    return nullptr;
}

// The record of every slot of the kind, so a test sees which one changed.
std::vector<juce::MemoryBlock> recordsOf (Kind kind)
{
    // The spare is collected too, so a write that reaches it shows as a changed element.
    std::vector<juce::MemoryBlock> records;
    auto collect = [&records] (const auto& slots) { for (const auto& s : slots) records.push_back (s.record); };
    switch (kind)
    {
        case Kind::Osc:   collect (userData().userOscData); break;
        case Kind::ModFX: collect (userData().userModFXData); break;
        case Kind::DelFX: collect (userData().userDelFXData); break;
        case Kind::RevFX: collect (userData().userRevFXData); break;
    }
    return records;
}

// Filled with the case's position at the check, so SetDel15 expects "User delay fx slot index
// error: 15".
const char* const delayLine = "User delay fx slot index error: %d\n";
const char* const reverbLine = "User reverb fx slot index error: %d\n";

const PositionCase positionCases[] = {
    // Clear: used positions only.
    { "ClearOscLast", Kind::Osc, false, 15, 15, nullptr },
    { "ClearOscSpare", Kind::Osc, false, 16, -1, nullptr },
    { "ClearOscEnd", Kind::Osc, false, 17, -1, nullptr },
    { "ClearOscMinusOne", Kind::Osc, false, -1, -1, nullptr },
    { "ClearModSpare", Kind::ModFX, false, 16, -1, nullptr },
    { "ClearModMinusOne", Kind::ModFX, false, -1, -1, nullptr },
    { "ClearModEnd", Kind::ModFX, false, 17, -1, nullptr },
    { "ClearDelLast", Kind::DelFX, false, 7, 7, nullptr },
    { "ClearDelSpare", Kind::DelFX, false, 8, -1, nullptr },
    { "ClearDelEnd", Kind::DelFX, false, 9, -1, nullptr },
    { "ClearDelMinusOne", Kind::DelFX, false, -1, -1, nullptr },
    { "ClearRevSpare", Kind::RevFX, false, 8, -1, nullptr },
    { "ClearRevMinusOne", Kind::RevFX, false, -1, -1, nullptr },
    { "ClearRevEnd", Kind::RevFX, false, 9, -1, nullptr },
    // Set oscillator and modulation: used positions only.
    { "SetOscFirst", Kind::Osc, true, 0, 0, nullptr },
    { "SetOscSpare", Kind::Osc, true, 16, -1, nullptr },
    { "SetOscEnd", Kind::Osc, true, 17, -1, nullptr },
    { "SetOscMinusOne", Kind::Osc, true, -1, -1, nullptr },
    { "SetModSpare", Kind::ModFX, true, 16, -1, nullptr },
    { "SetModMinusOne", Kind::ModFX, true, -1, -1, nullptr },
    { "SetModEnd", Kind::ModFX, true, 17, -1, nullptr },
    // Set delay and reverb: 8 to 15 reach the spare with the kind's line.
    { "SetDelLast", Kind::DelFX, true, 7, 7, nullptr },
    { "SetDelSpare", Kind::DelFX, true, 8, 8, delayLine },
    { "SetDelEnd", Kind::DelFX, true, 9, 8, delayLine },
    { "SetDel15", Kind::DelFX, true, 15, 8, delayLine },
    { "SetDel16", Kind::DelFX, true, 16, -1, nullptr },
    { "SetDelMinusOne", Kind::DelFX, true, -1, -1, nullptr },
    { "SetRevSpare", Kind::RevFX, true, 8, 8, reverbLine },
    { "SetRevEnd", Kind::RevFX, true, 9, 8, reverbLine },
    { "SetRev15", Kind::RevFX, true, 15, 8, reverbLine },
    { "SetRev16", Kind::RevFX, true, 16, -1, nullptr },
    { "SetRevMinusOne", Kind::RevFX, true, -1, -1, nullptr },
};

class UserUnitActionPosition : public ModelTest, public ::testing::WithParamInterface<PositionCase>
{
};
} // namespace

TEST_P (UserUnitActionPosition, AddressesRefusesOrReachesTheSpare)
{
    const auto& c = GetParam();
    // The fixed seed makes the filled model and the set record repeat from run to run.
    juce::Random random (99);
    fillModel (random);
    // The whole model is kept, to prove that refusals and undos touch nothing outside the kind's
    // arrays.
    const auto modelBefore = snapshotModel();
    const auto recordsBefore = recordsOf (c.kind);

    ::testing::internal::CaptureStdout();
    const bool performed = performInTransaction (makeAction (c, random));
    const auto printed = ::testing::internal::GetCapturedStdout();

    // Refused cases and in-range cases both expect no output at all.
    const auto expectedLine = c.expectedLine != nullptr ? juce::String::formatted (c.expectedLine, c.position) : juce::String();
    EXPECT_EQ (expectedLine.toStdString(), printed);

    if (c.expectedSlot < 0)
    {
        EXPECT_FALSE (performed);
        EXPECT_FALSE (undoManager().canUndo()); // the refused action left no transaction
        EXPECT_FALSE (editStatus().isEdited());
        EXPECT_TRUE (sameModel (modelBefore, snapshotModel()));
        return;
    }

    ASSERT_TRUE (performed);
    const auto recordsAfter = recordsOf (c.kind);
    for (size_t i = 0; i < recordsAfter.size(); ++i)
        EXPECT_EQ ((int) i == c.expectedSlot, recordsAfter[i] != recordsBefore[i]) << "slot " << i;

    ::testing::internal::CaptureStdout();
    ASSERT_TRUE (undoManager().undo());
    // Undoing reaches the same out-of-range position again, so the same line is printed once more.
    EXPECT_EQ (expectedLine.toStdString(), ::testing::internal::GetCapturedStdout());
    EXPECT_TRUE (sameModel (modelBefore, snapshotModel()));
}

// Names each test after its case, so a failure reads as, for example, SetDelSpare.
INSTANTIATE_TEST_SUITE_P (PositionTable, UserUnitActionPosition, ::testing::ValuesIn (positionCases),
                          [] (const auto& info) { return std::string (info.param.name); });
