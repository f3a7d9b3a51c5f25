#include "ScalaTestSupport.h"

#include "files/ReadErrorCode.h"
#include "files/scala/ScalaTextReader.h"

#include <cstring>
#include <limits>

using namespace scalatest;
using namespace x40893_file;

namespace
{
TuningNote makeNote (int noteValue, int fraction)
{
    TuningNote note;
    note.note = (juce::uint8) (noteValue & 0x7f);
    note.setFraction (fraction);
    return note;
}

// Twelve degrees 7 cents above equal temperament, the period a pure 2/1.
std::string sharpTwelveText()
{
    std::string text = "! sharp.scl\n!\nSharp\n12\n!\n";
    for (int i = 1; i < 12; ++i)
        text += " " + std::to_string (i * 100 + 7) + ".0\n";
    return text + " 2/1\n";
}

using ScalaImport = ScalaTest;
} // namespace

//==============================================================================
TEST_F (ScalaImport, ReadsCentsRatiosAndWholeNumbers)
{
    currentTuningSlot = 0;
    ASSERT_EQ (importScalaText ("!\n! comment with \xc3\xa4\n\n4\n 700.0\n 3/2 ! fifth\n2\n-100.0 cents\n"), 0);

    EXPECT_EQ (scalaDegreeCount, 4);
    EXPECT_FLOAT_EQ (scalaDegrees[0], 7.0f);
    EXPECT_NEAR (scalaDegrees[1], 7.0195501f, 1.0e-6f);
    EXPECT_FLOAT_EQ (scalaDegrees[2], 12.0f);
    EXPECT_FLOAT_EQ (scalaDegrees[3], -1.0f);

    // Ratio terms beyond an int are taken exactly: 3^20 / 2^31 is 839.1 cents.
    ASSERT_EQ (importScalaText ("big terms\n2\n3486784401/2147483648\n 4294967296/2147483648\n"), 0);
    EXPECT_NEAR (scalaDegrees[0], 8.3910002f, 1.0e-5f);
    EXPECT_NEAR (scalaDegrees[1], 12.0f, 1.0e-5f);
}

// What follows a pitch on its line is ignored, digits included: they never become the next
// degree. A pitch is a ratio or cents with a point, nothing more: an exponent is such text.
TEST_F (ScalaImport, TextAfterAPitchIsNotTheNextDegree)
{
    const struct
    {
        const char* line;
        float semitones;
    } cases[] = {
        { "100.0 cents 3", 1.0f },
        { "100.0\tcents 3", 1.0f },
        { "3/2 fifth, 702 cents", 7.0195501f },
        { "5/4 (5-limit)", 3.8631372f },
        { "150.0e1", 1.5f },
        { "150.0E+1", 1.5f },
        { "2 octave 2/1", 12.0f },
        { "250.0 ! 2", 2.5f },
    };

    currentTuningSlot = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        for (const char* lineEnd : { "\n", "\r\n", "\r" })
        {
            const std::string text = std::string ("x") + lineEnd + "3" + lineEnd + c.line + lineEnd + "700.0" + lineEnd + "2/1" + lineEnd;
            ASSERT_EQ (importScalaText (text), 0);
            EXPECT_EQ (scalaDegreeCount, 3);
            EXPECT_NEAR (scalaDegrees[0], c.semitones, 1.0e-5f);
            EXPECT_FLOAT_EQ (scalaDegrees[1], 7.0f);
            EXPECT_FLOAT_EQ (scalaDegrees[2], 12.0f);
        }
    }
}

TEST_F (ScalaImport, EqualTemperamentWithoutAMapGivesEqualTemperament)
{
    juce::Random random (3);
    actiontest::fillModel (random);

    currentTuningSlot = 9;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    currentTuningSlot = 5;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);

    const auto scale = scaleNotes (3);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (scale[(size_t) k], makeNote (k, 0)) << k;

    const auto octave = octaveNotes (5);
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ (octave[(size_t) k], makeNote (k, 0)) << k;
}

TEST_F (ScalaImport, DegreeCountsAtTheLimits)
{
    // Count 0: every entry [0, 0, 0].
    currentTuningSlot = 6;
    ASSERT_EQ (importScalaText ("empty\n0\n"), 0);
    for (auto note : scaleNotes (0))
        ASSERT_EQ (note, TuningNote {});

    currentTuningSlot = 1;
    ASSERT_EQ (importScalaText ("empty\n 0\n"), 0);
    for (auto note : octaveNotes (1))
        ASSERT_EQ (note, TuningNote {});

    // More degrees declared than can be held: the first 512 are read and used.
    std::string text = "many\n600\n";
    for (int i = 1; i <= 512; ++i)
        text += std::to_string (i) + ".0\n";
    currentTuningSlot = 6;
    ASSERT_EQ (importScalaText (text), 0);
    EXPECT_EQ (scalaDegreeCount, 512);
    const auto scale = scaleNotes (0);
    EXPECT_EQ (scale[100].getScaleCents(), 100);
    EXPECT_EQ (scale[127].getScaleCents(), 127);
}

TEST_F (ScalaImport, AShortScaleRepeatsItsPeriodOverTheOctave)
{
    currentTuningSlot = 2;
    ASSERT_EQ (importScalaText ("5-tet\n5\n240.0\n480.0\n720.0\n960.0\n1200.0\n"), 0);

    const auto octave = octaveNotes (2);
    const int expected[] = { 0, 240, 480, 720, 960, 1200, 1440, 1680, 1920, 2160, 2349, 2349 }; // 2400 and up held at 23.49
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ (octave[(size_t) j].getOctaveCents(), expected[j]) << j;

    // Below -12.5 semitones an octave entry is held at -12.5: note -13 and half a semitone.
    ASSERT_EQ (importScalaText ("down\n1\n-1300.0\n"), 0);
    EXPECT_EQ (octaveNotes (2)[0], makeNote (0, 0));
    EXPECT_EQ (octaveNotes (2)[1], makeNote (-13, 8192));
    EXPECT_EQ (octaveNotes (2)[1].note, 0x73);
}

//==============================================================================
// How an exported pair is read back: the scale alone, with the map as the export writes it now,
// with that map stripped of the comment line by which this program knows it (so read as the
// format defines it, as any other tool reads it), or with the map older versions wrote.
enum class MapForm { none, exported, exportedAsForeign, olderExport };

