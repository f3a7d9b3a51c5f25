#pragma once

// The inputs with which a fuzz target once found a fault, kept in tests/data/fuzz/<target>/.
// Each test reads its target's folder through a table that gives every file's expected
// outcome; a file without a row fails, so a new finding cannot be dropped in unchecked.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <set>
#include <string>
#include <vector>

namespace fuzzregression
{
inline juce::File folder (const char* target)
{
    return juce::File (QZ_SOURCE_DIR).getChildFile ("tests/data/fuzz").getChildFile (target);
}

inline juce::MemoryBlock load (const char* target, const std::string& name)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (folder (target).getChildFile (name).loadFileAsData (bytes)) << target << "/" << name;
    return bytes;
}

inline void expectEveryFileListed (const char* target, const std::vector<std::string>& names)
{
    const std::set<std::string> listed (names.begin(), names.end());
    const auto files = folder (target).findChildFiles (juce::File::findFiles, false);
    EXPECT_FALSE (files.isEmpty()) << target;
    for (auto& file : files)
        EXPECT_EQ (listed.count (file.getFileName().toStdString()), 1u) << file.getFileName() << " has no row in the table";
}
} // namespace fuzzregression
