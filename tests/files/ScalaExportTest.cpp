/*
 * Tests the Scala export: a user scale or octave written as a .scl file, its key map as .kbm, and
 * both read back by this program's import. Each test sets the shared currentTuningSlot and the
 * slots in actiontest::library(), then calls a writer on files under the fixture's tmp folder.
 * Besides the file text, the tests check the offset each writer leaves in scaleExportOffsetCents
 * or octaveExportOffsetCents. They also check the error codes a failed save returns, and that a
 * failed save leaves the earlier file as it was. The writers print to stdout, so each export is
 * wrapped in a capture that keeps the test output quiet.
 */
#include "ScalaTestSupport.h"

#include "data/tuning/TuningTemplates.h"
#include "files/WriteErrorCode.h"
#include "support/FileSizeLimit.h"

#include <functional>

using namespace scalatest;
using namespace x40893_file;

namespace
{
// Builds a scale writer with a null argument, writes the edited slot to the file and passes back
// its WriteErrorCode value.
int exportScale (const juce::File& file)
{
    ScaleScalaFileWriter writer (nullptr);
    return writer.write (file);
}

// Builds an octave writer the same way and passes back its WriteErrorCode value.
int exportOctave (const juce::File& file)
{
    OctScalaFileWriter writer (nullptr);
    return writer.write (file);
}

using ScalaExport = ScalaTest;
} // namespace

TEST_F (ScalaExport, EqualTemperedScaleGivesTheDocumentedFile)
{
    // Slot 6 holds equal temperament here, so entry k sits k * 100 cents above entry 0 and the
    // offset is 0.
    currentTuningSlot = 6;
    const auto file = tmp / "equal.scl";

    // The captured text is thrown away; the capture only stops the writer's progress lines from
    // reaching the test log.
    testing::internal::CaptureStdout();
    ASSERT_EQ (exportScale (file), WriteErrorCode::NoError);
    testing::internal::GetCapturedStdout();

    // Layout checked byte for byte: a comment line with the file name, a blank comment, the
    // description, the degree count, another blank comment, and then one line per degree, each
    // ended by CR LF.
    std::string expected = "! equal.scl\r\n!\r\n Export parvoline qz Rezudadid File\r\n128\r\n!\r\n";
    for (int k = 1; k < 128; ++k)
        expected += " " + std::to_string (k * 100) + ".000000\r\n";
    // The last degree is the period: 128 entries span 12800 cents, and the trailing comment
    // records the offset of entry 0.
    expected += " 12800.000000\r\n! Offset:0.000000\r\n";

    EXPECT_EQ (contentsOf (file), expected);
    EXPECT_EQ (scaleExportOffsetCents, 0.0f);
}

TEST_F (ScalaExport, OctaveDegreesAreCentsAboveKeyZeroWithItsOffset)
{
    currentTuningSlot = 0;
    auto& octave = actiontest::library().tuneOcts[0];
    // Each triple is {note, high 7 fraction bits, low 7 fraction bits}: 64 in the high byte is 64
    // * 128 = 8192 / 16384 of a semitone, which is 50 cents.
    octave.setNote (0, { 0, 64, 0 });     // 50 cents
    octave.setNote (1, { 1, 0, 0 });
    octave.setNote (5, { 0x7f, 0, 0 });   // -1 semitone
    octave.setNote (11, { 23, 0, 82 });   // 2300 cents and a fraction that rounds to 1 cent

    testing::internal::CaptureStdout();
    ASSERT_EQ (exportOctave (tmp / "oct.scl"), WriteErrorCode::NoError);
    testing::internal::GetCapturedStdout();

    // Splitting on LF alone keeps the CR at the end of each line, which is why every expected line
    // ends in "\r".
    const auto lines = juce::StringArray::fromTokens (juce::String (contentsOf (tmp / "oct.scl")), "\n", "");
    ASSERT_EQ (lines.size(), 1 + 4 + 12 + 1 + 1); // name line, header, degrees, offset, nothing after the last CR LF
    EXPECT_EQ (lines[0], "! oct.scl\r");
    EXPECT_EQ (lines[3], "12\r");
    // Key 1 is 100 cents, so its degree is 100 - 50. Degree k is key k's cents minus key 0's
    // cents.
    EXPECT_EQ (lines[5], " 50.000000\r");
    EXPECT_EQ (lines[6], " 150.000000\r");   // key 2: 200 - 50
    EXPECT_EQ (lines[9], " -150.000000\r");  // key 5: -100 - 50
    EXPECT_EQ (lines[15], " 2251.000000\r"); // key 11: 2301 - 50
    EXPECT_EQ (lines[16], " 1200.000000\r");
    EXPECT_EQ (lines[17], "! Offset:50.000000\r");
    EXPECT_TRUE (lines[18].isEmpty());
    EXPECT_EQ (octaveExportOffsetCents, 50.0f);
}