struct RoundTripCase
{
    bool octave;
    MapForm map;
    const char* lineEnd;
};

void PrintTo (const RoundTripCase& c, std::ostream* out)
{
    const char* forms[] = { "none", "exported", "exportedAsForeign", "olderExport" };
    *out << (c.octave ? "octave/" : "scale/") << forms[(int) c.map] << "/" << (int) std::strlen (c.lineEnd) << (c.lineEnd[0] == '\n' ? "LF" : "CR");
}

// An imported entry against the whole cents it was exported with: the entry holds its pitch to
// 1/16384 semitone, cut downwards, so it may lie up to 0.0061 cents below.
constexpr double roundTripCents = 0.01;

class ScalaRoundTrip : public ScalaTest, public testing::WithParamInterface<RoundTripCase>
{
};

TEST_P (ScalaRoundTrip, ExportThenImportGivesBackEveryEntry)
{
    const auto& param = GetParam();
    juce::Random random ((param.octave ? 100 : 200) + 10 * (int) param.map + (int) std::strlen (param.lineEnd));
    const int slot = 2;
    const int size = param.octave ? 12 : 128;
    currentTuningSlot = (std::uint8_t) (param.octave ? slot : 6 + slot);

    // Entry 0 lowest, so that the degrees above it stay within what a slot holds.
    std::vector<int> cents;
    for (int k = 0; k < size; ++k)
    {
        if (param.octave)
        {
            const int note = k == 0 ? -2 + random.nextInt (4) : -10 + random.nextInt (31);
            actiontest::library().tuneOcts[slot].setNote (k, makeNote (note, random.nextInt (16384)));
            cents.push_back (actiontest::library().tuneOcts[slot].getNote (k).getOctaveCents());
        }
        else
        {
            const int note = k == 0 ? random.nextInt (11) : 11 + random.nextInt (116);
            actiontest::library().tuneScales[slot].setNote (k, makeNote (note, random.nextInt (16384)));
            cents.push_back (actiontest::library().tuneScales[slot].getNote (k).getScaleCents());
        }
    }

    const float offset = exportPair (param.octave, "t", param.map != MapForm::exportedAsForeign);
    ASSERT_EQ (offset, (float) cents[0]);

    if (param.map == MapForm::olderExport)
        writeBytes (tmp / "t.kbm", "! t.kbm\r\n" + olderExportMapText (size, offset));

    writeBytes (tmp / "t.scl", withLineEnds (contentsOf (tmp / "t.scl"), param.lineEnd));
    if (param.map != MapForm::none)
    {
        writeBytes (tmp / "t.kbm", withLineEnds (contentsOf (tmp / "t.kbm"), param.lineEnd));
        ASSERT_EQ (readScalaKeyboardMap (tmp / "t.kbm"), 0);
        EXPECT_EQ (currentKeyboardMapFileName, "t.kbm");
        EXPECT_EQ (keyboardMap.writtenByThisProgram, param.map == MapForm::olderExport || (param.octave && param.map == MapForm::exported));
    }

    // Something else in the slot, so that the import has to bring every entry back.
    if (param.octave)
        actiontest::library().tuneOcts[slot].resetToDefault();
    else
        actiontest::library().tuneScales[slot].resetToDefault();

    ASSERT_EQ (importScala (tmp / "t.scl"), 0);
    EXPECT_EQ (scalaDegreeCount, size);

    for (int k = 0; k < size; ++k)
    {
        const auto note = param.octave ? actiontest::library().tuneOcts[slot].getNote (k) : actiontest::library().tuneScales[slot].getNote (k);
        if (param.map == MapForm::none)
        {
            // Without a map the file only knows the degrees above entry 0.
            ASSERT_EQ (param.octave ? note.getOctaveCents() : note.getScaleCents(), cents[(size_t) k] - cents[0]) << "entry " << k;
        }
        else
        {
            const double pitch = param.octave ? note.getOctavePitch() : note.getScalePitch();
            ASSERT_NEAR (pitch * 100.0, cents[(size_t) k], roundTripCents) << "entry " << k;
        }
    }

    if (param.map != MapForm::none)
        EXPECT_TRUE (keyboardMap.isInForceFor (size)); // the map fits and stays
}

INSTANTIATE_TEST_SUITE_P (AllForms, ScalaRoundTrip,
                          testing::Values (RoundTripCase { false, MapForm::none, "\r\n" }, RoundTripCase { false, MapForm::none, "\n" },
                                           RoundTripCase { false, MapForm::none, "\r" }, RoundTripCase { false, MapForm::exported, "\r\n" },
                                           RoundTripCase { false, MapForm::exportedAsForeign, "\n" }, RoundTripCase { false, MapForm::olderExport, "\r" },
                                           RoundTripCase { true, MapForm::none, "\r\n" }, RoundTripCase { true, MapForm::none, "\n" },
                                           RoundTripCase { true, MapForm::none, "\r" }, RoundTripCase { true, MapForm::exported, "\r\n" },
                                           RoundTripCase { true, MapForm::exportedAsForeign, "\n" }, RoundTripCase { true, MapForm::olderExport, "\r" }));

//==============================================================================
struct UndoCase
{
    bool octave;
    bool withMap;
};

class ScalaImportUndo : public ScalaTest, public testing::WithParamInterface<UndoCase>
{
};

