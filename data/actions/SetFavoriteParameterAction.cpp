/*
 * Undoable write of a program number into one favourite place; bank and place are checked before
 * any array access, and the old number is kept for undo.
 */
#include "data/actions/SetFavoriteParameterAction.h"

#include "data/actions/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
SetFavoriteParameterAction::SetFavoriteParameterAction (int bankToSet, int placeToSet, int programNumberToStore)
    : bank (bankToSet), place (placeToSet), newProgramNumber (programNumberToStore)
{
}

bool SetFavoriteParameterAction::isValidPlace() const noexcept
{
    // The unsigned casts turn a negative index into a huge value, so one comparison rejects both
    // ends; with 32-bit int, bank -1 becomes 4294967295, which is not below 2.
    return (unsigned int) bank < (unsigned int) x40893_data::FavoriteData::numBanks
        && (unsigned int) place < (unsigned int) x40893_data::FavoriteData::numPlaces;
}

bool SetFavoriteParameterAction::perform()
{
    // The places are a fixed 2 x 8 array: a bad position must not write beside it.
    if (! isValidPlace())
        return false;

    auto& slot = getModelLibrary().favorites.programNumbers[bank][place];
    oldProgramNumber = slot;
    slot = newProgramNumber;
    step.performed();
    return true;
}

bool SetFavoriteParameterAction::undo()
{
    if (! isValidPlace())
        return false;

    getModelLibrary().favorites.programNumbers[bank][place] = oldProgramNumber;
    step.undone();
    return true;
}
} // namespace x40893_action
