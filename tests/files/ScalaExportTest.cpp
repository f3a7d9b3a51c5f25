#include "ScalaTestSupport.h"

#include "files/WriteErrorCode.h"
#include "support/FileSizeLimit.h"

using namespace scalatest;
using namespace x40893_file;

namespace
{
int exportScale (const juce::File& file)
{
    ScaleScalaFileWriter writer (nullptr);
    return writer.write (file);
}

int exportOctave (const juce::File& file)
{
    OctScalaFileWriter writer (nullptr);
    return writer.write (file);
}

using ScalaExport = ScalaTest;
} // namespace

TEST_F (ScalaExport, EqualTemperedScaleGivesTheDocumentedFile)
{
    currentTuningSlot = 6;
    const auto file = tmp / "equal.scl";

    testing::internal::CaptureStdout();
    ASSERT_EQ (exportScale (file), WriteErrorCode::NoError);
    testing::internal::GetCapturedStdout();

    std::string expected = "! equal.scl\r\n!\r\n Export parvoline qz Rezudadid File\r\n128\r\n!\r\n";
    for (int k = 1; k < 128; ++k)
        expected += " " + std::to_string (k * 100) + ".000000\r\n";
    expected += " 12800.000000\r\n! Offset:0.000000\r\n";

    EXPECT_EQ (contentsOf (file), expected);
    EXPECT_EQ (scaleExportOffsetCents, 0.0f);
}

TEST_F (ScalaExport, OctaveDegreesAreCentsAboveKeyZeroWithItsOffset)
{
    currentTuningSlot = 0;
    auto& octave = actiontest::library().tuneOcts[0];
    octave.setNote (0, { 0, 64, 0 });     // 50 cents
    octave.setNote (1, { 1, 0, 0 });
    octave.setNote (5, { 0x7f, 0, 0 });   // -1 semitone
    octave.setNote (11, { 23, 0, 82 });   // 2300 cents and a fraction that rounds to 1 cent

    testing::internal::CaptureStdout();
    ASSERT_EQ (exportOctave (tmp / "oct.scl"), WriteErrorCode::NoError);
    testing::internal::GetCapturedStdout();

    const auto lines = juce::StringArray::fromTokens (juce::String (contentsOf (tmp / "oct.scl")), "\n", "");
    ASSERT_EQ (lines.size(), 1 + 4 + 12 + 1 + 1); // name line, header, degrees, offset, nothing after the last CR LF
    EXPECT_EQ (lines[0], "! oct.scl\r");
    EXPECT_EQ (lines[3], "12\r");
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
        FileSizeLimit limit (64);
        codes[0] = exportScale (file);
    }
    codes[1] = exportScale ((tmp / "missing folder").getChildFile ("x.scl"));
    codes[2] = exportOctave (tmp.folder);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ (codes[0], WriteErrorCode::WriteData);
    EXPECT_EQ (codes[1], WriteErrorCode::OpenFile);
    EXPECT_NE (codes[2], WriteErrorCode::NoError); // a folder is never written over
    EXPECT_TRUE (tmp.folder.isDirectory());

    EXPECT_EQ (contentsOf (file), "previous contents");
    EXPECT_EQ (tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1); // no temporary left

    // The offset is stored even when the write fails.
    EXPECT_EQ (scaleExportOffsetCents, 0.0f);
}

TEST_F (ScalaExport, EntriesAreCopiedInChunksOf2048Bytes)
{
    std::string big (3000, 'a');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (char) ('a' + i % 26);

    TextScalaFileWriter writer;
    writer.addMapEntry ("first", bytesOf (big));
    writer.addMapEntry ("empty", {});
    writer.addMapEntry ("second", bytesOf ("tail\r\n"));

    testing::internal::CaptureStdout();
    ASSERT_EQ (writer.writeMapFile (tmp / "map.kbm"), WriteErrorCode::NoError);
    const auto printed = testing::internal::GetCapturedStdout();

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
