/*
 * Checks the drop calculators and drag descriptions against small worked tables of integer rows.
 * DragInsertOrder is handed the address of the current row order, rearranges it around an
 * insertion boundary, and leaves in movedPositions the indices the dragged rows end up at.
 * DragCopyTarget and DragCopyPreset map a drop row and a list of source rows to a map from target
 * row to source row; they differ only in what they do at the end of the table. The description
 * helpers build and check the two-element var array a drag carries, and the two drag items turn
 * their rows into that shape and read them back.
 */
#include "ui/widgets/DragCopyPreset.h"
#include "ui/widgets/DragCopyTarget.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragInsertOrder.h"
#include "ui/widgets/PresetDataDragItem.h"
#include "ui/widgets/ProgramListDragItem.h"

#include <gtest/gtest.h>

#include <list>
#include <numeric>

namespace
{
// Gives the rows 0 to count-1 as the current order DragInsertOrder reads; a count of 3 gives {0,
// 1, 2}, and a count of 0 gives an empty list.
std::list<int> rowsUpTo (int count)
{
    std::list<int> rows ((size_t) count);
    std::iota (rows.begin(), rows.end(), 0);
    return rows;
}

// One row of the insert table: a table of `rows` rows, the boundary the drop is on, the rows
// dragged in drag order, and the expected order and dragged-row positions afterwards.
struct InsertCase
{
    const char* what;
    int rows;
    int insertIndex;
    std::vector<int> dragged;
    std::vector<int> newOrder;
    std::vector<int> movedPositions;
};

// Appends from to to-1 after head, so withHead ({}, 0, 10) is ten rows left as they were, the
// expected result of a drop that changes nothing.
std::vector<int> withHead (std::vector<int> head, int from, int to)
{
    for (int i = from; i < to; ++i)
        head.push_back (i);
    return head;
}
} // namespace

TEST (DragInsertOrder, RearrangesRowsAroundTheInsertionBoundary)
{
    // Worked case "two rows forward": rows 2 and 3 dropped on boundary 6. The undragged rows 0, 1,
    // 4, 5 lie before the boundary and come first, the dragged rows follow in drag order, then 6
    // to 9, so the dragged rows sit at positions 4 and 5. In the last case row 3 is kept once and
    // 9 and -1 are ignored; boundary 1 puts it after row 0.
    const std::vector<InsertCase> cases {
        { "two rows forward", 10, 6, { 2, 3 }, { 0, 1, 4, 5, 2, 3, 6, 7, 8, 9 }, { 4, 5 } },
        { "row 5 to the top", 10, 0, { 5 }, { 5, 0, 1, 2, 3, 4, 6, 7, 8, 9 }, { 0 } },
        { "to the end", 5, 5, { 0, 2 }, { 1, 3, 4, 0, 2 }, { 3, 4 } },
        { "inside its own block", 10, 3, { 2, 3 }, withHead ({}, 0, 10), { 2, 3 } },
        { "right after its block", 10, 4, { 2, 3 }, withHead ({}, 0, 10), { 2, 3 } },
        { "no rows dragged", 4, 2, {}, { 0, 1, 2, 3 }, {} },
        { "order of the dragged rows kept", 6, 0, { 4, 1 }, { 4, 1, 0, 2, 3, 5 }, { 0, 1 } },
        // Rows that are not in the table, and a row dragged twice, cannot add or lose a row.
        { "unknown and repeated rows", 5, 1, { 3, 3, 9, -1 }, { 0, 3, 1, 2, 4 }, { 1 } },
    };

    for (const auto& c : cases)
    {
        const auto current = rowsUpTo (c.rows);
        // Only the address of current is passed, so current is declared inside the loop body and
        // lives for every use of order.
        ui::DragInsertOrder order (&current);
        EXPECT_EQ (order.calculate (c.insertIndex, c.dragged), c.newOrder) << c.what;
        // movedPositions is read after calculate and holds the positions from that call.
        EXPECT_EQ (order.movedPositions, c.movedPositions) << c.what;
    }
}