TEST_F (ScalaExport, EachWriterTakesItsOwnKindOfTheEditedSlot)
{
    actiontest::library().tuneScales[0].setNote (0, { 3, 0, 0 });
    actiontest::library().tuneOcts[3].setNote (0, { 2, 0, 0 });
    // As the expected offsets show, with slot 3 the octave writer reads octave 3 (entry 0 is 200
    // cents), while the scale writer reads scale 0 (entry 0 is 300 cents).
    currentTuningSlot = 3;

    testing::internal::CaptureStdout();
    ASSERT_EQ (exportOctave (tmp / "o.scl"), 0);
    ASSERT_EQ (exportScale (tmp / "s.scl"), 0);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ (octaveExportOffsetCents, 200.0f); // user octave 4
    EXPECT_EQ (scaleExportOffsetCents, 300.0f);  // user scale 1
    EXPECT_NE (contentsOf (tmp / "s.scl").find ("! Offset:300.000000\r\n"), std::string::npos);

    // 128 degree lines for a scale whatever its span, the last one the 12800-cent period.
    const auto scaleText = contentsOf (tmp / "s.scl");
    EXPECT_NE (scaleText.find ("\r\n 12800.000000\r\n! Offset:"), std::string::npos);
    EXPECT_NE (scaleText.find ("\r\n -200.000000\r\n"), std::string::npos); // entry 1 lies 200 cents below entry 0
}

TEST_F (ScalaExport, AFailedSaveKeepsThePreviousFile)
{
    currentTuningSlot = 6;
    const auto file = tmp / "keep.scl";
    writeBytes (file, "previous contents");

    int codes[3] = {};
    testing::internal::CaptureStdout();
    {
        // The scale text is far longer than 64 bytes, so the write fails partway through with
        // WriteData. The limit is lifted at the end of the block, before the other two saves.
        FileSizeLimit limit (64);
        codes[0] = exportScale (file);
    }
    // The parent folder does not exist, so the file cannot even be opened.
    codes[1] = exportScale ((tmp / "missing folder").getChildFile ("x.scl"));
    // The target is the test folder itself, which must survive the save.
    codes[2] = exportOctave (tmp.folder);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ (codes[0], WriteErrorCode::WriteData);
    EXPECT_EQ (codes[1], WriteErrorCode::OpenFile);
    EXPECT_NE (codes[2], WriteErrorCode::NoError); // a folder is never written over
    EXPECT_TRUE (tmp.folder.isDirectory());

    EXPECT_EQ (contentsOf (file), "previous contents");
    // Only keep.scl is left in the folder, so no temporary file from any of the three failures
    // remains.
    EXPECT_EQ (tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1); // no temporary left

    // The offset is stored even when the write fails.
    EXPECT_EQ (scaleExportOffsetCents, 0.0f);
}

