/*
 * Only the exact code "ja" selects language 1; any other code, including the empty one and "jav",
 * gives 0. A new model starts at language 0 with no typeface name.
 */
#include "base/CurrentLanguageModel.h"

#include <gtest/gtest.h>

using x40893_application::CurrentLanguageModel;

TEST (CurrentLanguageModel, OnlyJapaneseSelectsLanguageOne)
{
    EXPECT_EQ (CurrentLanguageModel::languageForCode ("ja"), 1);
    EXPECT_EQ (CurrentLanguageModel::languageForCode ("en"), 0);
    EXPECT_EQ (CurrentLanguageModel::languageForCode (""), 0);
    EXPECT_EQ (CurrentLanguageModel::languageForCode ("jav"), 0);
}

TEST (CurrentLanguageModel, StartsAsOtherLanguageWithoutTypeface)
{
    CurrentLanguageModel model;
    EXPECT_EQ (model.language, 0);
    EXPECT_TRUE (model.typefaceName.isEmpty());
}