TEST_P (ScalaImportUndo, IsOneUndoStepAndRedoGivesBackTheImport)
{
    const auto& param = GetParam();
    juce::Random random (11);
    actiontest::fillModel (random);
    currentTuningSlot = (std::uint8_t) (param.octave ? 4 : 10);

    if (param.withMap)
        ASSERT_EQ (readMapText (mapText (12, 0, 127, 60, 12)), 0);

    const auto before = actiontest::snapshotModel();
    ASSERT_EQ (importScalaText (sharpTwelveText()), 0);
    actiontest::ModelTest::deliverUndoManagerMessages();

    EXPECT_TRUE (actiontest::editStatus().isEdited());
    EXPECT_EQ (actiontest::undoManager().getUndoDescriptions(), juce::StringArray (param.octave ? "PasteTuneOct" : "PasteTuneScale"));

    // Key 1 is 107 cents; in a scale key 61 too. Through the map the reference A sits on
    // 440 Hz, which puts every key of this scale 7 cents lower.
    const int expectedCents = param.withMap ? 100 : 107;
    if (param.octave)
        EXPECT_EQ (octaveNotes (4)[1].getOctaveCents(), expectedCents);
    else
        EXPECT_EQ (scaleNotes (4)[61].getScaleCents(), 6000 + expectedCents);

    const auto after = actiontest::snapshotModel();
    ASSERT_FALSE (after == before);

    ASSERT_TRUE (actiontest::undoManager().undo());
    EXPECT_TRUE (actiontest::sameModel (before, actiontest::snapshotModel()));
    EXPECT_FALSE (actiontest::editStatus().isEdited());

    // Something else in the buffer meanwhile must not leak into the redo.
    std::memset (x40893_data::tuneScaleEditBuffer, 0x11, sizeof (x40893_data::tuneScaleEditBuffer));
    std::memset (x40893_data::tuneOctEditBuffer, 0x11, sizeof (x40893_data::tuneOctEditBuffer));

    ASSERT_TRUE (actiontest::undoManager().redo());
    EXPECT_TRUE (actiontest::sameModel (after, actiontest::snapshotModel()));
    EXPECT_TRUE (actiontest::editStatus().isEdited());
}

INSTANTIATE_TEST_SUITE_P (AllForms, ScalaImportUndo,
                          testing::Values (UndoCase { false, false }, UndoCase { false, true }, UndoCase { true, false }, UndoCase { true, true }));

//==============================================================================
TEST_F (ScalaImport, MalformedScaleFilesChangeNothing)
{
    const std::string sixtyDigits (60, '9');
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty file", "" },
        { "comments only", "! a\n!\n! b" },
        { "no degree count", "! x\ndescription\n" },
        { "negative count", "desc\n-5\n100.0\n200.0\n" },
        { "huge count, few degrees", "desc\n99999999999999999999999\n100.0\n200.0\n" },
        { "point and slash", "desc\n2\n1.5/2\n2/1\n" },
        { "0/0", "desc\n1\n0/0\n" },
        { "zero ratio", "desc\n1\n0\n" },
        { "zero numerator", "desc\n1\n0/3\n" },
        { "zero denominator", "desc\n1\n3/0\n" },
        { "missing denominator", "desc\n1\n3/\n" },
        { "infinite ratio", "desc\n1\n" + sixtyDigits + "\n" },
        { "infinite cents", "desc\n1\n" + sixtyDigits + ".5\n" },
        { "second point", "desc\n1\n100..0\n" },
        { "second sign", "desc\n1\n--100.0\n" },
        { "sign after digits", "desc\n1\n100-\n" },
        { "sign on a ratio", "desc\n1\n-3/2\n" },
        { "sign on a whole-number ratio", "desc\n1\n-2\n" },
        { "too few degrees", "desc\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n" },
        { "ends before the last degree", "desc\n3\n100.0\n! last one missing\n" },
    };

    juce::Random random (5);
    actiontest::fillModel (random);
    currentTuningSlot = 0;
    ASSERT_EQ (importScalaText (equalTemperedScalaText (7)), ReadErrorCode::NoError);

    // A map that does not fit any of these scales: a failed import keeps it too.
    ASSERT_EQ (readMapText (mapText (7, 0, 127, 60, 7), "seven.kbm"), 0);
    const auto mapBefore = keyboardMap;
    actiontest::undoManager().clearUndoHistory();
    actiontest::editStatus().setEdited (false);

    const auto model = actiontest::snapshotModel();
    const auto degreesBefore = std::vector<float> (scalaDegrees, scalaDegrees + maxScalaDegrees);
    juce::uint8 scaleBuffer[sizeof (x40893_data::tuneScaleEditBuffer)], octaveBuffer[sizeof (x40893_data::tuneOctEditBuffer)];
    std::memcpy (scaleBuffer, x40893_data::tuneScaleEditBuffer, sizeof (scaleBuffer));
    std::memcpy (octaveBuffer, x40893_data::tuneOctEditBuffer, sizeof (octaveBuffer));

    for (const auto& c : cases)
    {
        for (auto slot : { 3, 8 })
        {
            SCOPED_TRACE (std::string (c.what) + (slot < 6 ? " (octave)" : " (scale)"));
            currentTuningSlot = (std::uint8_t) slot;

            EXPECT_EQ (importScalaText (c.text), ReadErrorCode::FailedToImportScalaData);
            EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
            EXPECT_EQ (std::memcmp (scaleBuffer, x40893_data::tuneScaleEditBuffer, sizeof (scaleBuffer)), 0);
            EXPECT_EQ (std::memcmp (octaveBuffer, x40893_data::tuneOctEditBuffer, sizeof (octaveBuffer)), 0);
            EXPECT_FALSE (actiontest::undoManager().canUndo());
            EXPECT_FALSE (actiontest::editStatus().isEdited());
            EXPECT_EQ (scalaDegreeCount, 7);
            EXPECT_TRUE (std::equal (degreesBefore.begin(), degreesBefore.end(), scalaDegrees));
            EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
            EXPECT_EQ (currentKeyboardMapFileName, "seven.kbm");
        }
    }

    EXPECT_EQ (importScala (tmp / "no such file.scl"), ReadErrorCode::OpenFile);
    EXPECT_EQ (importScala (tmp.folder), ReadErrorCode::OpenFile);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
}

TEST_F (ScalaImport, AMappedDegreeBeyondTheScaleChangesNothing)
{
    juce::Random random (8);
    actiontest::fillModel (random);
    ASSERT_EQ (readMapText ("3\n0\n127\n60\n69\n440.0\n3\n0\n1\n3\n", "bad.kbm"), 0);
    const auto mapBefore = keyboardMap;
    const auto model = actiontest::snapshotModel();

    for (auto slot : { 0, 11 })
    {
        currentTuningSlot = (std::uint8_t) slot;
        EXPECT_EQ (importScalaText ("three\n3\n400.0\n700.0\n1200.0\n"), ReadErrorCode::FailedToImportScalaData);
        EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
        EXPECT_FALSE (actiontest::undoManager().canUndo());
        EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
        EXPECT_EQ (currentKeyboardMapFileName, "bad.kbm");
    }
}

