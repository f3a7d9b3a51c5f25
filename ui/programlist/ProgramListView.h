#pragma once

#include "ui/programlist/HeldCellPieces.h"
#include "ui/programlist/ProgramListItemComponentListener.h"
#include "ui/programlist/ProgramListItemMouseListener.h"
#include "ui/programlist/ProgramListViewInterface.h"

namespace x40893_data
{
class LibraryData;
}

namespace x40893_ui
{
// What the program list shows of the library's 500 programs, read from the library whenever a
// row is painted or a cell refreshed: number, name, four parameter texts and the tuning. The
// name and tuning cells are editors whose changes become named undo transactions; their mouse
// events go to the view's listeners (the list), which select rows and start drags.
class ProgramListView : public ui::ProgramListViewInterface,
                        public ProgramListItemComponentListener,
                        public ProgramListItemMouseListener
{
public:
    static constexpr int numColumns = 7;
    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int tuningColumn = 7;
    static constexpr int numTuningItems = 35;

    explicit ProgramListView (x40893_data::LibraryData& library);
    ~ProgramListView() override;

    int getNumRows() override;
    int getNumColumns() override;
    juce::String getColumnName (int columnId) override;
    int getColumnWidth (int columnId) override;
    int getColumnMinimumWidth (int columnId) override;
    int getColumnPropertyFlags (int columnId) override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    void labelTextChanged (juce::Label* label) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    void itemMouseDown (juce::Component* cell, const juce::MouseEvent& event) override;
    void itemMouseUp (juce::Component* cell, const juce::MouseEvent& event) override;
    void itemMouseDrag (juce::Component* cell, const juce::MouseEvent& event) override;

    // The text of one field of a program's 1024 bytes; empty when the field has no text.
    static juce::String programParameterText (const unsigned char* programBytes, int group, int index);

    // The 35 tunings a program can use, in list order (item id = index + 1).
    static const juce::StringArray& getTuningItemNames();

    // Tuning byte (program byte 122) <-> list item id; a byte without an item shows id 1.
    static int tuningItemIdForByte (int tuningByte) noexcept;
    static int tuningByteForItemId (int itemId) noexcept; // -1 for an id without a tuning

private:
    x40893_data::LibraryData* library;
    // The pieces of deleted cells that a held button still needs; the view outlives the table.
    HeldCellPieces heldCellPieces;

    JUCE_DECLARE_NON_COPYABLE (ProgramListView)
};
} // namespace x40893_ui
