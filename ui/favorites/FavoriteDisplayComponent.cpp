/*
 * Shows and edits one favourite slot. The constructor loads the slot images, registers for
 * data-change notifications and fills in the texts. Each notification rereads the library through
 * updateFavoriteDisplay, which keeps the shown number and name and repaints only when one of them
 * changed. itemDropped writes through SetFavoriteParameterAction, inside a transaction it opens
 * for each drop. The drag-over flag, set by itemDragEnter and cleared by itemDragExit or a drop,
 * chooses the image paint draws.
 */
#include "ui/favorites/FavoriteDisplayComponent.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/actions/SetFavoriteParameterAction.h"
#include "ui/FittedFont.h"
#include "ui/FontLibrary.h"
#include "ui/desktop/ResourceImage.h"
#include "ui/favorites/FavoriteDragItem.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragTypeNames.h"
#include "ui/widgets/ProgramListDragItem.h"


#include <cstdlib>

namespace
{
const juce::Colour textColour (0xffd3d3d3);

// An embedded slot image, or a null image when the build carries none (the slot then draws a
// plain panel).
juce::Image loadSlotImage (const char* resourceName)
{
    return ui::loadResourceImage (resourceName);
}

// Inset by one pixel, so the two-pixel outline stays inside the slot's bounds; lit while something
// is dragged over.
void drawPlainPanel (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    g.setColour (lit ? juce::Colour (0xffb4b4b4) : juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
    g.setColour (juce::Colour (0xff0a0a0a));
    g.drawRoundedRectangle (area.reduced (1.0f), 3.0f, 2.0f);
}

x40893_data::LibraryData& library()
{
    return x40893_data::DataCenter::getInstance()->library;
}

int favoriteAt (int bank, int position)
{
    // The bank and position come from this slot, or from a drag item that isFavoriteDragItem has
    // checked.
    return library().favorites.programNumbers[bank][position];
}

void setFavorite (int bank, int position, int program)
{
    // Each write is an undoable action, so it joins the transaction begun just before the call.
    application::ApplicationUndoManager::getInstance()->perform (
        new x40893_action::SetFavoriteParameterAction (bank, position, program));
}
} // namespace

FavoriteDisplayComponent::FavoriteDisplayComponent (int bankToShow, int positionToShow)
    : bank (bankToShow),
      position (positionToShow),
      dropImage (loadSlotImage ("FavoriteSlotDrop_png")),
      normalImage (loadSlotImage ("FavoriteSlotNormal_png")),
      dataRegistration (*data::DataChangeBroadcaster::getInstance(), *this)
{
    setSize (slotWidth, slotHeight);
    updateFavoriteDisplay();
    setVisible (true);
    // For example, bank 1, position 3 gives "Favorite 1:3".
    setName ("Favorite " + juce::String (bank) + ":" + juce::String (position));
}

FavoriteDisplayComponent::~FavoriteDisplayComponent() = default;

void FavoriteDisplayComponent::dataChanged()
{
    updateFavoriteDisplay();
}

void FavoriteDisplayComponent::updateFavoriteDisplay()
{
    // cachedFavorite starts at -1, so the first read of any other value sets the number text.
    const int value = favoriteAt (bank, position);
    bool changed = false;

    if (value != cachedFavorite)
    {
        cachedFavorite = value;
        // Shown 1-based with three digits: 0 shows "001" and 41 shows "042". Any value above 499
        // shows "---".
        numberText = value <= 499 ? juce::String::formatted ("%03d", value + 1) : juce::String ("---");
        changed = true;
    }

    // A negative number goes through the library's index rule: a diagnostic line and the
    // spare program's name.
    const auto name = value > 499 ? juce::String ("------") : library().getProgram (value).getProgramName();

    // The name is compared on every update, because a program can be renamed while the favourite
    // stays the same.
    if (name != nameText)
    {
        nameText = name;
        changed = true;
    }

    if (changed)
    {
        // This is the count getNumDisplayRepaints returns; repaints from drag hover are not
        // counted.
        ++displayRepaints;
        repaint();
    }
}

void FavoriteDisplayComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    const auto& image = isDragOver ? dropImage : normalImage;
    const auto area = getLocalBounds().toFloat();

    // A null image, when the build carries none, falls back to the plain panel in the same lit
    // state.
    if (image.isValid())
        g.drawImage (image, area);
    else
        drawPlainPanel (g, area, isDragOver);