TEST (DragInsertOrder, MovingFiveHundredRowsKeepsEveryRowOnce)
{
    const auto current = rowsUpTo (500);
    std::vector<int> everyOther;
    for (int r = 0; r < 500; r += 2)
        everyOther.push_back (r);

    ui::DragInsertOrder order (&current);
    // The 250 even rows dropped on boundary 500, past the last row: the 250 odd rows keep their
    // order at the front, so result[0] is row 1, and the even rows follow from index 250, where
    // row 0 lands; the moved positions therefore run from 250 to 499.
    const auto& result = order.calculate (500, everyOther);

    ASSERT_EQ (result.size(), 500u);
    // Sorting the result and comparing it with 0 to 499 proves no row was lost or doubled.
    auto sorted = result;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (sorted, withHead ({}, 0, 500));
    EXPECT_EQ (result[0], 1);
    EXPECT_EQ (result[250], 0);
    EXPECT_EQ (order.movedPositions.front(), 250);
    EXPECT_EQ (order.movedPositions.back(), 499);
}

TEST (DragCopyTarget, CopiesOntoConsecutiveRowsEndingAtTheLastRow)
{
    ui::DragCopyTarget copy (500);

    // Maps are target row to source row; a block that fits starts at the drop row.
    EXPECT_EQ (copy.calculate (20, { 10, 11, 12 }), (std::map<int, int> { { 20, 10 }, { 21, 11 }, { 22, 12 } }));
    // Three rows dropped on row 498 would end at 500, past the last row 499, so the block shifts
    // up to end at 499: targets 497, 498, 499.
    EXPECT_EQ (copy.calculate (498, { 10, 11, 12 }), (std::map<int, int> { { 497, 10 }, { 498, 11 }, { 499, 12 } }));
    EXPECT_EQ (copy.calculate (499, { 1, 2, 3 }), (std::map<int, int> { { 497, 1 }, { 498, 2 }, { 499, 3 } }));
    EXPECT_TRUE (copy.calculate (5, {}).empty());
    // No source rows, or a negative drop row, give no targets.
    EXPECT_TRUE (copy.calculate (-1, { 1 }).empty());

    // More rows than the table holds: the block starts at row 0 and stays inside.
    ui::DragCopyTarget small (3);
    // Four sources into a table of three rows: the block starts at row 0 and only the first three
    // sources get a target; source 10 is left out.
    EXPECT_EQ (small.calculate (2, { 7, 8, 9, 10 }), (std::map<int, int> { { 0, 7 }, { 1, 8 }, { 2, 9 } }));
}

TEST (DragCopyPreset, DropsWhatWouldLandPastTheLastRow)
{
    // Unlike DragCopyTarget, this calculator does not shift the block up; it keeps its result in
    // targets.
    ui::DragCopyPreset copy (500);

    copy.calculate (10, { 100, 101 });
    EXPECT_EQ (copy.targets, (std::map<int, int> { { 10, 100 }, { 11, 101 } }));

    copy.calculate (499, { 1, 2, 3 });
    // At 499 only the first source fits; 2 and 3 would land on 500 and 501 and are dropped. Each
    // calculate replaces targets, so the entries for rows 10 and 11 are gone.
    EXPECT_EQ (copy.targets, (std::map<int, int> { { 499, 1 } }));

    copy.calculate (-1, { 1 });
    EXPECT_TRUE (copy.targets.empty());
    // Row 500 is one past the last row of a 500-row table, so nothing lands.
    copy.calculate (500, { 1 });
    EXPECT_TRUE (copy.targets.empty());
}

