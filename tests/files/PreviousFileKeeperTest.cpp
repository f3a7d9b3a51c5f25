#include "files/PreviousFileKeeper.h"
#include "files/SafeFileWriter.h"
#include "ZipTestSupport.h"

using ziptest::TempFolder;

namespace
{
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (child.getFileName());
    names.sort (false);
    return names;
}
} // namespace

// The previous file survives every way a replacement can go wrong: kept under its own name while
// the new one is on trial, put back on request, and left where it is, never deleted, when even
// that fails.
TEST (PreviousFileKeeper, ThePreviousFileIsNeverLost)
{
    TempFolder temp;
    const auto file = temp / "pair.scl";
    ASSERT_TRUE (file.replaceWithText ("old scale"));

    // Replaced and taken back.
    {
        PreviousFileKeeper keeper (file);
        ASSERT_TRUE (keeper.canBePutBack());
        EXPECT_EQ (keeper.getKeptFile(), PreviousFileKeeper::keptFileFor (file));
        ASSERT_EQ (SafeFileWriter::write (file, juce::String ("new scale")), 0);
        EXPECT_EQ (keeper.getKeptFile().loadFileAsString(), "old scale");
        EXPECT_TRUE (keeper.putBack());
    }
    EXPECT_EQ (file.loadFileAsString(), "old scale");
    EXPECT_EQ (namesIn (temp.folder), juce::StringArray ("pair.scl"));

    // Replaced and kept: nothing is left beside it.
    {
        PreviousFileKeeper keeper (file);
        ASSERT_EQ (SafeFileWriter::write (file, juce::String ("new scale")), 0);
    }
    EXPECT_EQ (file.loadFileAsString(), "new scale");
    EXPECT_EQ (namesIn (temp.folder), juce::StringArray ("pair.scl"));

    // A folder took the file's place, so it cannot be put back: the kept copy stays.
    ASSERT_TRUE (file.replaceWithText ("old scale"));
    juce::File kept;
    {
        PreviousFileKeeper keeper (file);
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (file.getChildFile ("inside").create().wasOk());
        EXPECT_FALSE (keeper.putBack());
        kept = keeper.getKeptFile();
    }
    EXPECT_EQ (kept, PreviousFileKeeper::keptFileFor (file));
    EXPECT_EQ (kept.loadFileAsString(), "old scale");
    EXPECT_TRUE (file.getChildFile ("inside").existsAsFile());
}

// A copy left by a run that was cut short is never put back nor overwritten: the file there now
// may be newer. The next keeper keeps under another name of the file's own and puts back what
// was there when it started.
TEST (PreviousFileKeeper, ACopyLeftBehindIsNeverPutBackNorOverwritten)
{
    TempFolder temp;
    const auto file = temp / "pair.scl";
    const auto leftOver = PreviousFileKeeper::keptFileFor (file);
    EXPECT_TRUE (leftOver.getFileName().startsWithChar ('.'));
    EXPECT_EQ (leftOver.getParentDirectory(), temp.folder);
    EXPECT_TRUE (PreviousFileKeeper::findLeftOvers (file).isEmpty());

    ASSERT_TRUE (file.replaceWithText ("newer scale"));
    ASSERT_TRUE (leftOver.replaceWithText ("old scale"));
    EXPECT_EQ (PreviousFileKeeper::findLeftOvers (file), juce::Array<juce::File> { leftOver });
    {
        PreviousFileKeeper keeper (file);
        ASSERT_TRUE (keeper.canBePutBack());
        EXPECT_FALSE (keeper.isStoppedByLeftOvers());
        EXPECT_EQ (keeper.getKeptFile(), PreviousFileKeeper::keptFileFor (file, 1));
        ASSERT_EQ (SafeFileWriter::write (file, juce::String ("this run's scale")), 0);
        EXPECT_TRUE (keeper.putBack());
    }
    EXPECT_EQ (file.loadFileAsString(), "newer scale");
    EXPECT_EQ (leftOver.loadFileAsString(), "old scale");
    EXPECT_EQ (namesIn (temp.folder), juce::StringArray (leftOver.getFileName(), "pair.scl"));

    // Every kept name taken, a link to nothing too: the file is not kept, so it must not be replaced.
    for (int i = 1; i < PreviousFileKeeper::maxKeptCopies - 1; ++i)
        ASSERT_TRUE (PreviousFileKeeper::keptFileFor (file, i).replaceWithText ("older still"));
    ASSERT_TRUE (temp.folder.getChildFile ("nowhere").createSymbolicLink (PreviousFileKeeper::keptFileFor (file, PreviousFileKeeper::maxKeptCopies - 1), false));
    EXPECT_EQ (PreviousFileKeeper::findLeftOvers (file).size(), PreviousFileKeeper::maxKeptCopies);
    {
        PreviousFileKeeper keeper (file);
        EXPECT_FALSE (keeper.canBePutBack());
        EXPECT_TRUE (keeper.isStoppedByLeftOvers());
    }
    EXPECT_EQ (file.loadFileAsString(), "newer scale");
    EXPECT_EQ (leftOver.loadFileAsString(), "old scale");
    EXPECT_TRUE (PreviousFileKeeper::keptFileFor (file, PreviousFileKeeper::maxKeptCopies - 1).isSymbolicLink());
}

// Names too long for the kept form are cut between characters, also where the byte length cut
// to falls inside one, still tell two files apart, and can be created.
TEST (PreviousFileKeeper, ALongNameIsCutBetweenCharacters)
{
    TempFolder temp;
    // 1 + 123 two-byte characters: 247 bytes; a cut at 200 bytes falls inside the 100th character.
    const auto accent = juce::String::fromUTF8 (u8"\u00e9");
    const auto longA = temp / ("a" + juce::String::repeatedString (accent, 122) + "1");
    const auto longB = temp / ("a" + juce::String::repeatedString (accent, 122) + "2");
    ASSERT_EQ (SafeFileWriter::write (longA, juce::String ("long scale")), 0);

    const auto keptName = PreviousFileKeeper::keptFileFor (longA, PreviousFileKeeper::maxKeptCopies - 1).getFileName();
    EXPECT_LE (keptName.getNumBytesAsUTF8(), 255u);
    EXPECT_TRUE (keptName.startsWith (".a" + juce::String::repeatedString (accent, 99) + "-")) << keptName;
    EXPECT_NE (PreviousFileKeeper::keptFileFor (longA), PreviousFileKeeper::keptFileFor (longB));

    PreviousFileKeeper keeper (longA);
    ASSERT_TRUE (keeper.canBePutBack());
    EXPECT_EQ (keeper.getKeptFile().loadFileAsString(), "long scale");
}
