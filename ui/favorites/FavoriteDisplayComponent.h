#pragma once

#include "base/ScopedListenerRegistration.h"
#include "data/DataChangeBroadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One favourite slot: the favourite's program number and the program's name, read from the
// library. Program rows dropped on it set it; a slot dragged onto another swaps the two, or
// copies with Alt. Each change is one undo transaction.
class FavoriteDisplayComponent : public juce::Component,
                                 public juce::DragAndDropTarget,
                                 public data::DataChangeObserver
{
public:
    static constexpr int slotWidth = 84;
    static constexpr int slotHeight = 40;
    static constexpr int dragStartDistance = 5;

    FavoriteDisplayComponent (int bank, int position);
    ~FavoriteDisplayComponent() override;

    void dataChanged() override;

    // Reads the favourite and the name, repainting only when what is shown changed.
    void updateFavoriteDisplay();

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    int getBank() const noexcept { return bank; }
    int getPosition() const noexcept { return position; }
    const juce::String& getNumberText() const noexcept { return numberText; }
    const juce::String& getNameText() const noexcept { return nameText; }
    bool isDragOverSlot() const noexcept { return isDragOver; }

    // Counts the repaints asked for by updateFavoriteDisplay.
    int getNumDisplayRepaints() const noexcept { return displayRepaints; }

private:
    const int bank;
    const int position;
    bool isDragOver = false;
    bool dragStarted = false;
    juce::Point<int> dragStartPoint;
    juce::String nameText;
    int cachedFavorite = -1;
    juce::String numberText;
    juce::Image dropImage;
    juce::Image normalImage;
    int displayRepaints = 0;

    ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> dataRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteDisplayComponent)
};
