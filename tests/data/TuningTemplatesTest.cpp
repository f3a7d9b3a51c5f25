/*
 * Checks that pasting a tuning template fills the edit buffer with the expected 128 entries,
 * copies them into tuneScales[3] with a matching hash as one undoable step, and that the template
 * table holds the right bytes. The expected contents of templates 0 to 13 are rebuilt here from
 * rules: the identity, a twelve-key pattern repeated up the keyboard, a mode laid over a key
 * range, or a reversed keyboard. Templates 14 to 22 have no rule, so they are checked for
 * properties instead: 7-bit bytes, rising pitch, key 60 at pitch 60, and no two alike.
 */
#include "ActionTestSupport.h"

#include "data/tuning/TuningTemplates.h"

using namespace actiontest;

namespace
{
// One tuning entry: the target note, and a fraction of a semitone counted in steps of 1/16384, the
// unit the tests divide by to get a pitch.
struct Entry
{
    int note;
    int fraction;
};

// Each entry takes 3 bytes: the note, then the fraction as two 7-bit bytes, high byte first. For
// the bytes 0, 89, 77 the fraction is 89 * 128 + 77 = 11469.
Entry entryOf (const juce::uint8* scale, int n)
{
    return { scale[n * 3], scale[n * 3 + 1] * 128 + scale[n * 3 + 2] };
}

// The (note shift, fraction) of each key for templates 1 to 7, as the instrument's tables give them.
const Entry keyPatterns[7][12] = {
    { { 0, 0 }, { -1, 11469 }, { 0, 655 }, { 0, 2458 }, { -1, 14090 }, { -1, 16056 }, { -1, 11141 }, { 0, 328 }, { -1, 11796 }, { -1, 13763 }, { 0, 2785 }, { -1, 14418 } },
    { { 0, 0 }, { 0, 5407 }, { 0, 655 }, { 0, 2621 }, { -1, 14090 }, { -1, 16056 }, { 0, 5079 }, { 0, 328 }, { 0, 2294 }, { -1, 13763 }, { 0, 2949 }, { -1, 14418 } },
    { { 0, 0 }, { 0, 2242 }, { 0, 641 }, { -1, 15423 }, { 0, 1281 }, { -1, 16064 }, { 0, 1922 }, { 0, 320 }, { 0, 2562 }, { 0, 961 }, { -1, 15743 }, { 0, 1602 } },
    { { 0, 0 }, { -1, 14782 }, { -1, 15103 }, { -1, 15423 }, { -1, 14782 }, { -1, 16064 }, { -1, 14462 }, { -1, 15743 }, { -1, 15103 }, { -1, 14462 }, { -1, 15743 }, { -1, 15103 } },
    { { 0, 0 }, { -1, 14782 }, { -1, 15263 }, { -1, 15423 }, { -1, 14142 }, { -1, 16064 }, { -1, 14782 }, { -1, 15823 }, { -1, 15103 }, { -1, 14702 }, { -1, 15743 }, { -1, 14462 } },
    { { 0, 0 }, { 0, 0 }, { 0, 10322 }, { 0, 0 }, { 0, 0 }, { -1, 13763 }, { 0, 0 }, { 0, 6390 }, { 0, 0 }, { 0, 12288 }, { 0, 0 }, { 0, 0 } },
    { { 0, 0 }, { 0, 0 }, { -1, 10977 }, { 0, 0 }, { 0, 1966 }, { 0, 6062 }, { 0, 0 }, { -1, 13599 }, { 0, 0 }, { 0, 5734 }, { 0, 0 }, { 0, 0 } },
};

// The notes a template must hold, for the templates whose contents are fixed (0 to 13).
std::vector<Entry> expectedTemplate (int t)
{
    std::vector<Entry> entries;
    for (int n = 0; n < 128; ++n)
        entries.push_back ({ n, 0 });

    // Templates 1 to 7 repeat one row of keyPatterns every 12 keys. Key 127 takes column 127 % 12
    // = 7, so template 1 gives note 127 + 0 with fraction 328, as the spot test expects.
    if (t >= 1 && t <= 7)
        for (int n = 0; n < 128; ++n)
            entries[(size_t) n] = { n + keyPatterns[t - 1][n % 12].note, keyPatterns[t - 1][n % 12].fraction };

    // Successive notes of a mode from 0 up, laid over entries first..last.
    auto layMode = [&entries] (int first, int last, std::vector<int> steps)
    {
        // The mode restarts every steps.size() entries, one octave (12 notes) higher each time,
        // and entries outside first..last keep their identity note. For template 8, entry 99 is k
        // = 74 entries after 25: octave 74 / 7 = 10 and step 74 % 7 = 4 give 120 + 7 = 127.
        int octave = 0;
        size_t step = 0;
        for (int e = first; e <= last; ++e)
        {
            entries[(size_t) e] = { 12 * octave + steps[step], 0 };
            if (++step == steps.size())
            {
                step = 0;
                ++octave;
            }
        }
    };
    switch (t)
    {
        case 8:  layMode (25, 99, { 0, 2, 4, 5, 7, 9, 11 }); break;
        case 9:  layMode (25, 99, { 0, 2, 3, 5, 7, 9, 10 }); break;
        case 10: layMode (25, 99, { 0, 2, 3, 5, 7, 8, 10 }); break;
        case 11: layMode (35, 88, { 0, 2, 4, 7, 9 }); break;
        case 12: layMode (35, 88, { 0, 3, 5, 7, 10 }); break;
        // Template 13 reverses keys 0 to 120, so entry 0 plays 120 and entry 120 plays 0; entries
        // 121 to 127 keep their own note.
        case 13: for (int n = 0; n <= 120; ++n) entries[(size_t) n] = { 120 - n, 0 }; break;
        default: break;
    }
    return entries;
}

class TuningTemplates : public ModelTest, public ::testing::WithParamInterface<unsigned int>
{
};
} // namespace