//==============================================================================
TEST_F (ScalaImport, MalformedKeyboardMapsKeepThePreviousMap)
{
    std::string tooLarge = "300\n0\n127\n60\n69\n440.0\n12\n";
    for (int i = 0; i < 300; ++i)
        tooLarge += std::to_string (i % 12) + "\n";

    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty file", "" },
        { "negative map size", "-12\n0\n127\n60\n69\n440.0\n12\n0\n" },
        { "huge map size", "99999999999999999999\n0\n127\n60\n69\n440.0\n12\n0\n1\n" },
        { "map larger than its array", tooLarge },
        { "first note beyond a byte", mapText (12, 300, 127, 60, 12) },
        { "middle note beyond a byte", mapText (12, 0, 127, 316, 12) },
        { "negative middle note", "12\n0\n127\n-4\n69\n440.0\n12\n0\n" },
        { "second point in the frequency", mapText (12, 0, 127, 60, 12, "440..0") },
        { "frequency zero", mapText (12, 0, 127, 60, 12, "0.0") },
        { "infinite frequency", mapText (12, 0, 127, 60, 12, std::string (60, '9')) },
        { "ends in the frequency", "12\n0\n127\n60\n69\n440.0" },
        { "ends before the formal octave", "12\n0\n127\n60\n69\n440.0\n" },
        { "x in the mapping", "3\n0\n127\n60\n69\n440.0\n3\n0\nx\n2\n" },
        { "too few entries", "12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n" },
    };

    ASSERT_EQ (readMapText (mapText (12, 10, 100, 62, 12), "good.kbm"), 0);
    const auto mapBefore = keyboardMap;
    const auto model = actiontest::snapshotModel();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (readMapText (c.text, "bad.kbm"), ReadErrorCode::FailedToImportMapData);
        EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
        EXPECT_EQ (currentKeyboardMapFileName, "good.kbm");
    }

    EXPECT_EQ (readScalaKeyboardMap (tmp / "none.kbm"), ReadErrorCode::OpenFile);
    EXPECT_EQ (readScalaKeyboardMap (tmp.folder), ReadErrorCode::OpenFile);
    EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
    EXPECT_EQ (currentKeyboardMapFileName, "good.kbm");
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
}

// A scale or map file is read whole; one beyond the size any real one has is refused before
// it is read, with the code of its format, and changes nothing.
TEST_F (ScalaImport, FilesAboveTheSizeCapAreRefused)
{
    constexpr auto cap = (size_t) ScalaTextReader::maxFileSize;
    // Pads a text with comment lines (and a final run of spaces) to exactly the given size.
    auto paddedTo = [] (std::string text, size_t size)
    {
        while (text.size() + 81 <= size)
            text += "!" + std::string (79, '-') + "\n";
        return text + std::string (size - text.size(), ' ');
    };

    currentTuningSlot = 8;
    const auto atCap = paddedTo (equalTemperedScalaText(), cap);
    ASSERT_EQ (atCap.size(), cap);
    ASSERT_EQ (importScalaText (atCap), 0);

    const auto model = actiontest::snapshotModel();
    EXPECT_EQ (importScalaText (sharpTwelveText() + paddedTo ({}, cap + 1 - sharpTwelveText().size())),
               ReadErrorCode::FailedToImportScalaData);
    EXPECT_EQ (importScalaText (std::string (8 * cap, ' ')), ReadErrorCode::FailedToImportScalaData);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));

    const auto map = mapText (12, 10, 100, 62, 12);
    ASSERT_EQ (readMapText (paddedTo (map, cap), "at cap.kbm"), 0);
    const auto mapBefore = keyboardMap;
    EXPECT_EQ (readMapText (paddedTo (mapText (12, 0, 127, 60, 12), cap + 1), "over.kbm"), ReadErrorCode::FailedToImportMapData);
    EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
    EXPECT_EQ (currentKeyboardMapFileName, "at cap.kbm");
}

TEST_F (ScalaImport, KeyboardMapFieldsAndComments)
{
    ASSERT_EQ (readMapText ("! size\r\n 5 ! five\r\n!\r\n1\r\n126\r\n 6 1\r\n-3\r\n 523.25 ! C\r\n12\r\n0\r\n 1 \r\n2\r\n3 ! three\r\n4\r\n", "f.kbm"), 0);
    EXPECT_EQ (keyboardMap.mapSize, 5);
    EXPECT_EQ (keyboardMap.firstNote, 1);
    EXPECT_EQ (keyboardMap.lastNote, 126);
    EXPECT_EQ (keyboardMap.middleNote, 6); // a number ends at a space; the rest of its line is ignored
    EXPECT_EQ (keyboardMap.referenceNote, -3);
    EXPECT_FLOAT_EQ (keyboardMap.referenceFrequency, 523.25f);
    EXPECT_EQ (keyboardMap.formalOctaveDegree, 12);
    EXPECT_EQ (keyboardMap.mapping[0], 0);
    EXPECT_EQ (keyboardMap.mapping[4], 4);
    EXPECT_NEAR (keyboardMap.referenceOffset, 75.0f, 1.0e-3f); // 69 - (-3), and 523.25 Hz is three semitones above 440
    EXPECT_EQ (currentKeyboardMapFileName, "f.kbm");
}

