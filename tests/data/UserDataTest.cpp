/*
 * Tests the user unit slots and the set that holds them: how a slot is built from a record, copied
 * and cleared, how a whole set is copied, and how out-of-range indices are reported and routed.
 * Each kind has its used slots plus one spare at the end. Bad indices reach the spare instead of
 * failing, assignment leaves the spares alone, and copy construction copies them. A slot also
 * decides whether it may be copied to another position, and such a copy never keeps an instrument
 * slot index.
 */
#include "data/userunits/UserData.h"
#include "data/userunits/UserUnitData.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace x40893_data;

namespace
{
// A record-shaped block: 32 recognisable header bytes followed by more data.
juce::MemoryBlock makeRecord (juce::uint8 seed, size_t size = 1160)
{
    // Byte i holds seed + i, wrapping at 256, so the first 32 bytes differ between seeds and a
    // wrong header offset shows up.
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) (seed + i);
    return block;
}

template <typename Slot>
void expectDefault (const Slot& slot)
{
    // A default slot has no record, a default header, no instrument slot (-1) and the Empty state.
    EXPECT_EQ (slot.record.getSize(), 0u);
    EXPECT_EQ (slot.header, UserUnitHeaderPrefix());
    EXPECT_EQ (slot.slotIndex, -1);
    EXPECT_EQ (slot.state, UserUnitSlotState::Empty);
}
} // namespace

// Slots of one kind never take slots of another.
static_assert (! std::is_assignable_v<UserOscData&, const UserModFXData&>);
static_assert (! std::is_constructible_v<UserDelFXData, const UserRevFXData&>);
static_assert (! std::is_convertible_v<juce::MemoryBlock, UserOscData>, "building from a record is explicit");

TEST (UserUnitSlot, DefaultAndEmptyBlockSlotsAreEmpty)
{
    expectDefault (UserOscData());
    // A slot built from an empty block equals a default-constructed one, not a Loaded one.
    expectDefault (UserRevFXData (juce::MemoryBlock()));
}

TEST (UserUnitSlot, SlotBuiltFromARecordIsLoadedWithTheRecordsFirst32BytesAsHeader)
{
    const auto record = makeRecord (7);
    const UserModFXData slot (record);

    EXPECT_EQ (slot.state, UserUnitSlotState::Loaded);
    EXPECT_EQ (slot.slotIndex, -1);
    EXPECT_EQ (slot.record, record);
    // Only the first 32 bytes form the header. The slot index stays -1 because a loaded record
    // claims no instrument slot.
    EXPECT_EQ (0, std::memcmp (slot.header.bytes.data(), record.getData(), 32));
}

TEST (UserUnitSlot, CopiesOwnTheirRecordBytes)
{
    UserOscData original (makeRecord (1));
    original.slotIndex = 4;
    original.state = UserUnitSlotState::OnDevice;

    UserOscData copy (original);
    EXPECT_EQ (copy, original);

    // Flipping a byte in the original after the copy shows that the copy holds its own bytes, not
    // a shared block.
    static_cast<juce::uint8*> (original.record.getData())[100] ^= 0xff;
    EXPECT_NE (copy.record, original.record);

    // Self-assignment must keep every field, here the slot index and the 1160-byte record.
    copy = copy;
    EXPECT_EQ (copy.slotIndex, 4);
    EXPECT_EQ (copy.record.getSize(), 1160u);

    copy.clear();
    expectDefault (copy);
}

TEST (UserData, NewSetHas52EmptySlots)
{
    const UserData data;
    // With spares at index 16 for oscillator and modulation and at index 8 for delay and reverb,
    // the counts are 17 + 17 + 9 + 9 = 52.
    EXPECT_EQ (data.userOscData.size() + data.userModFXData.size() + data.userDelFXData.size() + data.userRevFXData.size(), 52u);
    for (const auto& slot : data.userOscData)   expectDefault (slot);
    for (const auto& slot : data.userModFXData) expectDefault (slot);
    for (const auto& slot : data.userDelFXData) expectDefault (slot);
    for (const auto& slot : data.userRevFXData) expectDefault (slot);
}