    // Centres the 70-pixel text column: in an 84-pixel slot, x0 is 42 - 36 = 6, so the text spans
    // 6 to 76.
    const int x0 = juce::roundToInt (getWidth() * 0.5) - 36;
    constexpr int textWidth = 70;
    auto* fonts = ui::FontLibrary::getInstance();

    g.setColour (textColour);
    g.setFont (fonts->getFont ("FavoriteDisplayNumber"));
    g.drawText (numberText, x0, 3, textWidth, 20, juce::Justification::centred, false);

    // A cut name may read as another program's ("Hollow Ch..."): the name is narrowed or made
    // smaller until it fits whole. The padding spaces take no room.
    const auto& nameFont = fonts->getFont ("FavoriteDisplayName");
    // The trimmed name chooses the font, but the untrimmed one is drawn.
    g.setFont (ui::fontFittingWidth (nameFont, nameText.trim(), (float) textWidth, nameFont.getHeight() * 0.5f, 0.7f));
    g.drawFittedText (nameText, x0, 18, textWidth, 20, juce::Justification::centred, 1);
}

void FavoriteDisplayComponent::mouseEnter (const juce::MouseEvent& event)
{
    // The drag distance is measured from where the pointer entered the slot, not from where the
    // button went down.
    dragStartPoint = event.getPosition();
    dragStarted = false;
}

void FavoriteDisplayComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (dragStarted)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    const auto now = event.getPosition();
    // The distance is the sum of the x and y moves: 3 right and 2 down reaches 5 and starts the
    // drag.
    if (std::abs (now.x - dragStartPoint.x) + std::abs (now.y - dragStartPoint.y) < dragStartDistance)
        return;

    // This uses no drag image, and the drag cannot leave the window.
    container->startDragging (x40893_ui::makeFavoriteDragDescription (bank, position), this, juce::ScaledImage(), false,
                              nullptr, &event.source);
    // Set only when the container really started, so one gesture starts at most one drag; a failed
    // start is tried again on the next move.
    dragStarted = container->isDragAndDropActive();
}

bool FavoriteDisplayComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // Any program-list drag is accepted here; itemDropped checks its contents.
    if (ui::isDragDescriptionOfType (ui::dragTypeNames::programList, details.description))
        return true;

    if (! x40893_ui::isFavoriteDragItem (details))
        return false;

    const auto item = x40893_ui::readFavoriteDragItem (details);
    // A slot never accepts its own drag.
    return item.valid && (item.bank != bank || item.position != position);
}

void FavoriteDisplayComponent::itemDragEnter (const SourceDetails&)
{
    isDragOver = true;
    repaint();
}

void FavoriteDisplayComponent::itemDragExit (const SourceDetails&)
{
    isDragOver = false;
    repaint();
}

void FavoriteDisplayComponent::itemDropped (const SourceDetails& details)
{
    // The drop ends the hover too, so the drop image goes away here.
    isDragOver = false;
    repaint();

    auto* undoManager = application::ApplicationUndoManager::getInstance();

    if (x40893_ui::isFavoriteDragItem (details))
    {
        const auto source = x40893_ui::readFavoriteDragItem (details);
        if (source.bank == bank && source.position == position)
            return;

        // The source value is read before any write.
        const int sourceValue = favoriteAt (source.bank, source.position);

        if (juce::ModifierKeys::getCurrentModifiers().isAltDown())
        {
            undoManager->beginNewTransaction ("CopyFavoriteData");
            setFavorite (bank, position, sourceValue);
        }
        else
        {
            // The slot's own value is read before the first write overwrites it. For example, with
            // this slot at 10 and the source at 20, this slot becomes 20 and the source 10.
            const int ownValue = favoriteAt (bank, position);
            undoManager->beginNewTransaction ("SwapFavoriteData");
            setFavorite (bank, position, sourceValue);
            setFavorite (source.bank, source.position, ownValue);
        }

        // Asks for an asynchronous update, so every slot, the source included, rereads the
        // library.
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        return;
    }

    if (! ui::isDragDescriptionOfType (ui::dragTypeNames::programList, details.description))
        return;

    ui::ProgramListDragItem item;
    item.fromVar (details.description);

    // Only a program of the library can be a favourite.
    if (item.programs.empty() || ! juce::isPositiveAndBelow (item.programs.front(), x40893_data::LibraryData::numPrograms))
        return;

    undoManager->beginNewTransaction ("SetFavoriteData");
    // From a drag of several program rows, only the first program is used.
    setFavorite (bank, position, item.programs.front());
}
