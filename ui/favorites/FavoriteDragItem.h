#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_ui
{
// The description of a dragged favourite slot: ["FavoriteDataDragItem", bank, position].
struct FavoriteDragItem
{
    juce::String typeName;
    int bank = 0;
    int position = 0;
    bool valid = false;
};

juce::var makeFavoriteDragDescription (int bank, int position);

// A favourite drag: exactly three elements, the name (case counts) and two integers naming a
// slot that exists (bank 0..1, position 0..7).
bool isFavoriteDragItem (const juce::DragAndDropTarget::SourceDetails& details);

// Reads the shape without comparing the name; valid only for a slot that exists.
FavoriteDragItem readFavoriteDragItem (const juce::DragAndDropTarget::SourceDetails& details);
} // namespace x40893_ui