TEST (UserData, AssignmentCopiesTheInstrumentSlotsAndLeavesTheSparesAlone)
{
    UserData source;
    source.userOscData[0] = UserOscData (makeRecord (1));
    source.userOscData[15].slotIndex = 15;
    source.userRevFXData[7] = UserRevFXData (makeRecord (2));
    source.userOscData[16] = UserOscData (makeRecord (3));
    source.userDelFXData[8].slotIndex = 99;

    UserData target;
    target.userModFXData[16] = UserModFXData (makeRecord (4));
    const auto targetSpare = target.userModFXData[16];

    // Assignment copies only the used slots. The source's spares (oscillator 16, delay 8) do not
    // arrive, and the target's own modulation spare survives.
    target = source;

    EXPECT_EQ (target.userOscData[0], source.userOscData[0]);
    EXPECT_EQ (target.userOscData[15].slotIndex, 15);
    EXPECT_EQ (target.userRevFXData[7], source.userRevFXData[7]);
    expectDefault (target.userOscData[16]);
    expectDefault (target.userDelFXData[8]);
    EXPECT_EQ (target.userModFXData[16], targetSpare);
}

TEST (UserData, CopyConstructionCopiesTheSparesToo)
{
    UserData source;
    source.userOscData[16] = UserOscData (makeRecord (3));
    source.userRevFXData[8].slotIndex = 5;

    const UserData copy (source);
    EXPECT_EQ (copy.userOscData[16], source.userOscData[16]);
    EXPECT_EQ (copy.userRevFXData[8].slotIndex, 5);
}

TEST (UserData, BadIndexPrintsTheKindsMessageAndReachesTheSpare)
{
    // Each check returns a valid index unchanged and prints nothing. A bad index prints the kind's
    // line to stdout and returns that kind's spare index.
    struct Case { int index; int (*check) (int); int expected; const char* message; };
    const Case cases[] = {
        { 15, &UserData::checkOscIndex, 15, "" },
        { 16, &UserData::checkOscIndex, 16, "User oscillator slot index error: 16\n" },
        { -1, &UserData::checkModFXIndex, 16, "User modulation fx slot index error: -1\n" },
        { 8, &UserData::checkDelFXIndex, 8, "User delay fx slot index error: 8\n" },
        { 7, &UserData::checkRevFXIndex, 7, "" },
        { 100, &UserData::checkRevFXIndex, 8, "User reverb fx slot index error: 100\n" },
    };

    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ (c.check (c.index), c.expected);
        EXPECT_EQ (testing::internal::GetCapturedStdout(), c.message);
    }

    UserData data;
    testing::internal::CaptureStdout();
    // A bad index to getDelFXSlot still returns a usable slot, the spare at 8, so the write lands
    // there. The printed line is captured only to keep it out of the test output.
    data.getDelFXSlot (-3).slotIndex = 42;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ (data.userDelFXData[8].slotIndex, 42);
}

TEST (UserUnitData, StartsWithAnEmptyRecordAndTheUninitialisedStatus)
{
    const UserUnitData unit;
    EXPECT_EQ (unit.record.getSize(), 0u);
    EXPECT_EQ (unit.status, "Uninitialized data.");
}

// A copy of a row must never claim the instrument slot of its source: two rows would then
// stand for one unit, and the next write would move it away from one of them.
TEST (UserUnitSlot, ACopyForAnotherPositionClaimsNoInstrumentSlot)
{
    // Slot 3 and OnDevice but no record: this unit is known only by its header.
    UserModFXData received;           // what a receive gives for an occupied instrument slot
    received.header = UserUnitHeaderPrefix (makeRecord (5).getData(), 32);
    received.slotIndex = 3;
    received.state = UserUnitSlotState::OnDevice;

    UserModFXData written (makeRecord (9)); // loaded from a package and written since
    written.slotIndex = 6;
    written.state = UserUnitSlotState::OnDevice;

    UserModFXData receivedEmpty;
    receivedEmpty.slotIndex = 2;

    const UserModFXData loaded (makeRecord (7));

    struct Case { const char* name; const UserModFXData& source; bool copied; UserModFXData expected; };
    const Case cases[] = {
        { "a unit loaded from a package stays a new unit", loaded, true, loaded },
        { "a written unit with its record becomes a new unit", written, true, UserModFXData (makeRecord (9)) },
        { "an empty row stays empty and claims nothing", receivedEmpty, true, UserModFXData() },
        { "a unit known only by its header cannot be copied", received, false, {} },
    };

    for (const auto& c : cases)
    {
        // The target starts loaded with slot 12, so a copy must overwrite both and a refusal must
        // leave it exactly as it was.
        UserModFXData copy (makeRecord (1));
        copy.slotIndex = 12;
        const auto untouched = copy;

        EXPECT_EQ (c.source.copyToAnotherPosition (copy), c.copied) << c.name;
        // A refused copy changes nothing. A copy that is done equals the expected new unit and
        // claims slot -1, so written loses its slot 6 and its OnDevice state.
        EXPECT_EQ (copy, c.copied ? c.expected : untouched) << c.name;
        if (c.copied)
            EXPECT_EQ (copy.slotIndex, -1) << c.name;
    }
}