// Pasting a template puts its notes into the buffer and commits them, as one "PasteTuneScale" step.
TEST_P (TuningTemplates, PasteGivesTheTemplateNotes)
{
    const unsigned int number = GetParam();
    // Only the low byte picks the template, and anything above 22 is expected to paste template 0.
    // So 0x10007 pastes 7, while 23, 255 and 256 paste 0.
    const int t = (number & 0xff) > 22 ? 0 : (int) (number & 0xff);
    // The paste goes to whichever slot this selects, and the test then reads it from
    // tuneScales[3].
    currentTuningSlot = 9; // user scale 4

    // Copied before the paste so that the undo at the end can be compared with the slot as it was.
    const auto slotBefore = library().tuneScales[3];
    x40893_data::CurrentTuneScaleData::pasteTuneScaleTemplate (number);

    const auto expected = expectedTemplate (t);
    for (int n = 0; n < 128; ++n)
    {
        const auto entry = entryOf (x40893_data::tuneScaleEditBuffer, n);
        ASSERT_EQ (expected[(size_t) n].note, entry.note) << "template " << t << " entry " << n;
        ASSERT_EQ (expected[(size_t) n].fraction, entry.fraction) << "template " << t << " entry " << n;
    }

    const auto& slot = library().tuneScales[3];
    // The slot must hold exactly the buffer's bytes and a hash that is their MD5, so a stale hash
    // fails here.
    EXPECT_EQ (0, std::memcmp (slot.binary, x40893_data::tuneScaleEditBuffer, sizeof (slot.binary)));
    EXPECT_EQ (md5Of (slot.binary, sizeof (slot.binary)), slot.hash);
    EXPECT_EQ (juce::String ("PasteTuneScale"), undoManager().getUndoDescription());
    EXPECT_TRUE (editStatus().isEdited());

    // Undoing the single PasteTuneScale step must restore the whole slot, hash included.
    undoManager().undo();
    EXPECT_TRUE (slotBefore == library().tuneScales[3]);
}

INSTANTIATE_TEST_SUITE_P (Numbers, TuningTemplates,
                          ::testing::Values (0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 23u, 255u, 256u, 0x10007u));

TEST (TuningTemplatesTable, SpotValuesOfTheFixedTemplates)
{
    // Reads the table directly, without pasting, so a fault in the table is told apart from a
    // fault in the paste.
    auto entry = [] (int t, int n) { return entryOf (x40893_data::tuneScaleTemplates[t], n); };
    EXPECT_EQ (0, entry (1, 1).note);
    EXPECT_EQ (11469, entry (1, 1).fraction);
    EXPECT_EQ (127, entry (1, 127).note);
    EXPECT_EQ (328, entry (1, 127).fraction);
    EXPECT_EQ (127, entry (8, 99).note);
    EXPECT_EQ (127, entry (11, 88).note);
    EXPECT_EQ (127, entry (12, 88).note);
    EXPECT_EQ (120, entry (13, 0).note);
    // Entry 121 lies beyond the reversed range of template 13, so it keeps its own note.
    EXPECT_EQ (121, entry (13, 121).note);
}

// Templates 14 to 22 are tunings of our own: real tunings (rising pitch, not equal temperament,
// all different), in the instrument's 7-bit form.
TEST (TuningTemplatesTable, OwnTemplatesAreDistinctRisingTunings)
{
    for (int t = 14; t < x40893_data::numTuneScaleTemplates; ++t)
    {
        const auto* scale = x40893_data::tuneScaleTemplates[t];
        bool equalTempered = true;
        double previous = -1.0;
        for (int n = 0; n < 128; ++n)
        {
            // Every byte must be below 0x80, since the instrument's form carries 7 bits per byte.
            for (int b = 0; b < 3; ++b)
                ASSERT_LT (scale[n * 3 + b], 0x80) << "template " << t;

            const auto e = entryOf (scale, n);
            // Pitch in semitones. It must rise strictly from key to key, and previous starts at -1
            // so that entry 0 always passes.
            const double pitch = e.note + e.fraction / 16384.0;
            EXPECT_GT (pitch, previous) << "template " << t << " entry " << n;
            previous = pitch;
            // This stays true only if every entry is its own key with no fraction, which is plain
            // equal temperament.
            equalTempered = equalTempered && e.note == n && e.fraction == 0;
        }
        EXPECT_FALSE (equalTempered) << "template " << t;

        const auto middleC = entryOf (scale, 60);
        // Each of these tunings is anchored so that key 60 sounds exactly at pitch 60.
        EXPECT_NEAR (60.0, middleC.note + middleC.fraction / 16384.0, 1.0e-9) << "template " << t;

        // Each table is compared only with earlier own templates, so every pair is checked once.
        for (int other = 14; other < t; ++other)
            EXPECT_NE (0, std::memcmp (scale, x40893_data::tuneScaleTemplates[other], x40893_data::tuneScaleTemplateNumBytes))
                << t << " and " << other;
    }
}

TEST (TuningTemplatesTable, QuarterCommaMeantoneFirstTemplate)
{
    // JNX001's major third C-E is pure (5/4, 386.31 cents) to within a cent.
    const auto c = entryOf (x40893_data::tuneScaleTemplates[14], 60);
    const auto e = entryOf (x40893_data::tuneScaleTemplates[14], 64);
    // The distance in semitones times 100 gives cents. A pure third of 386.31 cents puts E 3.8631
    // semitones above C.
    const double third = ((e.note + e.fraction / 16384.0) - (c.note + c.fraction / 16384.0)) * 100.0;
    EXPECT_NEAR (386.31, third, 1.0);
}
