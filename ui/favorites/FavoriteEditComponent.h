#pragma once

#include "ui/favorites/FavoriteDisplayComponent.h"

#include <array>
#include <memory>

// The favourites: two rows of eight slots (row = bank, column = position) with their labels.
// It holds no copy of the favourites; every slot reads the library.
class FavoriteEditComponent : public juce::Component
{
public:
    static constexpr int numBanks = 2;
    static constexpr int numPositions = 8;

    FavoriteEditComponent();
    ~FavoriteEditComponent() override;

    void resized() override;

    FavoriteDisplayComponent& getSlot (int bank, int position) { return *slots[(size_t) bank][(size_t) position]; }

private:
    std::array<std::array<std::unique_ptr<FavoriteDisplayComponent>, numPositions>, numBanks> slots;
    juce::Label firstBankLabel, secondBankLabel, titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteEditComponent)
};
