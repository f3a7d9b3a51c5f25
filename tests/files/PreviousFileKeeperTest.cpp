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

// A copy left by a run that was cut short is found under its name, put back by the next keeper
// of that file, and never overwritten while it cannot be put back.
TEST (PreviousFileKeeper, ACopyLeftBehindIsPutBackOrLeftAlone)
{
    TempFolder temp;
    const auto file = temp / "pair.scl";
    const auto leftOver = PreviousFileKeeper::keptFileFor (file);
    EXPECT_TRUE (leftOver.getFileName().startsWithChar ('.'));
    EXPECT_EQ (leftOver.getParentDirectory(), temp.folder);

    EXPECT_EQ (PreviousFileKeeper::putBackLeftOver (file), PreviousFileKeeper::LeftOver::none);

    ASSERT_TRUE (file.replaceWithText ("new scale"));
    ASSERT_TRUE (leftOver.replaceWithText ("old scale"));
    {
        // Until it is put back, a keeper does not keep anything over it.
        PreviousFileKeeper keeper (file);
        EXPECT_FALSE (keeper.canBePutBack());
    }
    EXPECT_EQ (leftOver.loadFileAsString(), "old scale");

    EXPECT_EQ (PreviousFileKeeper::putBackLeftOver (file), PreviousFileKeeper::LeftOver::putBack);
    EXPECT_EQ (file.loadFileAsString(), "old scale");
    EXPECT_FALSE (leftOver.exists());

    // Something that is no file at the kept name is not touched.
    ASSERT_TRUE (leftOver.getChildFile ("inside").create().wasOk());
    EXPECT_EQ (PreviousFileKeeper::putBackLeftOver (file), PreviousFileKeeper::LeftOver::cannotPutBack);
    EXPECT_TRUE (leftOver.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (file.loadFileAsString(), "old scale");

    // Names too long for the kept form are cut and still tell two files apart.
    const auto longA = temp / (juce::String::repeatedString ("a", 250) + "1.scl");
    const auto longB = temp / (juce::String::repeatedString ("a", 250) + "2.scl");
    EXPECT_LE (PreviousFileKeeper::keptFileFor (longA).getFileName().getNumBytesAsUTF8(), 255);
    EXPECT_NE (PreviousFileKeeper::keptFileFor (longA), PreviousFileKeeper::keptFileFor (longB));
}