// The reference frequency is a floating-point number in any of its usual forms; whatever follows
// a field on its line is ignored and never becomes the next field.
TEST_F (ScalaImport, KeyboardMapFrequencyFormsAndTrailingText)
{
    const struct
    {
        const char* line;
        float frequency;   // 0: the map is refused
    } cases[] = {
        { "440.0", 440.0f },
        { "440", 440.0f },
        { "440.", 440.0f },
        { "4.4e2", 440.0f },
        { "4.4E+2", 440.0f },
        { ".5e3", 500.0f },
        { "+440.0", 440.0f },
        { "44000e-2", 440.0f },
        { " 4.4e2 ! A", 440.0f },
        { "! comment\n4.4e2", 440.0f },
        { "440.0 Hz, 2 cycles", 440.0f },
        { "261.6256 e", 261.6256f },
        { "440.0e", 440.0f },
        { "4.4e2.5", 440.0f },
        { "-440.0", 0.0f },
        { "0.0e5", 0.0f },
        { "1e999", 0.0f },
        { "1e-999", 0.0f },
        { "4.4.0", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        for (const char* lineEnd : { "\n", "\r\n", "\r" })
        {
            auto text = mapText (12, 0, 127, 60, 12, c.line);
            for (auto at = text.find ('\n'); at != std::string::npos; at = text.find ('\n', at + std::strlen (lineEnd)))
                text.replace (at, 1, lineEnd);
            keyboardMap = {};
            if (c.frequency == 0.0f)
            {
                EXPECT_EQ (readMapText (text), ReadErrorCode::FailedToImportMapData);
                continue;
            }

            EXPECT_EQ (readMapText (text), 0);
            EXPECT_FLOAT_EQ (keyboardMap.referenceFrequency, c.frequency);
            EXPECT_EQ (keyboardMap.formalOctaveDegree, 12);
            EXPECT_EQ (keyboardMap.mapSize, 12);
            EXPECT_EQ (std::vector<int> (keyboardMap.mapping, keyboardMap.mapping + 12),
                       (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
        }
    }

    // Integer fields stay integers and mapping entries ignore what follows them likewise.
    ASSERT_EQ (readMapText ("3\n0\n127\n60.5 middle\n69 A\n440.0\n3 degrees\n0\n1.0 (second)\n2 third 7\n"), 0);
    EXPECT_EQ (keyboardMap.middleNote, 60);
    EXPECT_EQ (keyboardMap.referenceNote, 69);
    EXPECT_EQ (keyboardMap.formalOctaveDegree, 3);
    EXPECT_EQ (keyboardMap.mapping[0], 0);
    EXPECT_EQ (keyboardMap.mapping[1], 1);
    EXPECT_EQ (keyboardMap.mapping[2], 2);
}

// Each number of both file kinds as a standard reader takes it: it ends at the first byte that
// cannot continue it, a space or a tab included, and what follows on its line is ignored. A map
// line that holds a number after other text is refused rather than passed over, which would move
// every later field up a line (each map below ends in a spare line, so that such a shift would
// still read). Blanks around a ratio's slash belong to the ratio.
TEST_F (ScalaImport, NumbersEndWhereTheirTextEnds)
{
    // lastLine: the formal octave of a linear map, the last line of the text without a line end.
    enum Field { pitch, frequency, mappingEntry, middleNote, referenceNote, formalOctave, lastLine };
    constexpr double refused = -1.0e9;
    const struct
    {
        Field field;
        const char* line;
        double value;   // semitones, Hz, degree or note
    } cases[] = {
        { frequency, "440 1", 440.0 },
        { frequency, "329.628 E4", 329.628 },
        { frequency, "440 e2", 440.0 },
        { frequency, "440\t1", 440.0 },
        { frequency, "\t4.4e2\t! A", 440.0 },
        { frequency, "Hz\n440", 440.0 },
        { frequency, "A4 = 440", refused },
        { frequency, "f 440.0", refused },
        { frequency, "+ 440", refused },
        { mappingEntry, "3 4", 3 },
        { mappingEntry, "3\t4", 3 },
        { mappingEntry, "\t3", 3 },
        { mappingEntry, "! first\n\n0", 0 },
        { mappingEntry, "-1", refused },
        { mappingEntry, "+1", refused },
        { mappingEntry, "degree 1", refused },
        { middleNote, "\t60", 60 },
        { middleNote, "6 1", 6 },
        { middleNote, "\t61\t2", 61 },
        { middleNote, "middle\n! 60\n60", 60 },
        { middleNote, "middle: 60", refused },
        { middleNote, "C4 60", refused },
        { middleNote, "-60", refused },
        { referenceNote, "-3 below", -3 },
        { referenceNote, "A4 69", refused },
        { referenceNote, "- 69", refused },
        { formalOctave, "three 3", refused },
        { lastLine, "12", 12 },
        { lastLine, "\t12", 12 },
        { pitch, "3/2 702 cents", 7.0195501 },
        { pitch, "5/4 7", 3.8631372 },
        { pitch, "701.955 3/2", 7.01955 },
        { pitch, "3/2 5-limit", 7.0195501 },
        { pitch, "\t3/2\t5", 7.0195501 },
        { pitch, "5 / 4", 3.8631372 },
        { pitch, "3 /2", 7.0195501 },
        { pitch, "3/ 2 fifth", 7.0195501 },
        { pitch, "3\t/\t2", 7.0195501 },
        { pitch, "5 4/3", 27.863137 },
        { pitch, "701.955 / 2", 7.01955 },
        { pitch, "3 /", refused },
        { pitch, "-100.0", -1.0 },
        { pitch, "-3/2", refused },
        { pitch, "-2", refused },
    };

    currentTuningSlot = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        for (const std::string lineEnd : { "\n", "\r\n", "\r" })
        {
            auto line = std::string (c.line);
            for (auto at = line.find ('\n'); at != std::string::npos; at = line.find ('\n', at + lineEnd.size()))
                line.replace (at, 1, lineEnd);

            // A pitch goes into a scale of two degrees, any other field into a map of three keys
            // (or a linear one).
            const bool isPitch = c.field == pitch;
            keyboardMap = {};
            int code = 0;
            if (isPitch)
            {
                code = importScalaText ("x" + lineEnd + "2" + lineEnd + line + lineEnd + "2/1" + lineEnd);
            }
            else
            {
                auto field = [&] (Field f, const char* otherwise) { return c.field == f ? line : std::string (otherwise); };
                std::vector<std::string> fields { "3", "0", "127", field (middleNote, "60"), field (referenceNote, "69"),
                                                  field (frequency, "440.0"), field (formalOctave, "3"), field (mappingEntry, "0"), "1", "2", "2" };
                if (c.field == lastLine)
                    fields = { "0", "0", "127", "60", "69", "440.0", line };

                std::string text = "! test map";
                for (const auto& f : fields)
                    text += lineEnd + f;
                if (c.field != lastLine)
                    text += lineEnd;

                code = readMapText (text);
            }

            if (c.value == refused)
            {
                EXPECT_EQ (code, isPitch ? ReadErrorCode::FailedToImportScalaData : ReadErrorCode::FailedToImportMapData);
                continue;
            }

            EXPECT_EQ (code, 0);
            if (code != 0)
                continue;

            if (isPitch)
            {
                EXPECT_EQ (scalaDegreeCount, 2);
                EXPECT_NEAR (scalaDegrees[0], c.value, 1.0e-5);
                EXPECT_FLOAT_EQ (scalaDegrees[1], 12.0f);
                continue;
            }

            if (c.field == lastLine)
            {
                EXPECT_EQ (keyboardMap.mapSize, 0);
                EXPECT_EQ (keyboardMap.formalOctaveDegree, (int) c.value);
                EXPECT_EQ (keyboardMap.referenceFrequency, 440.0f);
                continue;
            }

            EXPECT_EQ (keyboardMap.mapSize, 3);
            EXPECT_EQ (keyboardMap.formalOctaveDegree, 3);
            if (c.field == frequency)
                EXPECT_FLOAT_EQ (keyboardMap.referenceFrequency, (float) c.value);
            else
                EXPECT_EQ (keyboardMap.referenceFrequency, 440.0f);

            EXPECT_EQ (keyboardMap.middleNote, c.field == middleNote ? (int) c.value : 60);
            EXPECT_EQ (keyboardMap.referenceNote, c.field == referenceNote ? (int) c.value : 69);
            const int firstEntry = c.field == mappingEntry ? (int) c.value : 0;
            EXPECT_EQ (std::vector<int> (keyboardMap.mapping, keyboardMap.mapping + 3), (std::vector<int> { firstEntry, 1, 2 }));
        }
    }
}

TEST_F (ScalaImport, HugeButWellFormedNumbersSaturate)
{
    // A reference note far below any key puts every mapped key at the top; nothing wraps.
    ASSERT_EQ (readMapText ("12\n0\n127\n60\n-99999999999999999999\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n"), 0);
    EXPECT_EQ (keyboardMap.referenceNote, -std::numeric_limits<int>::max());
    EXPECT_GT (keyboardMap.referenceOffset, 2.0e9f);

    currentTuningSlot = 6;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    for (auto note : scaleNotes (0))
        ASSERT_EQ (note.getScaleCents(), 12749);

    resetKeyboardMap();
    ASSERT_EQ (importScalaText ("big\n1\n99999999999999999999999/1\n"), 0);
    EXPECT_EQ (scaleNotes (0)[1].getScaleCents(), 12749);
}

TEST_F (ScalaImport, FirstAndLastNoteLimitAScale)
{
    // Keys outside the range are not retuned: they keep what the slot held, not the lowest note.
    juce::Random random (9);
    actiontest::fillModel (random);
    const auto before = scaleNotes (1);

    ASSERT_EQ (readMapText (mapText (12, 21, 108, 60, 12)), 0);
    currentTuningSlot = 7;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);

    const auto scale = scaleNotes (1);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (scale[(size_t) k], (k < 21 || k > 108) ? before[(size_t) k] : makeNote (k, 0)) << k;

    // Undo gives back the whole slot, redo the import with the kept keys.
    ASSERT_TRUE (actiontest::undoManager().undo());
    EXPECT_EQ (scaleNotes (1), before);
    ASSERT_TRUE (actiontest::undoManager().redo());
    EXPECT_EQ (scaleNotes (1), scale);

    // Notes above 127 are kept as read: a last note of 255 limits nothing, a first note of 200
    // leaves every key unmapped.
    ASSERT_EQ (readMapText (mapText (12, 0, 255, 60, 12)), 0);
    EXPECT_EQ (keyboardMap.lastNote, 255);
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (scaleNotes (1)[(size_t) k], makeNote (k, 0)) << k;

    ASSERT_EQ (readMapText (mapText (12, 200, 255, 60, 12)), 0);
    EXPECT_EQ (keyboardMap.firstNote, 200);
    actiontest::library().tuneScales[1] = x40893_data::TuneScaleData();
    actiontest::library().tuneScales[1].setNote (5, makeNote (7, 100));
    const auto kept = scaleNotes (1);
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    EXPECT_EQ (scaleNotes (1), kept);
}

TEST_F (ScalaImport, AMapThatDoesNotFitIsDroppedAndAnEmptyMapAppliesNowhere)
{
    ASSERT_EQ (readMapText (mapText (7, 0, 127, 60, 7), "seven.kbm"), 0);
    currentTuningSlot = 6;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);

    EXPECT_TRUE (currentKeyboardMapFileName.isEmpty());
    EXPECT_EQ (keyboardMap.mapSize, 0);
    EXPECT_EQ (keyboardMap.lastNote, 127);
    EXPECT_EQ (keyboardMap.middleNote, 60);
    EXPECT_EQ (keyboardMap.referenceNote, 69);
    EXPECT_EQ (keyboardMap.formalOctaveDegree, 12);
    EXPECT_EQ (keyboardMap.mapping[127], 127);
    const auto scale = scaleNotes (0);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (scale[(size_t) k], makeNote (k, 0)) << k;

    // A map of size 0 is the linear map: in force for any scale with degrees, its reference note
    // on its frequency. It stays loaded whatever the degree count.
    ASSERT_EQ (readMapText ("0\n0\n127\n60\n69\n452.0\n12\n", "linear.kbm"), 0);
    EXPECT_EQ (currentKeyboardMapFileName, "linear.kbm");
    EXPECT_TRUE (keyboardMap.isInForceFor (12));
    EXPECT_TRUE (keyboardMap.isInForceFor (5));
    EXPECT_FALSE (keyboardMap.isInForceFor (0));
    ASSERT_EQ (importScalaText (sharpTwelveText()), 0);
    const auto a452 = 69.0 + 12.0 * std::log2 (452.0 / 440.0);
    EXPECT_NEAR (scaleNotes (0)[69].getScalePitch(), a452, 1.0 / 8192);
    EXPECT_NEAR (scaleNotes (0)[61].getScalePitch(), a452 - 8.0, 1.0 / 8192);
    EXPECT_EQ (currentKeyboardMapFileName, "linear.kbm");

    // The empty map of a reset is in force nowhere.
    resetKeyboardMap();
    EXPECT_FALSE (keyboardMap.isInForceFor (12));
}

