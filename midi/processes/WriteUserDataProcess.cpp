#include "midi/processes/WriteUserDataProcess.h"

#include "midi/communication/MidiCommunicationError.h"
#include "midi/exchanges/UserUnitDataTransmitter.h"

#include <cstdint>
#include <vector>

namespace x40893_midi
{

namespace
{
// Rows that claim one instrument slot (a copy of a row that was on the instrument) would make
// the moves carry that unit away from all of them but one, leaving the lists and the instrument
// different. One row keeps the claim: the one standing at that slot, else the first. Each other
// claimant that has its record becomes a new unit to be written; one known only by its header
// cannot be placed on the instrument a second time and becomes an empty row, cleared there.
template <typename SlotArray>
void settleSharedClaims (SlotArray& slots, int slotCount)
{
    auto claims = [] (const auto& slot, int instrumentSlot)
    {
        return slot.state == UserUnitSlotState::OnDevice && slot.slotIndex == instrumentSlot;
    };

    for (int p = 0; p < slotCount; ++p)
    {
        auto& slot = slots[(size_t) p];
        if (slot.state != UserUnitSlotState::OnDevice || slot.slotIndex < 0)
            continue;

        const int claimed = slot.slotIndex;
        int keeper = -1;
        for (int q = 0; q < slotCount; ++q)
        {
            if (! claims (slots[(size_t) q], claimed))
                continue;
            if (q == claimed)
            {
                keeper = q;
                break;
            }
            if (keeper < 0)
                keeper = q;
        }

        if (keeper == p)
            continue;

        if (slot.record.isEmpty())
        {
            slot.clear();
        }
        else
        {
            slot.slotIndex = -1;
            slot.state = UserUnitSlotState::Loaded;
        }
    }
}

// The bit of an instrument slot in an unconfirmed mask; none for a number outside the module.
std::uint32_t slotBit (int slot, int slotCount)
{
    return slot >= 0 && slot < slotCount ? (std::uint32_t) 1 << slot : 0u;
}

// Settles the rows of a module from what its unconfirmed instrument slots hold now (held[s] for
// each slot s of the mask). A row that claims one of them keeps it when it holds the row's unit,
// else takes the one that does; a row still to be written whose unit its own slot holds already
// is on the instrument. False, with nothing changed, when a claimed unit is in none of them: the
// instrument was changed by other means, and only a receive can tell where its units are.
template <typename SlotArray>
bool settleFromInstrument (SlotArray& slots, int slotCount, std::uint32_t unconfirmed,
                           const std::vector<juce::MemoryBlock>& held)
{
    auto claimsUnconfirmed = [&] (const auto& slot)
    {
        return slot.state == UserUnitSlotState::OnDevice && (slotBit (slot.slotIndex, slotCount) & unconfirmed) != 0;
    };

    std::vector<int> settled ((size_t) slotCount, -1);
    std::uint32_t taken = 0;

    for (int p = 0; p < slotCount; ++p)
    {
        const auto& slot = slots[(size_t) p];
        const auto bit = slotBit (slot.slotIndex, slotCount);
        if (claimsUnconfirmed (slot) && (taken & bit) == 0 && UserUnitTask::holdsUnit (held[(size_t) slot.slotIndex], slot.header))
        {
            settled[(size_t) p] = slot.slotIndex;
            taken |= bit;
        }
    }

    for (int p = 0; p < slotCount; ++p)
    {
        const auto& slot = slots[(size_t) p];
        if (! claimsUnconfirmed (slot) || settled[(size_t) p] >= 0)
            continue;

        for (int s = 0; s < slotCount && settled[(size_t) p] < 0; ++s)
        {
            const auto bit = slotBit (s, slotCount);
            if ((unconfirmed & ~taken & bit) != 0 && UserUnitTask::holdsUnit (held[(size_t) s], slot.header))
            {
                settled[(size_t) p] = s;
                taken |= bit;
            }
        }

        if (settled[(size_t) p] < 0)
            return false;
    }

    for (int p = 0; p < slotCount; ++p)
    {
        auto& slot = slots[(size_t) p];
        if (settled[(size_t) p] >= 0)
        {
            slot.slotIndex = settled[(size_t) p];
        }
        else if (slot.state == UserUnitSlotState::Loaded && (unconfirmed & ~taken & slotBit (p, slotCount)) != 0
                 && UserUnitTask::holdsUnit (held[(size_t) p], slot.header))
        {
            slot.slotIndex = p;
            slot.state = UserUnitSlotState::OnDevice;
        }
    }

    return true;
}

// A swap or a write whose reply did not come or could not be read may still have been carried
// out. These answers say whether it was, from what the instrument's slots hold now.
enum class StepOutcome { carriedOut, notCarriedOut, unknown };

StepOutcome swapOutcome (UserUnitTask& task, int from, int to, const UserUnitHeaderPrefix& movedUnit)
{
    juce::MemoryBlock atTo, atFrom;
    if (task.requestSlotStatus (to, atTo) != NoError || task.requestSlotStatus (from, atFrom) != NoError)
        return StepOutcome::unknown;

    if (UserUnitTask::holdsUnit (atTo, movedUnit))
        return StepOutcome::carriedOut;
    if (UserUnitTask::holdsUnit (atFrom, movedUnit))
        return StepOutcome::notCarriedOut;
    return StepOutcome::unknown;
}

StepOutcome writeOutcome (UserUnitTask& task, int slot, const UserUnitHeaderPrefix& writtenUnit)
{
    juce::MemoryBlock atSlot;
    if (task.requestSlotStatus (slot, atSlot) != NoError)
        return StepOutcome::unknown;

    return UserUnitTask::holdsUnit (atSlot, writtenUnit) ? StepOutcome::carriedOut : StepOutcome::notCarriedOut;
}

// A command that went out but got no readable reply: its outcome is open.
bool replyWentWrong (int code)
{
    return code == ErrorTimeout || code == ErrorMessageBroken;
}

// What became of a command: carried out when the instrument acknowledged it, not when it refused
// it or Cancel kept it from going out. Without a reply, or with one that could not be read, the
// instrument's slots are read back before the lists show the result; not after Cancel, which
// would then wait for the read-back too: the outcome stays unknown.
template <typename ReadBack>
StepOutcome outcomeOf (int code, bool cancelled, TransferProcess& process, ReadBack&& readBack)
{
    if (code == NoError)
        return StepOutcome::carriedOut;

    if (! replyWentWrong (code))
        return StepOutcome::notCarriedOut;

    if (cancelled)
        return StepOutcome::unknown;

    process.setStatusMessage (TransferProcess::translate ("CommunicationProcessWriteUserDataCheck"));
    return readBack();
}
} // namespace

int WriteUserDataProcess::endAfterCommand (int code, bool outcomeUnknown)
{
    const bool cancelled = code == Canceled || (cancelRequested() && replyWentWrong (code));
    const int result = cancelled ? endCancelled() : fail (code);

    if (outcomeUnknown)
        setDetailMessage (translate ("CommunicationProcessWriteUserDataUnconfirmed"));

    return result;
}

WriteUserDataProcess::WriteUserDataProcess (x40893_data::UserData* userDataToWrite)
    : userData (userDataToWrite)
{
    jassert (userData != nullptr);
}

int WriteUserDataProcess::confirmSlots (CQRVMidi* midi, int channel)
{
    if (const int c = confirmModule<UserOscModule> (midi, channel))
        return c;
    if (const int c = confirmModule<UserModFXModule> (midi, channel))
        return c;
    if (const int c = confirmModule<UserDelFXModule> (midi, channel))
        return c;
    return confirmModule<UserRevFXModule> (midi, channel);
}

template <typename Module>
int WriteUserDataProcess::confirmModule (CQRVMidi* midi, int channel)
{
    auto& unconfirmed = Module::unconfirmed (*userData);
    if (unconfirmed == 0)
        return 0;

    UserUnitDataTransmitter<Module> task (midi, channel);
    auto& slots = Module::slots (*userData);
    const int slotCount = Module::numSlots;

    setStatusMessage (translate ("CommunicationProcessWriteUserDataCheck"));

    // Unanswered, the slots stay unconfirmed and nothing is sent: a swap made from the lists
    // as they are might undo one the instrument has made.
    std::vector<juce::MemoryBlock> held ((size_t) slotCount);
    for (int s = 0; s < slotCount; ++s)
        if ((unconfirmed & slotBit (s, slotCount)) != 0)
            if (const int c = task.requestSlotStatus (s, held[(size_t) s]))
                return endAfterCommand (c, true);

    // Rows that claim one slot would compete for the one unit it holds.
    settleSharedClaims (slots, slotCount);

    if (! settleFromInstrument (slots, slotCount, unconfirmed, held))
    {
        setStatusMessage (translate ("CommunicationProcessWriteUserDataNotAsListed"));
        setDetailMessage (translate ("CommunicationProcessWriteUserDataReceiveFirst"));
        return ErrorReceiveUserCommErr;
    }

    unconfirmed = 0;
    setStatusMessage (translate ("CommunicationProcessWriteUserData"));
    return 0;
}

template <typename Module>
int WriteUserDataProcess::writeModule (CQRVMidi* midi, int channel, bool cancelTestFirst)
{
    UserUnitDataTransmitter<Module> transmitter (midi, channel);
    auto& slots = Module::slots (*userData);
    const int slotCount = Module::numSlots;
    const auto checkIndex = &Module::checkIndex;

    transmitter.onCancelDuringCommand = [this] { setStatusMessage (translate ("CommunicationProcessWriteUserDataCanceling")); };

    if (cancelTestFirst && cancelRequested())
        return endCancelled();

    settleSharedClaims (slots, slotCount);

    // Moves, from the highest list position down. Each swap settles the unit of position p for
    // good; the unit it displaces now stands in instrument slot `from`, and the model says so at
    // once, so that a write that stops here leaves every slotIndex true to the instrument.
    for (int p = slotCount - 1; p >= 0; --p)
    {
        auto& slot = slots[(size_t) p];
        if (slot.state != UserUnitSlotState::OnDevice || slot.slotIndex < 0)
            continue;

        const int from = slot.slotIndex;
        const int to = p;

        if (from >= slotCount)
            checkIndex (from);   // reported; the swap goes out with the number cut to 7 bits

        if (from != to)
        {
            const int c = transmitter.swap (from, to);
            const auto outcome = outcomeOf (c, cancelRequested(), *this,
                                            [&] { return swapOutcome (transmitter, from, to, slot.header); });

            if (outcome == StepOutcome::carriedOut)
            {
                for (int q = p - 1; q >= 0; --q)
                {
                    auto& displaced = slots[(size_t) q];
                    if (displaced.state == UserUnitSlotState::OnDevice && displaced.slotIndex == to)
                    {
                        displaced.slotIndex = from;
                        break;
                    }
                }
                slot.slotIndex = to;
            }

            if (outcome == StepOutcome::unknown)
                Module::unconfirmed (*userData) |= slotBit (from, slotCount) | slotBit (to, slotCount);

            if (c != NoError)
                return endAfterCommand (c, outcome == StepOutcome::unknown);
        }

        if (stepDone())
            return endCancelled();
    }

    for (int p = 0; p < slotCount; ++p)
    {
        auto& slot = slots[(size_t) p];

        if (slot.state == UserUnitSlotState::Empty)
        {
            // The row claims no instrument slot, so whether a clear left without a readable
            // reply took place changes nothing in the model: a later write clears the slot
            // again. It is marked all the same, whether its reply time ran out or Cancel gave
            // it up, so that the next write reads the slot before it sends a command whose reply
            // a late one for the clear could pass for.
            if (const int c = transmitter.clear (p))
            {
                const bool outcomeOpen = replyWentWrong (c);
                if (outcomeOpen)
                    Module::unconfirmed (*userData) |= slotBit (p, slotCount);
                return endAfterCommand (c, outcomeOpen);
            }
        }
        else if (slot.state == UserUnitSlotState::Loaded)
        {
            const int c = transmitter.write (p, slot.record);
            const auto outcome = outcomeOf (c, cancelRequested(), *this,
                                            [&] { return writeOutcome (transmitter, p, slot.header); });

            if (outcome == StepOutcome::carriedOut)
            {
                slot.slotIndex = p;
                slot.state = UserUnitSlotState::OnDevice;
            }
            else if (outcome == StepOutcome::unknown)
            {
                Module::unconfirmed (*userData) |= slotBit (p, slotCount);
            }

            if (c != NoError)
                return endAfterCommand (c, outcome == StepOutcome::unknown);
        }
        else
        {
            continue;
        }

        if (stepDone())
            return endCancelled();
    }

    return 0;
}

int WriteUserDataProcess::run()
{
    // Slots a former write left unconfirmed are read before anything is sent. Only a module
    // after the first looks for a cancel before its first exchange.
    return runModules ("CommunicationProcessWriteUserData", [this] (CQRVMidi* midi, int channel, auto module, bool isFirst)
    {
        if (isFirst)
            if (const int c = confirmSlots (midi, channel))
                return c;

        return writeModule<decltype (module)> (midi, channel, ! isFirst);
    });
}

} // namespace x40893_midi