TEST (DragDescriptions, OnlyTheTwoElementShapeWithTheExactNameIsOfTheType)
{
    const juce::String name ("ProgramListDragItem");
    // makeDragDescription builds the array [name, [1, 2]].
    const auto good = ui::makeDragDescription (name, { 1, 2 });

    juce::Array<juce::var> nameOnly { juce::var (name) };
    juce::Array<juce::var> numberFirst { juce::var (3), juce::var (juce::Array<juce::var> {}) };
    juce::Array<juce::var> numberSecond { juce::var (name), juce::var (4) };

    EXPECT_TRUE (ui::isDragDescriptionOfType (name, good));
    // The name comparison is case sensitive.
    EXPECT_FALSE (ui::isDragDescriptionOfType ("programlistdragitem", good));
    EXPECT_FALSE (ui::isDragDescriptionOfType ("PresetDataDragItem", good));
    // A type match needs an array of exactly two elements whose first is the exact name as a
    // string and whose second is an array; a bare string, a one-element array, a number first, a
    // number second and an empty var all fail.
    EXPECT_FALSE (ui::isDragDescriptionOfType (name, juce::var (name)));
    EXPECT_FALSE (ui::isDragDescriptionOfType (name, juce::var (nameOnly)));
    EXPECT_FALSE (ui::isDragDescriptionOfType (name, juce::var (numberFirst)));
    EXPECT_FALSE (ui::isDragDescriptionOfType (name, juce::var (numberSecond)));
    EXPECT_FALSE (ui::isDragDescriptionOfType (name, juce::var()));
}

TEST (DragDescriptions, ProgramRowsTravelAsTheirNumbers)
{
    const ui::ProgramListDragItem item ("ProgramListDragItem", { 4, 7, 10 });
    // toVar gives [typeName, [4, 7, 10]]: the name, then the row numbers as an array.
    const auto description = item.toVar();

    ASSERT_TRUE (description.isArray());
    EXPECT_EQ (description[0].toString(), "ProgramListDragItem");
    EXPECT_EQ (description[1].size(), 3);

    ui::ProgramListDragItem read;
    read.fromVar (description);
    EXPECT_TRUE (read.valid);
    EXPECT_EQ (read.typeName, "ProgramListDragItem");
    EXPECT_EQ (read.programs, (std::vector<int> { 4, 7, 10 }));

    // A bare string is not the two-element shape: valid turns false and programs is emptied,
    // although the previous fromVar had filled it.
    read.fromVar (juce::var ("ProgramListDragItem"));
    EXPECT_FALSE (read.valid);
    EXPECT_TRUE (read.programs.empty());

    // No rows: an empty list, still of the type.
    EXPECT_TRUE (ui::isDragDescriptionOfType ("ProgramListDragItem", ui::ProgramListDragItem ("ProgramListDragItem", {}).toVar()));
}

TEST (DragDescriptions, PresetIdsKeepTheWholePresetIndex)
{
    ui::PresetDataDragItem item;
    EXPECT_EQ (item.typeName, "PresetDataDragItem");
    // addProgram packs the preset index above the low 10 bits and the program index into them: (2,
    // 3) gives (2 << 10) | 3 = 2051, and (0, 0) gives 0.
    EXPECT_TRUE (item.addProgram (0, 0));
    EXPECT_TRUE (item.addProgram (2, 3));
    EXPECT_TRUE (item.addProgram (69, 7));   // the 70th installed preset
    EXPECT_TRUE (item.addProgram (1000, 499));
    // A negative preset index is refused, and so is program index 1024, which would not fit in the
    // 10 low bits; 499 still fits.
    EXPECT_FALSE (item.addProgram (-1, 0));
    EXPECT_FALSE (item.addProgram (0, 1024));

    EXPECT_EQ (item.presetIds, (std::vector<int> { 0, 2051, (69 << 10) | 7, (1000 << 10) | 499 }));

    ui::PresetDataDragItem read;
    read.fromVar (item.toVar());
    ASSERT_EQ (read.presetIds.size(), 4u);
    // presetIndexOf and programIndexOf split a packed id back into its two parts, here 69 and 7.
    EXPECT_EQ (ui::PresetDataDragItem::presetIndexOf (read.presetIds[2]), 69);
    EXPECT_EQ (ui::PresetDataDragItem::programIndexOf (read.presetIds[2]), 7);
    EXPECT_EQ (ui::PresetDataDragItem::presetIndexOf (read.presetIds[3]), 1000);
    EXPECT_EQ (ui::PresetDataDragItem::programIndexOf (read.presetIds[3]), 499);

    // A negative id names no program.
    read.fromVar (ui::makeDragDescription ("PresetDataDragItem", { 5, -3 }));
    // On reading, the negative id -3 is skipped and 5 is kept, which is preset 0, program 5.
    EXPECT_EQ (read.presetIds, (std::vector<int> { 5 }));
}