//==============================================================================
// Maps as other Scala tools write them, against the format's own definition: key k takes map
// position (k - middle) mod size in period floor((k - middle) / size), its pitch is the period
// times the formal octave plus the mapped degree, and the whole keyboard is shifted so that
// the reference note sounds at the reference frequency.
namespace
{
struct StandardMapCase
{
    const char* name;
    std::vector<double> degreeCents;  // degrees 1..n; the last is the period
    int size;                         // 0: the linear map
    int middle, first, last, reference;
    double frequency;
    std::vector<int> mapping;         // empty: the identity of the size
};

std::vector<double> justTwelve()  { return { 111.731, 203.910, 315.641, 386.314, 498.045, 590.224, 701.955, 813.686, 884.359, 1017.596, 1088.269, 1200.0 }; }
std::vector<double> justSeven()   { return { 203.910, 386.314, 498.045, 701.955, 884.359, 1088.269, 1200.0 }; }
std::vector<double> thirtyOne()
{
    std::vector<double> cents;
    for (int i = 1; i <= 31; ++i)
        cents.push_back (i * 1200.0 / 31.0);
    return cents;
}

std::string scalaTextOf (const std::vector<double>& degreeCents)
{
    std::string text = "! case.scl\n!\ncase\n " + std::to_string (degreeCents.size()) + "\n!\n";
    for (auto c : degreeCents)
        text += formatted (" %0.6f\n", c);
    return text;
}

std::string mapTextOf (const StandardMapCase& c)
{
    std::string text = "! written elsewhere\n" + std::to_string (c.size) + "\n" + std::to_string (c.first) + "\n"
                       + std::to_string (c.last) + "\n" + std::to_string (c.middle) + "\n" + std::to_string (c.reference) + "\n"
                       + formatted ("%0.6f\n", c.frequency) + std::to_string ((int) c.degreeCents.size()) + "\n! Mapping.\n";
    for (int position = 0; position < c.size; ++position)
        text += std::to_string (c.mapping.empty() ? position : c.mapping[(size_t) position]) + "\n";
    return text;
}

// The pitch of a key as a note number (69 = 440 Hz), from the definition above.
double standardPitch (const StandardMapCase& c, int key)
{
    const int n = (int) c.degreeCents.size();
    const int size = c.size == 0 ? n : c.size;
    auto cents = [&] (int k)
    {
        const int distance = k - c.middle;
        const int period = (int) std::floor ((double) distance / size);
        const int position = distance - period * size;
        const int degree = c.size == 0 || c.mapping.empty() ? position : c.mapping[(size_t) position];
        return period * c.degreeCents.back() + (degree == 0 ? 0.0 : c.degreeCents[(size_t) degree - 1]);
    };
    const double frequency = c.frequency * std::pow (2.0, (cents (key) - cents (c.reference)) / 1200.0);
    return 69.0 + 12.0 * std::log2 (frequency / 440.0);
}

void PrintTo (const StandardMapCase& c, std::ostream* out) { *out << c.name; }

class StandardKeyboardMaps : public ScalaTest, public testing::WithParamInterface<StandardMapCase>
{
};
} // namespace

