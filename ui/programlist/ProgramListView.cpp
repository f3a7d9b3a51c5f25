/*
 * Serves as the table model of the program list. It paints the number and parameter columns as
 * text and gives the name and tuning columns editable cell components. A finished name edit or
 * tuning choice becomes an undoable action followed by an asynchronous data-change broadcast.
 * Cells are reused across rows, so each refresh rebinds a cell's row and selected state, and an
 * edit counts only if the cell still shows the row it began on. Cell mouse events reach the view's
 * listeners as row numbers.
 */
#include "ui/programlist/ProgramListView.h"

#include "base/CQRVResource.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataChangeBroadcaster.h"
#include "data/LibraryData.h"
#include "data/parameters/ParameterText.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/actions/SetProgramTuningAction.h"
#include "ui/FittedFont.h"
#include "ui/FontLibrary.h"
#include "ui/programlist/ProgramListItemComponentWrapper.h"
#include "ui/programlist/ProgramNameFilter.h"
#include "ui/widgets/ListRowHeight.h"

#include <cstring>

namespace x40893_ui
{
namespace
{
// One entry per table column. Column ids start at 1, so id n uses columns[n - 1].
struct ColumnLayout
{
    const char* headerKey;   // null: no header text
    int width;
    const char* fontKey;
    int parameterIndex;      // of group 1; -1 for the number and name columns
};

constexpr ColumnLayout columns[ProgramListView::numColumns] = {
    { nullptr,                          48,  "ProgramListNumber",    -1 },
    { "ProgramListColumnProgramName",   180, "ProgramListName",      -1 },
    { "ProgramListColumnTimbType",      120, "ProgramListVoiceType", 3 },
    { "ProgramListColumnVco1Wave",      80,  "ProgramListVco1Wave",  4 },
    { "ProgramListColumnVco2Wave",      80,  "ProgramListVco2Wave",  10 },
    { "ProgramListColumnMultiType",     120, "ProgramListMultiType", 16 },
    { "ProgramListColumnScaleSet",      200, "ProgramListScaleSet",  30 },
};

constexpr int programBodyGroup = 1;
constexpr int cellWidth = 220;
constexpr int tuningBoxWidth = 200;
constexpr int textInset = 12;

const juce::Colour rowLineColour (0x44aaaaaa);
const juce::Colour textSelected (0xffd3d3d3);
const juce::Colour textNormal (0xff808080);
const juce::Colour editorTextNormal (0xffd3d3d3);

// Returns null for ids outside 1 to numColumns; id 0 gives index -1 and fails the check.
const ColumnLayout* findColumn (int columnId) noexcept
{
    return juce::isPositiveAndBelow (columnId - 1, ProgramListView::numColumns) ? &columns[columnId - 1] : nullptr;
}

// Stores the name into a copy and compares only the name bytes. Two texts that the program's name
// encoding stores identically therefore count as equal and produce no action.
bool nameBytesEqual (const x40893_data::ProgramData& program, const juce::String& name)
{
    x40893_data::ProgramData renamed (program);
    renamed.setProgramName (name);
    return std::memcmp (renamed.binary + x40893_data::ProgramData::nameOffset,
                        program.binary + x40893_data::ProgramData::nameOffset,
                        (size_t) x40893_data::ProgramData::nameLength) == 0;
}

template <typename Action>
void performInTransaction (const char* transactionName, Action* action)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction (transactionName);
    undoManager->perform (action);
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
}
} // namespace

ProgramListView::ProgramListView (x40893_data::LibraryData& libraryToShow) : library (&libraryToShow) {}

ProgramListView::~ProgramListView() = default;

int ProgramListView::getNumRows()    { return x40893_data::LibraryData::numPrograms; }
int ProgramListView::getNumColumns() { return numColumns; }

juce::String ProgramListView::getColumnName (int columnId)
{
    const auto* column = findColumn (columnId);
    return column != nullptr && column->headerKey != nullptr ? CQRVResource::getLocalizedString (column->headerKey)
                                                              : juce::String();
}

int ProgramListView::getColumnWidth (int columnId)
{
    const auto* column = findColumn (columnId);
    return column != nullptr ? column->width : 100;
}

int ProgramListView::getColumnMinimumWidth (int)  { return 20; }

int ProgramListView::getColumnPropertyFlags (int)
{
    return juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
}

void ProgramListView::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    g.setColour (rowLineColour);

    // A selected row is filled with the line colour; others get only a one-pixel line along the
    // bottom edge.
    if (selected)
        g.fillAll();
    else
        g.fillRect (0, height - 1, width, 1);
}