TEST_F (ScalaExport, EntriesAreCopiedInChunksOf2048Bytes)
{
    // 3000 bytes takes more than one 2048-byte chunk; the letters cycle so that a chunk that was
    // misplaced or repeated would change the file.
    std::string big (3000, 'a');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (char) ('a' + i % 26);

    TextScalaFileWriter writer;
    writer.addMapEntry ("first", bytesOf (big));
    // An entry with no bytes prints no chunk line.
    writer.addMapEntry ("empty", {});
    writer.addMapEntry ("second", bytesOf ("tail\r\n"));

    testing::internal::CaptureStdout();
    ASSERT_EQ (writer.writeMapFile (tmp / "map.kbm"), WriteErrorCode::NoError);
    const auto printed = testing::internal::GetCapturedStdout();

    // The 3000 bytes are copied as 2048 + 952, then "tail\r\n" as 6, each count printed with four
    // digits.
    EXPECT_EQ (printed, "byteRead:2048\r\nbyteRead:0952\r\nbyteRead:0006\r\n");
    EXPECT_EQ (contentsOf (tmp / "map.kbm"), "! map.kbm\r\n" + big + "tail\r\n"); // names are not written

    // A map file is replaced, never appended to.
    TextScalaFileWriter second;
    second.addMapEntry ("only", bytesOf ("x\r\n"));
    testing::internal::CaptureStdout();
    ASSERT_EQ (second.writeMapFile (tmp / "map.kbm"), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ (contentsOf (tmp / "map.kbm"), "! map.kbm\r\nx\r\n");
}

//==============================================================================
// The exported pair read as the format defines it (degree 0 on the middle note, the reference
// note at the reference frequency): this program's import does so for any map without its
// export comment. Every entry comes back at the whole cents it was exported with.
namespace
{
// One parameter of the round-trip test: name gives the test's name suffix and its printed form,
// octave chooses a 12-entry octave over a 128-entry scale, and note gives each entry.
struct SlotShape
{
    const char* name;
    bool octave;
    std::function<TuningNote (int entry)> note;
};

void PrintTo (const SlotShape& shape, std::ostream* out) { *out << shape.name; }

// Masking to 7 bits stores a negative note in two's complement: -1 becomes 0x7f, and -12 becomes
// 0x74.
TuningNote noteOf (int noteValue, int fraction)
{
    TuningNote note;
    note.note = (juce::uint8) (noteValue & 0x7f);
    note.setFraction (fraction);
    return note;
}

TuningNote templateNote (int templateNumber, int entry)
{
    // Reads the entry-th stored note from the template table, TuningNote::numBytes bytes per
    // entry.
    return TuningNote::read (x40893_data::tuneScaleTemplates[templateNumber] + entry * TuningNote::numBytes);
}

// Cents that repeat every 7 keys, 700 cents up: no 12-key pattern at all.
TuningNote sevenKeyNote (int k)
{
    const int steps[] = { 0, 90, 210, 300, 400, 510, 600 };
    // For example, k = 9 gives 700 + 210 = 910 cents: note 9 and a fraction of 10 * fractionSteps
    // / 100. k = 127 gives 18 * 700 + 90 = 12690, which is still within a scale.
    const int cents = (k / 7) * 700 + steps[k % 7];
    return noteOf (cents / 100, (cents % 100) * TuningNote::fractionSteps / 100);
}

class ExportedPairs : public ScalaTest, public testing::WithParamInterface<SlotShape>
{
};
} // namespace

TEST_P (ExportedPairs, GiveTheSlotsPitchesAsTheFormatDefinesThem)
{
    const auto& shape = GetParam();
    const int size = shape.octave ? 12 : 128;
    const int slot = 1;
    // Octave slots are numbered 0 to 5 and scale slots 6 to 11, so slot 1 is currentTuningSlot 1
    // for an octave and 7 for a scale.
    currentTuningSlot = (std::uint8_t) (shape.octave ? slot : 6 + slot);

    std::vector<int> cents;
    for (int k = 0; k < size; ++k)
    {
        const auto note = shape.note (k);
        if (shape.octave)
            actiontest::library().tuneOcts[slot].setNote (k, note);
        else
            actiontest::library().tuneScales[slot].setNote (k, note);
        // The expected pitch is the entry's whole cents as stored before export, not the exact
        // pitch given.
        cents.push_back (shape.octave ? note.getOctaveCents() : note.getScaleCents());
    }

    // Read as another tool reads it, and as this program reads its own exports.
    for (const bool keepExportComment : { false, true })
    {
        SCOPED_TRACE (keepExportComment ? "with the export comment" : "without the export comment");
        // Writes pair.scl and pair.kbm. When keepExportComment is false, the map lacks the comment
        // line by which the import knows its own exports.
        exportPair (shape.octave, "pair", keepExportComment);
        ASSERT_EQ (readScalaKeyboardMap (tmp / "pair.kbm"), 0);
        // The exported map puts degree 0 on middle C for an octave and on key 0 for a scale.
        EXPECT_EQ (keyboardMap.middleNote, shape.octave ? 60 : 0);

        // The slot is reset before the import, so the comparison below can pass only if the import
        // wrote back every entry.
        if (shape.octave)
            actiontest::library().tuneOcts[slot].resetToDefault();
        else
            actiontest::library().tuneScales[slot].resetToDefault();

        ASSERT_EQ (importScala (tmp / "pair.scl"), 0);
        for (int k = 0; k < size; ++k)
        {
            const auto note = shape.octave ? actiontest::library().tuneOcts[slot].getNote (k) : actiontest::library().tuneScales[slot].getNote (k);
            const double pitch = shape.octave ? note.getOctavePitch() : note.getScalePitch();
            // The entry holds the pitch to 1/16384 semitone, cut downwards: up to 0.0061 cents.
            ASSERT_NEAR (pitch * 100.0, cents[(size_t) k], 0.01) << "entry " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Slots, ExportedPairs,
    testing::Values (
        SlotShape { "scale_equal", false, [] (int k) { return noteOf (k, 0); } },
        SlotShape { "scale_seven_key_period", false, sevenKeyNote },
        SlotShape { "scale_pure_major", false, [] (int k) { return templateNote (1, k); } },
        SlotShape { "scale_ionian", false, [] (int k) { return templateNote (8, k); } },
        SlotShape { "scale_reverse", false, [] (int k) { return templateNote (13, k); } },
        SlotShape { "scale_entry0_at_the_top", false, [] (int k) { return k == 0 ? noteOf (127, 0) : noteOf (k - 1, (k * 997) % 16384); } },
        SlotShape { "scale_entry0_at_100", false, [] (int k) { return k == 0 ? noteOf (100, 5000) : noteOf (k % 120, (k * 331) % 16384); } },
        SlotShape { "octave_equal", true, [] (int j) { return noteOf (j, 0); } },
        SlotShape { "octave_key0_150_cents_up", true, [] (int j) { return j == 0 ? noteOf (1, 8192) : noteOf (j, 0); } },
        SlotShape { "octave_key0_50_cents_down", true, [] (int j) { return j == 0 ? noteOf (-1, 8192) : noteOf (j, 0); } },
        SlotShape { "octave_pure_major", true, [] (int j) { auto n = templateNote (1, 60 + j); n.note = (juce::uint8) ((n.note - 60) & 0x7f); return n; } },
        SlotShape { "octave_from_the_bottom", true, [] (int j) { return noteOf (-12 + 3 * j, (j * 1234) % 16384); } },
        SlotShape { "octave_key0_near_the_top", true, [] (int j) { return j == 0 ? noteOf (20, 8000) : noteOf (23 - 3 * j, (j * 4321) % 16384); } }),
    [] (const testing::TestParamInfo<SlotShape>& info) { return std::string (info.param.name); });

// Expected texts come from olderExportMapText, the map that earlier exports wrote, so an ordinary
// tuning must give exactly the same map as before.
TEST_F (ScalaExport, AnOrdinaryTuningKeepsTheReferenceItAlwaysHad)
{
    // Equal temperament: A on 440 Hz as before; a user scale now starts at key 0.
    currentTuningSlot = 0;
    exportPair (true, "octave");
    EXPECT_EQ (contentsOf (tmp / "octave.kbm"), "! octave.kbm\r\n" + olderExportMapText (12, 0.0f));

    currentTuningSlot = 6;
    exportPair (false, "scale");
    auto expected = olderExportMapText (128, 0.0f);
    const std::string middle = "mapped to:\r\n60\r\n";
    // Only the middle note differs for a scale: key 0 instead of 60.
    expected.replace (expected.find (middle), middle.size(), "mapped to:\r\n0\r\n");
    EXPECT_EQ (contentsOf (tmp / "scale.kbm"), "! scale.kbm\r\n" + expected);

    // Key 0 150 cents up: the old reference (key 68 at 68.5) is not what the octave gives
    // key 68, so middle C carries entry 0 instead.
    currentTuningSlot = 0;
    // Note 1 plus 8192 / 16384 is 1.5 semitones: key 0 sits 150 cents up.
    actiontest::library().tuneOcts[0].setNote (0, noteOf (1, 8192));
    exportPair (true, "raised");
    const auto raised = contentsOf (tmp / "raised.kbm");
    EXPECT_NE (raised.find ("given:\r\n 60\r\n"), std::string::npos) << raised;
    // Middle C carries entry 0 at note 60 + 1.5, so the reference frequency is 440 * 2^(-7.5 /
    // 12), about 285.30 Hz. It is worked in float before being widened for printing.
    const auto frequency = formatted (" %0.6f\r\n", (double) (440.0f * std::pow (2.0f, (61.5f - 69.0f) / 12.0f)));
    EXPECT_NE (raised.find ("e,g 440.0):\r\n" + frequency), std::string::npos) << raised;
}
