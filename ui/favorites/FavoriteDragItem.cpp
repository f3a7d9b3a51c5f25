/*
 * Encodes a favourite slot as a drag description and reads it back. makeFavoriteDragDescription
 * builds the three-element array. readFavoriteDragItem checks its shape and the slot's range, and
 * on any mismatch returns the default item (valid false, bank and position 0). isFavoriteDragItem
 * adds the type-name comparison.
 */
#include "ui/favorites/FavoriteDragItem.h"

#include "data/FavoriteData.h"
#include "ui/widgets/DragTypeNames.h"

namespace x40893_ui
{
juce::var makeFavoriteDragDescription (int bank, int position)
{
    juce::Array<juce::var> description;
    description.add (juce::String (ui::dragTypeNames::favoriteData));
    description.add (bank);
    description.add (position);
    return description;
}

FavoriteDragItem readFavoriteDragItem (const juce::DragAndDropTarget::SourceDetails& details)
{
    FavoriteDragItem item;
    const auto* elements = details.description.getArray();

    // isInt is false for a double, so a bank stored as 1.0 fails the shape check.
    if (elements == nullptr || elements->size() != 3 || ! elements->getReference (0).isString()
        || ! elements->getReference (1).isInt() || ! elements->getReference (2).isInt())
        return item;

    item.typeName = elements->getReference (0).toString();
    item.bank = (int) elements->getReference (1);
    item.position = (int) elements->getReference (2);

    // A slot that does not exist would be read and written beside the favourites.
    item.valid = juce::isPositiveAndBelow (item.bank, x40893_data::FavoriteData::numBanks)
              && juce::isPositiveAndBelow (item.position, x40893_data::FavoriteData::numPlaces);
    return item;
}

bool isFavoriteDragItem (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto item = readFavoriteDragItem (details);
    // The String comparison is exact, so the name's case counts.
    return item.valid && item.typeName == ui::dragTypeNames::favoriteData;
}
} // namespace x40893_ui