void ProgramListView::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto* column = findColumn (columnId);
    if (column == nullptr)
        return;

    const auto& program = library->getProgram (row);
    g.setColour (selected ? textSelected : textNormal);
    auto font = ui::FontLibrary::getInstance()->getFont (column->fontKey);

    juce::String text;
    // The number is 1-based, so row 0 shows 1.
    if (columnId == numberColumn)
        text = juce::String (row + 1);
    else if (columnId == nameColumn)
        text = program.getProgramName();
    else
        text = programParameterText (program.binary, programBodyGroup, column->parameterIndex);

    // Only number and tuning text is indented; the other columns start at the left edge.
    const int x = (columnId == numberColumn || columnId == tuningColumn) ? textInset : 0;

    // A cut number names another program ("50" for 500): the number is narrowed or made smaller
    // until it fits, and only a column the user made narrower still shows it cut, with an ellipsis.
    if (columnId == numberColumn)
        font = ui::fontFittingWidth (font, text, (float) (width - x), font.getHeight() * 0.5f);

    g.setFont (font);
    // The last argument asks for an ellipsis only in the number column; text in other columns is
    // simply cut.
    g.drawText (text, x, 0, width - x, height, juce::Justification::centredLeft, columnId == numberColumn);
}

juce::String ProgramListView::programParameterText (const unsigned char* programBytes, int group, int index)
{
    // An out-of-range group gives an empty string; the index is passed on as given.
    if (! juce::isPositiveAndBelow (group, numParameterGroups))
        return {};

    return parameterText (programBytes, ParameterId { (int16_t) group, (int16_t) index });
}

const juce::StringArray& ProgramListView::getTuningItemNames()
{
    // Built once on first use and shared by all tuning boxes. It holds 23 named tunings, then User
    // Scale 1 to 6 and User Octave 1 to 6, 35 entries in all.
    static const juce::StringArray names = []
    {
        juce::StringArray list { "Equal Tempered", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister",
                                 "kirnberger", "Slendro", "Pelog", "Ionian", "Dorian", "Aelian",
                                 "Major Pentatonic", "Minor Pentatonic", "Reverse",
                                 "JNX001", "JNX002", "JNX003", "JNX004", "JNX005", "JNX006",
                                 "ZR001", "ZR002", "ZR003" };
        for (int i = 1; i <= 6; ++i)
            list.add ("User Scale " + juce::String (i));
        for (int i = 1; i <= 6; ++i)
            list.add ("User Octave " + juce::String (i));
        return list;
    }();
    return names;
}

int ProgramListView::tuningItemIdForByte (int tuningByte) noexcept
{
    // Bytes 0 to 22 map to item ids 1 to 23, and bytes 128 to 139 map to ids 24 to 35; anything
    // else shows the first entry. For example, byte 130 gives id 26, User Scale 3.
    if (tuningByte >= 0 && tuningByte <= 22)
        return tuningByte + 1;
    if (tuningByte >= 128 && tuningByte <= 139)
        return tuningByte - 104;
    return 1;
}

int ProgramListView::tuningByteForItemId (int itemId) noexcept
{
    // This inverts tuningItemIdForByte: id 26 gives byte 130. -1 marks an id with no byte, such as
    // 0 when nothing is selected.
    if (itemId >= 1 && itemId <= 23)
        return itemId - 1;
    if (itemId >= 24 && itemId <= numTuningItems)
        return itemId + 104;
    return -1;
}

juce::Component* ProgramListView::refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing)
{
    // Columns without an editor are drawn by paintCell, so any component offered is deleted and
    // none is returned.
    if (columnId != nameColumn && columnId != tuningColumn)
    {
        // The table hands back a cell component only for the columns that have one.
        jassert (existing == nullptr);
        delete existing;
        return nullptr;
    }

    const auto& program = library->getProgram (row);
    const int rowHeight = ui::getListRowHeight();

    auto* cell = dynamic_cast<ProgramListItemComponentWrapper*> (existing);

    // A fresh cell gets its fixed colours and behaviour once; a reused cell keeps them.
    if (cell == nullptr)
    {
        delete existing;
        cell = new ProgramListItemComponentWrapper (heldCellPieces);

        auto& label = cell->nameLabel;
        label.setColour (juce::Label::textColourId, textNormal);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        // Editing starts only on a double click, and losing focus discards the edit.
        label.setEditable (false, true, true);

        auto& box = cell->tuningComboBox;
        box.setColour (juce::ComboBox::textColourId, textNormal);
        box.setColour (juce::ComboBox::arrowColourId, editorTextNormal);
        box.setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        box.setEditableText (false);
        box.setEnabled (true);
        // Keys go to the list, so arrow keys move the selection instead of changing a tuning.
        box.setWantsKeyboardFocus (false);
        box.setMouseClickGrabsKeyboardFocus (false);
    }

    // These run on every refresh of a reused cell. JUCE's listener lists skip a listener already
    // added, and setItemMouseListener keeps a single entry.
    cell->nameLabel.addListener (this);
    cell->tuningComboBox.addListener (this);
    cell->setItemMouseListener (this);

    // Row and selection go to the cell and both children, because each child checks its own row
    // when an edit or choice arrives, and the label colours itself by its own selected flag.
    cell->row = cell->nameLabel.row = cell->tuningComboBox.row = row;
    cell->selected = cell->nameLabel.selected = cell->tuningComboBox.selected = selected;

    const auto textColour = selected ? juce::Colours::white : editorTextNormal;
    cell->nameLabel.setColour (juce::Label::textColourId, textColour);
    cell->tuningComboBox.setColour (juce::ComboBox::textColourId, textColour);

    if (columnId == tuningColumn)
    {
        cell->showMode (ProgramListItemComponentWrapper::tuningMode);
        auto& box = cell->tuningComboBox;

        // The entries never change, so a reused box keeps them.
        if (box.getNumItems() != numTuningItems)
        {
            box.clear (juce::dontSendNotification);
            box.addItemList (getTuningItemNames(), 1);
        }

        // dontSendNotification keeps this refresh from reaching comboBoxChanged as if the user had
        // chosen a tuning.
        box.setSelectedId (tuningItemIdForByte (program.binary[x40893_data::ProgramData::tuningOffset]),
                           juce::dontSendNotification);
        box.setSize (tuningBoxWidth, rowHeight);
    }
    else
    {
        cell->showMode (ProgramListItemComponentWrapper::nameMode);
        auto& label = cell->nameLabel;
        // Uses the name column's font key, since this branch serves only the name column.
        label.setFont (ui::FontLibrary::getInstance()->getFont (columns[nameColumn - 1].fontKey));
        // Also closes an editor left open on this cell: it was opened on what the cell showed
        // before, which may be another program now.
        label.setText (program.getProgramName(), juce::dontSendNotification);
        label.setSize (cellWidth, rowHeight);
    }

    return cell;
}