TEST_P (StandardKeyboardMaps, GiveTheFormatsPitchOnEveryKey)
{
    const auto& c = GetParam();
    ASSERT_EQ (readMapText (mapTextOf (c)), 0);

    // An entry holds its pitch to 1/16384 semitone, cut downwards.
    const double step = 1.0 / TuningNote::fractionSteps;

    // Keys outside the first and last note are not retuned: they keep what the slot held.
    juce::Random random (31);
    for (int k = 0; k < 128; ++k)
        actiontest::library().tuneScales[2].setNote (k, makeNote (random.nextInt (128), random.nextInt (16384)));
    const auto before = scaleNotes (2);

    currentTuningSlot = 8;
    ASSERT_EQ (importScalaText (scalaTextOf (c.degreeCents)), 0);
    const auto scale = scaleNotes (2);
    int checked = 0;
    for (int k = 0; k < 128; ++k)
    {
        const double expected = standardPitch (c, k);
        if (k < c.first || k > c.last)
            ASSERT_EQ (scale[(size_t) k], before[(size_t) k]) << "key " << k;
        else if (expected >= 0.0 && expected < 127.49)
        {
            ASSERT_NEAR (scale[(size_t) k].getScalePitch(), expected, 1.5 * step) << "key " << k;
            ++checked;
        }
    }
    EXPECT_GT (checked, 40);

    // The reference note sounds at the reference frequency.
    if (c.reference >= c.first && c.reference <= c.last)
        EXPECT_NEAR (scale[(size_t) c.reference].getScalePitch(), 69.0 + 12.0 * std::log2 (c.frequency / 440.0), 1.5 * step);

    // A user octave is the octave from middle C: entry j is key 60 + j above key 60, whatever
    // the first and last note and whatever the scale's period.
    currentTuningSlot = 3;
    ASSERT_EQ (importScalaText (scalaTextOf (c.degreeCents)), 0);
    const auto octave = octaveNotes (3);
    for (int j = 0; j < 12; ++j)
    {
        const double expected = standardPitch (c, 60 + j) - 60.0;
        ASSERT_TRUE (expected >= -12.5 && expected < 23.49) << "case within an octave's range, key " << j;
        ASSERT_NEAR (octave[(size_t) j].getOctavePitch(), expected, 1.5 * step) << "key " << j;
    }
}

INSTANTIATE_TEST_SUITE_P (
    OtherTools, StandardKeyboardMaps,
    testing::Values (
        StandardMapCase { "twelve_middle60", justTwelve(), 12, 60, 0, 127, 69, 440.0, {} },
        StandardMapCase { "twelve_middle59", justTwelve(), 12, 59, 0, 127, 69, 440.0, {} },
        StandardMapCase { "twelve_middle61_low_reference", justTwelve(), 12, 61, 0, 127, 57, 220.0, {} },
        StandardMapCase { "twelve_reordered", justTwelve(), 12, 62, 0, 127, 62, 293.665,
                          { 0, 2, 1, 4, 3, 5, 7, 6, 9, 8, 11, 10 } },
        StandardMapCase { "seven_on_twelve_keys", justSeven(), 12, 60, 0, 127, 69, 440.0,
                          { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 } },
        StandardMapCase { "seven_middle61", justSeven(), 7, 61, 0, 127, 67, 392.0, {} },
        StandardMapCase { "thirty_one_middle60", thirtyOne(), 31, 60, 0, 127, 69, 440.0, {} },
        StandardMapCase { "thirty_one_middle59_limited", thirtyOne(), 31, 59, 20, 110, 60, 261.6256, {} },
        StandardMapCase { "linear_middle61", justTwelve(), 0, 61, 0, 127, 69, 452.0, {} },
        StandardMapCase { "linear_seven", justSeven(), 0, 60, 10, 120, 60, 261.6256, {} },
        StandardMapCase { "thirty_one_linear", thirtyOne(), 0, 60, 0, 127, 69, 440.0, {} },
        StandardMapCase { "whole_tones_linear", { 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0 }, 0, 60, 0, 127, 69, 440.0, {} },
        StandardMapCase { "fifth_period_piano_keys", { 100.0, 200.0, 300.0, 400.0, 500.0, 600.0, 700.0 }, 12, 60, 36, 96, 67, 392.0,
                          { 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4 } }),
    [] (const testing::TestParamInfo<StandardMapCase>& info) { return std::string (info.param.name); });

