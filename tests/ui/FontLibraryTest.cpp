/*
 * Tests a singleton font registry whose keys are case-sensitive strings. A lookup of an unknown
 * key prints "Font not found" with the key and gives back a default font. The first registration
 * of a key is the one kept, and setFontHeight changes only keys that exist. A six-entry height
 * table and the default typeface name can be replaced, and rebuildDefaultFont makes a new default
 * from them. TearDown runs DeletedAtShutdown::deleteAll after each test; the first test relies on
 * this, as it expects the fresh 18-high default.
 */
#include <gtest/gtest.h>
#include "ui/FontLibrary.h"

namespace
{
class FontLibraryTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    ui::FontLibrary& library() { return *Singleton<ui::FontLibrary>::getInstance(); }
};
}

TEST_F (FontLibraryTest, UnknownKeyPrintsItsLineAndGivesTheDefaultFont)
{
    // Before the start-up rebuilds it, the default font is 18 high.
    ::testing::internal::CaptureStdout();
    const auto fresh = library().getFont ("NoSuchKey");
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Font not found: NoSuchKey\n");
    EXPECT_EQ (fresh.getTypefaceName(), "Arial Unicode MS");
    EXPECT_FLOAT_EQ (fresh.getHeight(), 18.0f);

    // Entry 2 of the starting table { 12, 14, 16, 18, 20, 22 } is 16, so the rebuilt default is 16
    // high and plain.
    library().rebuildDefaultFont (library().getFontHeightAt (2));

    ::testing::internal::CaptureStdout();
    const auto rebuilt = library().getFont ("NoSuchKey");
    // A miss is not remembered: each lookup of the same missing key prints its line again.
    library().getFont ("NoSuchKey");
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Font not found: NoSuchKey\nFont not found: NoSuchKey\n");
    EXPECT_FLOAT_EQ (rebuilt.getHeight(), 16.0f);
    EXPECT_EQ (rebuilt.getStyleFlags(), juce::Font::plain);
}

TEST_F (FontLibraryTest, FirstRegistrationOfAKeyWins)
{
    library().addFont ("TabBarButton", juce::Font ("Arial Unicode MS", 12.0f, juce::Font::plain));
    // Same key again: this second font, 16 high and bold, is dropped.
    library().addFont ("TabBarButton", juce::Font ("Arial Unicode MS", 16.0f, juce::Font::bold));

    const auto& font = library().getFont ("TabBarButton");
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_FALSE (font.isBold());
}

TEST_F (FontLibraryTest, KeysAreCaseSensitive)
{
    library().addFont ("ProgramListName", juce::Font ("Arial Unicode MS", 15.0f, juce::Font::plain));

    ::testing::internal::CaptureStdout();
    const auto lower = library().getFont ("programlistname");
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Font not found: programlistname\n");
    EXPECT_FLOAT_EQ (lower.getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (library().getFont ("ProgramListName").getHeight(), 15.0f);
}

TEST_F (FontLibraryTest, SetFontHeightChangesOnlyRegisteredKeys)
{
    library().addFont ("ProgramListNumber", juce::Font ("Arial Unicode MS", 16.0f, juce::Font::plain));
    library().addFont ("FavoriteDisplayName", juce::Font ("Arial Unicode MS", 16.0f, juce::Font::plain));

    // A copy taken before keeps its height: fonts are values.
    const auto before = library().getFont ("ProgramListNumber");

    ::testing::internal::CaptureStdout();
    library().setFontHeight ("ProgramListNumber", 15);
    // A missing key prints its line and is not created by this call (hasFont stays false below).
    library().setFontHeight ("Missing", 15);
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Font not found: Missing\n");

    EXPECT_FLOAT_EQ (library().getFont ("ProgramListNumber").getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (library().getFont ("FavoriteDisplayName").getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (before.getHeight(), 16.0f);
    EXPECT_FALSE (library().hasFont ("Missing"));
}

TEST_F (FontLibraryTest, HeightTableAndTypefaceCanBeReplaced)
{
    const float expected[] = { 12, 14, 16, 18, 20, 22 };
    for (int i = 0; i < ui::FontLibrary::numFontHeights; ++i)
        EXPECT_FLOAT_EQ (library().getFontHeightAt (i), expected[i]);

    // Index 6 is one past the table and reads back as 0 without failing.
    EXPECT_FLOAT_EQ (library().getFontHeightAt (6), 0.0f);
    library().setFontHeightAt (-1, 99.0f); // ignored

    library().setDefaultFontName ("DejaVu Sans");
    library().setFontHeightAt (2, 17.0f);
    // The default takes the new typeface and the height 17 here, once it is rebuilt from entry 2.
    library().rebuildDefaultFont (library().getFontHeightAt (2));

    EXPECT_EQ (library().getDefaultFont().getTypefaceName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ (library().getDefaultFont().getHeight(), 17.0f);
}
