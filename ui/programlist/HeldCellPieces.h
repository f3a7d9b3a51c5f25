#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The pieces (name label, tuning box) of program-list cells that the table deleted while a
// mouse button was held on them: a drag goes on only as long as the component its press went
// to lives. Each piece is freed exactly once: when no button is held on it any more after a
// release, or with the keeper (the list's view, which outlives the table), whichever comes
// first. A release that never comes (quit during a drag, a lost grab) therefore leaks nothing,
// and any number of releases free a piece once.
class HeldCellPieces : private juce::MouseListener,
                       private juce::AsyncUpdater
{
public:
    HeldCellPieces() = default;
    ~HeldCellPieces() override;

    // Keeps the piece while a button is held on it or on a child of it; otherwise it goes now.
    void keepIfHeld (std::unique_ptr<juce::Component> piece);

    int getNumHeld() const noexcept { return (int) pieces.size(); }

private:
    void mouseUp (const juce::MouseEvent& event) override;
    // Frees the pieces that no button is held on, outside the release that reached them.
    void handleAsyncUpdate() override;

    static bool isHeld (juce::Component& piece);
    void deletePiece (std::unique_ptr<juce::Component> piece);

    std::vector<std::unique_ptr<juce::Component>> pieces;

    JUCE_DECLARE_NON_COPYABLE (HeldCellPieces)
};