void ProgramListView::labelTextChanged (juce::Label* changedLabel)
{
    auto* label = dynamic_cast<ProgramListItemLabel*> (changedLabel);
    // A label that is not a program-list label, or whose row lies outside the library, is ignored.
    if (label == nullptr || ! juce::isPositiveAndBelow (label->row, getNumRows()))
        return;

    auto& program = library->getProgram (label->row);
    const auto currentName = program.getProgramName();

    // An edit counts only for the program it was opened on; a cell rebound to another row in
    // the meantime keeps that row's name.
    const auto storedName = label->getEditedRow() == label->row ? makeStorableProgramName (label->getText())
                                                                 : juce::String();

    // Some results record nothing: an empty one, from a rebound cell or from text that
    // makeStorableProgramName turns empty, or a name whose stored bytes are unchanged. The label
    // then gets the program's current name back.
    if (storedName.isEmpty() || nameBytesEqual (program, storedName))
    {
        label->setText (currentName, juce::dontSendNotification);
        return;
    }

    performInTransaction ("PasteProgramName", new x40893_action::SetProgramNameAction (label->row, storedName));
}

void ProgramListView::comboBoxChanged (juce::ComboBox* changedBox)
{
    auto* box = dynamic_cast<ProgramListItemComboBox*> (changedBox);
    if (box == nullptr || ! juce::isPositiveAndBelow (box->row, getNumRows()))
        return;

    auto& program = library->getProgram (box->row);
    const int currentByte = program.binary[x40893_data::ProgramData::tuningOffset];
    const int newByte = tuningByteForItemId (box->getSelectedId());

    // A choice counts only for the program whose list was opened; a box rebound to another
    // row in the meantime shows that row's tuning again.
    if (newByte < 0 || box->getPopupRow() != box->row)
    {
        box->setSelectedId (tuningItemIdForByte (currentByte), juce::dontSendNotification);
        return;
    }

    // Choosing the current tuning again records no undo step.
    if (newByte == currentByte)
        return;

    performInTransaction ("PasteProgramTuning",
                          new x40893_action::SetProgramTuningAction (box->row, program, (juce::uint8) newByte));
}

void ProgramListView::itemMouseDown (juce::Component* cell, const juce::MouseEvent& event)
{
    // Cells relay events with themselves as sender, so the cast finds the wrapper and its current
    // row; any other component is ignored.
    if (auto* wrapper = dynamic_cast<ProgramListItemComponentWrapper*> (cell))
        callListeners ([&] (ui::ProgramListViewListener& l) { l.listItemMouseDown (wrapper->row, event); });
}

void ProgramListView::itemMouseUp (juce::Component* cell, const juce::MouseEvent& event)
{
    if (auto* wrapper = dynamic_cast<ProgramListItemComponentWrapper*> (cell))
        callListeners ([&] (ui::ProgramListViewListener& l) { l.listItemMouseUp (wrapper->row, event); });
}

void ProgramListView::itemMouseDrag (juce::Component* cell, const juce::MouseEvent& event)
{
    if (auto* wrapper = dynamic_cast<ProgramListItemComponentWrapper*> (cell))
        callListeners ([&] (ui::ProgramListViewListener& l) { l.listItemMouseDrag (wrapper->row, event); });
}
} // namespace x40893_ui
