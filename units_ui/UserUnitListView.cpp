/*
 * Supplies the columns of a user-unit table and paints its rows. Column names come from localized
 * strings, and widths are fixed by column id. Each cell's text is chosen by getCellText from the
 * slot that the derived view's getSlot returns for the row. That text is drawn with a per-column
 * font, in a colour that depends on the column and on selection.
 */
#include "units_ui/UserUnitListView.h"

#include "base/CQRVResource.h"
#include "ui/FontLibrary.h"

namespace x40893_ui
{
namespace
{
// Translucent grey, used both to fill a selected row and for the divider under every other row.
const juce::Colour lineColour (0x44aaaaaa);
const juce::Colour nameColour (0xffffffff);
const juce::Colour textSelected (0xffd3d3d3);
const juce::Colour textNormal (0xff808080);
constexpr int textInset = 12;
} // namespace

juce::String UserUnitListView::getColumnName (int columnId)
{
    switch (columnId)
    {
        case nameColumn:    return CQRVResource::getLocalizedString ("UserListColumnName");
        case versionColumn: return CQRVResource::getLocalizedString ("UserListColumnVersion");
        case apiColumn:     return CQRVResource::getLocalizedString ("UserListColumnAPI");
        // The number column has no case here, so its header stays blank.
        default:            return {};
    }
}

int UserUnitListView::getColumnWidth (int columnId)
{
    switch (columnId)
    {
        case numberColumn: return 48;
        case nameColumn:   return 180;
        default:           return 80;
    }
}

int UserUnitListView::getColumnMinimumWidth (int)
{
    return 20;
}

int UserUnitListView::getColumnPropertyFlags (int)
{
    return juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
}

void UserUnitListView::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    g.setColour (lineColour);

    if (selected)
        g.fillAll();
    else
        g.fillRect (0, height - 1, width, 1);
}

juce::String UserUnitListView::getCellText (const x40893_data::UserUnitSlotData& slot, int row, int columnId)
{
    if (columnId == numberColumn)
        return juce::String (row + 1);

    if (slot.state == UserUnitSlotState::Empty)
        return "---";

    // A slot without a unit header has nothing to show but its number.
    if (slot.header.isEmpty())
        return {};

    switch (columnId)
    {
        case nameColumn:    return slot.header.getName();
        case versionColumn: return formatUnitVersion (slot.header.getVersion());
        case apiColumn:     return formatUnitVersion (slot.header.getApiVersion());
        default:            return {};
    }
}

void UserUnitListView::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const char* fontKey = columnId == numberColumn ? "ProgramListNumber"
                        : columnId == nameColumn   ? "ProgramListName"
                                                   : "ProgramListCategory";

    g.setColour (columnId == nameColumn ? nameColour : selected ? textSelected : textNormal);
    g.setFont (ui::FontLibrary::getInstance()->getFont (fontKey));
    // The text box starts textInset pixels in and runs to the cell's right edge: a 180-pixel name
    // cell gives a 168-pixel box from x = 12.
    g.drawText (getCellText (getSlot (row), row, columnId), textInset, 0, width - textInset, height,
                juce::Justification::centredLeft, false);
}

juce::Component* UserUnitListView::refreshComponentForCell (int, int, bool, juce::Component* existing)
{
    // The lists have no cell editors, so no component of theirs can be handed back here.
    jassert (existing == nullptr);
    juce::ignoreUnused (existing);
    return nullptr;
}
} // namespace x40893_ui
