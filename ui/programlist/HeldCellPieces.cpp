#include "ui/programlist/HeldCellPieces.h"

HeldCellPieces::~HeldCellPieces()
{
    cancelPendingUpdate();

    for (auto& piece : pieces)
        deletePiece (std::move (piece));
}

bool HeldCellPieces::isHeld (juce::Component& piece)
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        if (source.isDragging() && under != nullptr && (under == &piece || piece.isParentOf (under)))
            return true;
    }
    return false;
}

void HeldCellPieces::keepIfHeld (std::unique_ptr<juce::Component> piece)
{
    if (piece == nullptr || ! isHeld (*piece))
        return;

    // Told of the releases on the piece and on its children (the tuning box's label).
    piece->addMouseListener (this, true);
    pieces.push_back (std::move (piece));
}

void HeldCellPieces::mouseUp (const juce::MouseEvent&)
{
    // The piece is inside its own mouse event here: it goes once that event is over.
    triggerAsyncUpdate();
}

void HeldCellPieces::handleAsyncUpdate()
{
    std::vector<std::unique_ptr<juce::Component>> released;
    for (auto it = pieces.begin(); it != pieces.end();)
    {
        if (isHeld (**it))
        {
            ++it;
            continue;
        }
        released.push_back (std::move (*it));
        it = pieces.erase (it);
    }

    for (auto& piece : released)
        deletePiece (std::move (piece));
}

void HeldCellPieces::deletePiece (std::unique_ptr<juce::Component> piece)
{
    piece->removeMouseListener (this);
    piece.reset();
}