TEST_F (ScalaImport, AMapThatPutsTheOctaveOutOfItsRangeIsRefused)
{
    // Twelve degrees 240 cents apart: entry j of the octave lies at shift + 2.4 j semitones,
    // the map placing key 60 at shift through A (key 69, 21.6 semitones above it).
    std::string scale = "wide\n12\n";
    for (int i = 1; i <= 12; ++i)
        scale += std::to_string (i * 240) + ".0\n";

    const struct
    {
        double shift;
        int code;
        int clampedFrom;   // the first entry held at 23.49
    } cases[] = {
        { 0.0, ReadErrorCode::NoError, 10 },                 // 24.0 and 26.4 held
        { 2.4, ReadErrorCode::NoError, 9 },                  // a quarter of the octave held
        { 4.8, ReadErrorCode::MapPutsOctaveOutOfRange, 0 },    // more is refused
        { -30.0, ReadErrorCode::MapPutsOctaveOutOfRange, 0 },  // all of it far below
        { 40.0, ReadErrorCode::MapPutsOctaveOutOfRange, 0 },
    };

    juce::Random random (12);
    actiontest::fillModel (random);
    currentTuningSlot = 4;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shift);
        ASSERT_EQ (readMapText (mapText (0, 0, 127, 60, 12, formatted ("%0.6f", 440.0 * std::pow (2.0, (c.shift + 12.6) / 12.0))), "wide.kbm"), 0);
        const auto model = actiontest::snapshotModel();
        const auto mapBefore = keyboardMap;
        const bool couldUndo = actiontest::undoManager().canUndo();

        ASSERT_EQ (importScalaText (scale), c.code);
        EXPECT_TRUE (sameMap (mapBefore, keyboardMap));
        if (c.code != ReadErrorCode::NoError)
        {
            EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
            EXPECT_EQ (actiontest::undoManager().canUndo(), couldUndo);
            continue;
        }

        const auto octave = octaveNotes (4);
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR (octave[(size_t) j].getOctavePitch(), j < c.clampedFrom ? c.shift + 2.4 * j : 23.49, 1.0e-3) << j;
    }
}

TEST_F (ScalaImport, KeysBelowTheMiddleNoteTakeThePeriodsBelow)
{
    // Equal temperament sits on its keys whatever the middle note: with middle note 100 and the
    // reference A on 440 Hz, key k is note k, down to key 0 (period -9 of the map).
    ASSERT_EQ (readMapText (mapText (12, 0, 127, 100, 12)), 0);
    currentTuningSlot = 6;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    const auto scale = scaleNotes (0);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (scale[(size_t) k].getScaleCents(), k * 100) << k;

    currentTuningSlot = 0;
    ASSERT_EQ (importScalaText (equalTemperedScalaText()), 0);
    const auto octave = octaveNotes (0);
    for (int j = 0; j < 12; ++j)
        ASSERT_EQ (octave[(size_t) j].getOctaveCents(), j * 100) << j;
}

TEST_F (ScalaImport, OnlyThisProgramsOwnExportsKeepDegreeZeroOnKeyZero)
{
    // Twelve degrees, each 7 cents sharp, with entry 0 at 30 cents: the export's own map puts
    // key k on degree k and entry 0 on the offset.
    const std::string scale = sharpTwelveText();
    currentTuningSlot = 0;
    ASSERT_EQ (readMapText (olderExportMapText (12, 30.0f)), 0);
    EXPECT_TRUE (keyboardMap.writtenByThisProgram);
    ASSERT_EQ (importScalaText (scale), 0);
    EXPECT_EQ (octaveNotes (0)[0].getOctaveCents(), 30);
    EXPECT_EQ (octaveNotes (0)[9].getOctaveCents(), 937);

    // The same fields without the export's comment line are another tool's map: A (key 69, and
    // so key 9) sounds at the reference, 440 Hz x 2^(30 / 1200).
    std::string foreign = olderExportMapText (12, 30.0f);
    foreign.replace (0, foreign.find ("\r\n") + 2, "! another tool\r\n");
    ASSERT_EQ (readMapText (foreign), 0);
    EXPECT_FALSE (keyboardMap.writtenByThisProgram);
    ASSERT_EQ (importScalaText (scale), 0);
    EXPECT_EQ (octaveNotes (0)[9].getOctaveCents(), 930);
    EXPECT_EQ (octaveNotes (0)[0].getOctaveCents(), 23);

    // An export's comment line on a map of another shape does not make it an export.
    std::string reordered = mapText (12, 0, 127, 60, 12);
    reordered = "! Export parvoline qz Rezudadid File\n" + reordered.substr (0, reordered.find ("\n0\n1\n")) + "\n1\n0\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
    ASSERT_EQ (readMapText (reordered), 0);
    EXPECT_FALSE (keyboardMap.writtenByThisProgram);
}

TEST_F (ScalaImport, AReferenceNoteOnADegreeTheScaleLacksIsRefused)
{
    // Positions beyond the scale are refused for every key; the reference key is no exception,
    // even when it lies outside the keys that are retuned.
    ASSERT_EQ (readMapText ("3\n60\n62\n60\n50\n440.0\n3\n0\n1\n5\n", "far.kbm"), 0);
    currentTuningSlot = 6;
    const auto model = actiontest::snapshotModel();
    EXPECT_EQ (importScalaText ("three\n3\n400.0\n700.0\n1200.0\n"), ReadErrorCode::FailedToImportScalaData);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
}
