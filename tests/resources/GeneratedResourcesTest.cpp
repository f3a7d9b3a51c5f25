/*
 * Checks the resources that are generated and embedded through BinaryData. Each picture must
 * decode at its expected size, and the tuning-page and octave-strip pictures must line up with the
 * page's fixed slider layout. The factory preset archive must read cleanly, hold varied programs
 * within range and install. The generator must give identical output on two runs, and that output
 * must match the committed files. resource and image load embedded data by name, while
 * toBackground and toGuide map page points into picture pixels the way the page draws them, so
 * pixels can be tested under each slider.
 */
#include "BinaryData.h"

#include "data/parameters/ParameterDescriptor.h"
#include "data/parameters/ParameterText.h"
#include "data/PresetData.h"
#include "files/presets/PresetFileManager.h"
#include "files/presets/PresetFileReader.h"
#include "files/ReadErrorCode.h"
#include "support/ScopedConfigHome.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>

namespace
{
juce::MemoryBlock resource (const juce::String& name)
{
    int size = 0;
    // getNamedResource returns null for an unknown name.
    const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    // An unknown name gives an empty block rather than a null pointer, and decoding that block
    // fails the isValid checks.
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

juce::Image image (const juce::String& name)
{
    const auto bytes = resource (name);
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

// For example, 7 becomes "07", matching resource names such as TuningKeyGuide07_png.
juce::String twoDigits (int n) { return juce::String (n).paddedLeft ('0', 2); }

// Pitch classes count from C at 0, so the black keys are C#, D#, F#, G# and A#.
bool isBlackKey (int pitchClass) { return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10; }

// A key of the pictures: opaque, and light (white key) or dark (black key).
bool looksLike (juce::Colour c, bool blackKey)
{
    // A key pixel must be fully opaque and clearly dark or clearly light; mid-grey edge pixels
    // match neither.
    return c.getAlpha() == 255 && (blackKey ? c.getBrightness() < 0.3f : c.getBrightness() > 0.7f);
}

// Matches mostly opaque, strong red pixels with little green or blue, which is what the guides
// paint.
bool isMarked (juce::Colour c) { return c.getAlpha() > 128 && c.getRed() > 150 && c.getGreen() < 80 && c.getBlue() < 80; }

// The tuning page's fixed layout: where it draws the pictures and where the sliders of each pitch
// class sit (note slider 38 x 18, cent slider 32 x 18).
const juce::Point<int> noteSliders[12] = { { 127, 320 }, { 152, 240 }, { 191, 320 }, { 230, 240 }, { 255, 320 }, { 319, 320 },
                                           { 344, 240 }, { 383, 320 }, { 415, 240 }, { 447, 320 }, { 486, 240 }, { 511, 320 } };
// Both arrays are indexed by pitch class. Black keys have note sliders at y 240 and cent sliders
// at y 208; white keys have them at 320 and 288. Each cent slider sits 3 pixels right of its note
// slider.
const juce::Point<int> centSliders[12] = { { 130, 288 }, { 155, 208 }, { 194, 288 }, { 233, 208 }, { 258, 288 }, { 322, 288 },
                                           { 347, 208 }, { 386, 288 }, { 418, 208 }, { 450, 288 }, { 489, 208 }, { 514, 288 } };
// The page rectangle that the background picture is fitted into.
const juce::Rectangle<float> backgroundArea (113, 0, 545, 349);
// The top-left corner of the key guides. They are drawn at 450 x 186, half their 900 x 372 pixels,
// which is why toGuide doubles distances.
const juce::Point<float> guideOrigin (113, 163);

// Page point -> pixel of the background picture (drawn scaled to fit, centred) or of a key guide (half size).
juce::Point<int> toBackground (juce::Point<float> page, const juce::Image& background)
{
    // Example: the 1090 x 696 background fitted into 545 x 349 scales by 0.5 (545/1090 is below
    // 349/696) to 545 x 348, centred at (113, 0.5). Page point (131, 324) then maps to pixel (36,
    // 647).
    const auto drawn = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                           .appliedTo (background.getBounds().toFloat(), backgroundArea);
    const float scale = drawn.getWidth() / (float) background.getWidth();
    return ((page - drawn.getPosition()) / scale).roundToInt();
}

// Example: page point (131, 324) maps to guide pixel ((131 - 113) * 2, (324 - 163) * 2) = (36,
// 322).
juce::Point<int> toGuide (juce::Point<float> page) { return ((page - guideOrigin) * 2.0f).roundToInt(); }

// For people to look at: the page's pictures where the page draws them, C# and A held, the
// sliders outlined; written to build/snapshots/.
bool writeTuningPageSnapshot (const juce::Image& background)
{
    // The page is 790 x 450 and starts cleared before black is filled in.
    juce::Image page (juce::Image::ARGB, 790, 450, true, juce::SoftwareImageType());
    {
        juce::Graphics g (page);
        g.fillAll (juce::Colours::black);
        g.drawImage (background, backgroundArea, juce::RectanglePlacement::centred);
        // Pitch classes 1 and 9 are the C# and A guides.
        for (int pc : { 1, 9 })
            g.drawImage (image ("TuningKeyGuide" + twoDigits (pc) + "_png"), { guideOrigin.x, guideOrigin.y, 450, 186 });
        g.setColour (juce::Colours::limegreen);
        for (int pc = 0; pc < 12; ++pc)
        {
            g.drawRect (noteSliders[pc].x, noteSliders[pc].y, 38, 18);
            g.drawRect (centSliders[pc].x, centSliders[pc].y, 32, 18);
        }
        // Eleven octave keys, each 42 pixels wide, run from x 113. The last uses the top-octave
        // picture, and only octave 5 is fully opaque.
        for (int octave = 0; octave < 11; ++octave)
        {
            const auto key = image (octave == 10 ? "OctaveKeyTop_png" : "OctaveKey_png");
            g.setOpacity (octave == 5 ? 1.0f : 0.376f);
            g.drawImage (key, { 113.0f + 42.0f * (float) octave, 364, 42, 16 });
        }
        g.setOpacity (1.0f);
        // The pitch-class-1 mark goes on octave 5 and the top mark on the top octave, at their 42
        // x 16 key size.
        g.drawImage (image ("OctaveKeyMark01_png"), { 113.0f + 42.0f * 5, 364, 42, 16 });
        g.drawImage (image ("OctaveKeyMarkTop_png"), { 113.0f + 42.0f * 10, 364, 42, 16 });
    }

    // Returns whether the snapshot was written.
    return qztest::writeSnapshot (page, "tuning-page-pictures");
}

int distinctCount (const std::vector<int>& values) { return (int) std::set<int> (values.begin(), values.end()).size(); }
} // namespace

TEST (GeneratedResources, EveryPictureDecodesAtItsSize)
{
    // Each size is a rectangle at the origin so it compares directly with getBounds.
    std::map<juce::String, juce::Rectangle<int>> expected {
        { "WindowIcon_png", { 512, 512 } },
        { "HeaderButtonNormal_png", { 160, 48 } },
        { "HeaderButtonPressed_png", { 160, 48 } },
        { "HeaderDisplayBezel_png", { 524, 104 } },
        { "HeaderCaptionUserUnit_png", { 140, 20 } },
        { "HeaderCaptionProgram_png", { 120, 20 } },
        { "HeaderLogo_png", { 320, 100 } },
        { "AboutPicture_png", { 2400, 1600 } },
        { "FavoriteSlotNormal_png", { 168, 80 } },
        { "FavoriteSlotDrop_png", { 168, 80 } },
        { "TuningKeyboard_png", { 1090, 696 } },
        { "OctaveKey_png", { 42, 16 } },
        { "OctaveKeyTop_png", { 42, 16 } },
        { "OctaveKeyMarkTop_png", { 60, 32 } },
    };
    // Twelve marks and twelve guides join the 14 pictures above, 38 in all, which matches the
    // generator count checked below.
    for (int pc = 0; pc < 12; ++pc)
    {
        expected["OctaveKeyMark" + twoDigits (pc) + "_png"] = { 84, 32 };
        expected["TuningKeyGuide" + twoDigits (pc) + "_png"] = { 900, 372 };
    }

    for (const auto& [name, size] : expected)
    {
        const auto picture = image (name);
        ASSERT_TRUE (picture.isValid()) << name;
        EXPECT_EQ (picture.getBounds(), size) << name;
    }

    // The about picture stays small enough to carry around.
    EXPECT_LT (resource ("AboutPicture_png").getSize(), 500u * 1024u);

    // The display bezel leaves the display window open for the black area painted beneath it.
    EXPECT_EQ (image ("HeaderDisplayBezel_png").getPixelAt (262, 52).getAlpha(), 0);
    // The bezel is opaque at its frame (x 10) and transparent at its centre (262, 52).
    EXPECT_EQ (image ("HeaderDisplayBezel_png").getPixelAt (10, 52).getAlpha(), 255);

    // The dark slot and the light drop slot, both framed dark.
    EXPECT_LT (image ("FavoriteSlotNormal_png").getPixelAt (84, 40).getBrightness(), 0.3f);
    EXPECT_GT (image ("FavoriteSlotDrop_png").getPixelAt (84, 40).getBrightness(), 0.6f);
    // The drop slot's rim, at x 1, is dark.
    EXPECT_LT (image ("FavoriteSlotDrop_png").getPixelAt (1, 40).getBrightness(), 0.2f);

    // The pressed button is the lighter bar.
    EXPECT_GT (image ("HeaderButtonPressed_png").getPixelAt (80, 24).getBrightness(),
               image ("HeaderButtonNormal_png").getPixelAt (80, 24).getBrightness() + 0.2f);
}

TEST (GeneratedResources, RedKeysAndSlidersSitOnTheKeysOfTheOctavePicture)
{
    const auto background = image ("TuningKeyboard_png");
    ASSERT_TRUE (background.isValid());

    // Transparent above and right of the keys (lower-left 900 x 370 or so).
    EXPECT_EQ (background.getPixelAt (500, 100).getAlpha(), 0);
    // Both points lie outside the keys in the lower-left of the picture.
    EXPECT_EQ (background.getPixelAt (1000, 600).getAlpha(), 0);

    // The guides are decoded once because every sample below consults all twelve.
    juce::Image guides[12];
    for (int pc = 0; pc < 12; ++pc)
        guides[pc] = image ("TuningKeyGuide" + twoDigits (pc) + "_png");

    for (int pc = 0; pc < 12; ++pc)
    {
        const bool black = isBlackKey (pc);
        for (const auto& slider : { juce::Rectangle<int> (noteSliders[pc].x, noteSliders[pc].y, 38, 18),
                                    juce::Rectangle<int> (centSliders[pc].x, centSliders[pc].y, 32, 18) })
        {
            // Every point of the slider (but its rim) lies on the key of its pitch class, which
            // that pitch class's guide paints red and no other guide touches.
            const auto inner = slider.reduced (4).toFloat();
            // reduced(4) leaves out the slider's rim. A step of 2 page pixels is 4 pixels in both
            // the background and the guides.
            for (float y = inner.getY(); y <= inner.getBottom(); y += 2)
                for (float x = inner.getX(); x <= inner.getRight(); x += 2)
                {
                    const juce::Point<float> page (x, y);
                    const auto b = toBackground (page, background);
                    // The background pixel must be a key of this pitch class's colour.
                    ASSERT_TRUE (looksLike (background.getPixelAt (b.x, b.y), black)) << pc << " at " << x << "," << y;

                    const auto q = toGuide (page);
                    // Exactly one guide, the slider's own, must be red at this point.
                    for (int other = 0; other < 12; ++other)
                        ASSERT_EQ (isMarked (guides[other].getPixelAt (q.x, q.y)), other == pc)
                            << "guide " << other << " under slider " << pc << " at " << x << "," << y;
                }
        }

        // And nothing red lies off that key.
        int marked = 0;
        // Every visible guide pixel must be red and must map back onto a key of the right colour,
        // so red cannot spill onto a neighbour or the gaps.
        for (int y = 0; y < guides[pc].getHeight(); ++y)
            for (int x = 0; x < guides[pc].getWidth(); ++x)
            {
                const auto c = guides[pc].getPixelAt (x, y);
                if (c.getAlpha() == 0)
                    continue;
                ASSERT_TRUE (isMarked (c)) << pc;
                ++marked;
                // This inverts toGuide (half the guide pixel plus the origin gives the page
                // point), then maps the page point into the background.
                const auto b = toBackground (guideOrigin + juce::Point<float> ((float) x, (float) y) / 2.0f, background);
                ASSERT_TRUE (looksLike (background.getPixelAt (b.x, b.y), black)) << pc << " at guide " << x << "," << y;
            }
        // Black keys are smaller, so their guides need fewer red pixels.
        EXPECT_GT (marked, black ? 10000 : 20000) << pc;
    }

    EXPECT_TRUE (writeTuningPageSnapshot (background));
}

TEST (GeneratedResources, OctaveKeyMarksSitOnTheirKeys)
{
    const auto octaveKey = image ("OctaveKey_png");
    const auto topOctaveKey = image ("OctaveKeyTop_png");

    // Seven white keys of 6 pixels; a black key straddles the line after white key 0, 1, 3, 4, 5.
    const int whiteIndex[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };

    // Each mostly opaque mark pixel is mapped into the key picture, with x scaled and y halved
    // because marks are twice as tall. It must land on a key of the right colour. More than 8 such
    // pixels are required, and their mean x must fall within [low, high] in key pixels.
    auto checkMark = [] (const juce::Image& mark, const juce::Image& key, float scaleX, int pc, float low, float high)
    {
        float sumX = 0;
        int count = 0;
        for (int y = 0; y < mark.getHeight(); ++y)
            for (int x = 0; x < mark.getWidth(); ++x)
                if (mark.getPixelAt (x, y).getAlpha() > 128)
                {
                    // The cast truncates, so a scaled x of 41.5 reads key column 41.
                    const int kx = (int) ((float) x * scaleX), ky = y / 2;
                    EXPECT_TRUE (looksLike (key.getPixelAt (kx, ky), isBlackKey (pc))) << pc << " at " << x << "," << y;
                    sumX += (float) x * scaleX;
                    ++count;
                }
        ASSERT_GT (count, 8) << pc;
        EXPECT_GE (sumX / (float) count, low) << pc;
        EXPECT_LE (sumX / (float) count, high) << pc;
    };

    for (int pc = 0; pc < 12; ++pc)
    {
        const auto mark = image ("OctaveKeyMark" + twoDigits (pc) + "_png");
        // line is the right edge of the pitch class's white key. C (0) must centre within 0..6,
        // and C# (1) within 4..8 across the line at 6.
        const float line = 6.0f * (float) (whiteIndex[pc] + 1);
        if (isBlackKey (pc))
            checkMark (mark, octaveKey, 0.5f, pc, line - 2, line + 2);
        else
            checkMark (mark, octaveKey, 0.5f, pc, line - 6, line);
    }

    // The top octave ends after its G (note 127), whose mark is drawn squeezed from 60 into 42 pixels.
    checkMark (image ("OctaveKeyMarkTop_png"), topOctaveKey, 42.0f / 60.0f, 7, 24, 30);
    // The top key is transparent at x 39, in B's column (36..42), where the full key is white, so
    // the top octave ends after G, whose mark centres within 24..30.
    EXPECT_EQ (topOctaveKey.getPixelAt (39, 12).getAlpha(), 0);
    EXPECT_TRUE (looksLike (octaveKey.getPixelAt (39, 12), false));
}

TEST (GeneratedResources, FactoryPresetArchiveHolds500ValidVariedPrograms)
{
    ScopedConfigHome config;
    const auto bytes = resource ("FactoryPresets_pvlnqzpreset");
    ASSERT_GT (bytes.getSize(), 0u);
    const auto file = config.getFolder().getChildFile ("FactoryPresets.pvlnqzpreset");
    // The reader takes a file, so the archive is written into the config folder first.
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    x40893_data::PresetData preset;
    // read returns an int that is compared against the NoError code.
    ASSERT_EQ (x40893_file::PresetFileReader (&preset).read (file), (int) ReadErrorCode::NoError);

    const auto& info = preset.information;
    EXPECT_EQ (info.DataID, "Factory Presets");
    EXPECT_EQ (info.NumOfProg, 500);
    for (const auto* text : { &info.Name, &info.Author, &info.Copyright, &info.Date, &info.Prefix })
        EXPECT_TRUE (text->isNotEmpty());
    EXPECT_GT (info.Version, 0);

    // A default program serves as the reference: each factory program's bytes must differ from it.
    const x40893_data::ProgramData init;
    std::set<juce::String> names;
    std::set<juce::String> bodies;
    std::vector<int> voiceTypes, waves, tunings;
    int equalTemperament = 0;

    for (const auto& program : preset.programs)
    {
        const auto name = program.getProgramName();
        // Names are trimmed at the end so trailing padding cannot make equal names count as
        // distinct. Bodies are compared by hash.
        names.insert (name.trimEnd());
        bodies.insert (program.hash);
        EXPECT_TRUE (name.trim().isNotEmpty());
        for (int i = 0; i < x40893_data::ProgramData::nameLength; ++i)
        {
            const auto c = program.binary[x40893_data::ProgramData::nameOffset + i];
            // Every name byte must lie in 32..125.
            EXPECT_TRUE (c >= 32 && c <= 125) << name;
        }
        EXPECT_NE (std::memcmp (program.binary, init.binary, sizeof (init.binary)), 0) << name;

        // Every field the tables describe inside the program's bytes is within its range.
        for (int group = 0; group < numParameterGroups; ++group)
            for (int i = 0; i < parameterGroupTable[group].count; ++i)
            {
                const auto& d = parameterGroupTable[group].descriptors[i];
                // Descriptors whose bytes would run past their group's block are not read.
                if (d.byteOffset + d.byteLength > programDataBlocks[group].size)
                    continue;
                const int value = readParameterValue (program.binary, group, d);
                EXPECT_GE (value, d.minimum) << name << ": " << d.name;
                EXPECT_LE (value, d.maximum) << name << ": " << d.name;
            }

        // Tuning 0 counts as equal temperament, and no value may exceed 22.
        const int tuning = program.binary[x40893_data::ProgramData::tuningOffset];
        EXPECT_LE (tuning, 22) << name << ": only template tunings, no user slots";
        equalTemperament += tuning == 0 ? 1 : 0;
        tunings.push_back (tuning);
        voiceTypes.push_back (program.binary[21]);
        // Byte 22 times three plus byte 28 gives one value per pair of bytes, as long as byte 28
        // stays below 3.
        waves.push_back (program.binary[22] * 3 + program.binary[28]);
    }

    EXPECT_GE ((int) names.size(), 400);
    EXPECT_GE ((int) bodies.size(), 490);
    EXPECT_GE (equalTemperament, 400);
    EXPECT_GE (distinctCount (tunings), 5);
    // Voice types must take exactly five distinct values, while the other counts have only lower
    // bounds.
    EXPECT_EQ (distinctCount (voiceTypes), 5);
    EXPECT_GE (distinctCount (waves), 6);

    // And it installs as the first start does.
    if (x40893_file::PresetFileManager::hasInstance())
        delete x40893_file::PresetFileManager::getInstance(); // one left by another case knows another folder
    // getInstance builds a fresh manager after the deletion above. Installing must leave exactly
    // one installed file that reads back as the same archive.
    ASSERT_TRUE (x40893_file::PresetFileManager::getInstance()->installPresetFile (file));
    const auto installed = x40893_file::PresetFileManager::getInstance()->getInstalledPresetFiles();
    ASSERT_EQ (installed.size(), 1);
    x40893_data::PresetData reread;
    EXPECT_EQ (x40893_file::PresetFileReader (&reread).read (installed[0]), (int) ReadErrorCode::NoError);
    EXPECT_EQ (reread.information.DataID, "Factory Presets");
    // The instance is deleted so that later cases do not inherit one tied to this test's folder.
    delete x40893_file::PresetFileManager::getInstance();
}

TEST (GeneratedResources, GeneratorIsDeterministicAndTheCommittedFilesAreItsOutput)
{
    // getNonexistentSibling gives a folder name not yet in use, which holds both runs.
    const auto scratch = juce::File::createTempFile ("qz-resources").getNonexistentSibling();
    const juce::File committed (QZ_SOURCE_DIR "/resources");

    juce::Array<juce::File> runs { scratch.getChildFile ("first"), scratch.getChildFile ("second") };
    for (const auto& out : runs)
    {
        juce::ChildProcess generator;
        // The generator is run twice, each time into its own folder. Reading all output waits for
        // the process to end, so the exit code is final.
        ASSERT_TRUE (generator.start (juce::StringArray { QZ_MAKE_RESOURCES, out.getFullPathName() }));
        generator.readAllProcessOutput();
        ASSERT_EQ (generator.getExitCode(), 0u);
    }

    const auto made = runs[0].findChildFiles (juce::File::findFiles, false);
    // 39 files are expected: 38 pictures and the preset archive.
    ASSERT_EQ (made.size(), 39); // 38 pictures and the preset archive
    for (const auto& file : made)
    {
        juce::MemoryBlock first, second, kept;
        ASSERT_TRUE (file.loadFileAsData (first));
        ASSERT_TRUE (runs[1].getChildFile (file.getFileName()).loadFileAsData (second));
        EXPECT_EQ (first, second) << file.getFileName() << " differs between two runs";
        EXPECT_TRUE (committed.getChildFile (file.getFileName()).loadFileAsData (kept)) << file.getFileName() << " is not committed";
        // Each file must match across the two runs and match the committed copy in resources/.
        EXPECT_EQ (first, kept) << file.getFileName() << ": run scripts/make_resources.sh";
    }

    // Nothing generated-looking in resources/ that the generator no longer makes.
    for (const auto& file : committed.findChildFiles (juce::File::findFiles, false, "*.png;*.pvlnqzpreset"))
        EXPECT_TRUE (runs[0].getChildFile (file.getFileName()).existsAsFile()) << file.getFileName();

    // Removes both runs.
    scratch.deleteRecursively();
}
