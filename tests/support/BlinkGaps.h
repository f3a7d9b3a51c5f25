#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace qztest
{
// A text caret's blink: it turns shown or hidden this often.
constexpr double caretBlinkSeconds = 0.38;

// The median of the gaps between changes seen at these times (seconds, in order); 0 with fewer
// than two. A blink late on a busy machine, or one a look missed, makes one gap longer, not most:
// a caret blinking at a third of its rate makes them all three times as long.
inline double medianGap (const std::vector<double>& times)
{
    if (times.size() < 2)
        return 0;
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back (times[i] - times[i - 1]);
    std::nth_element (gaps.begin(), gaps.begin() + (long) gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

// For failure messages: the gaps, in seconds.
inline juce::String describeGaps (const std::vector<double>& times)
{
    juce::StringArray gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.add (juce::String (times[i] - times[i - 1], 2));
    return "gaps of " + gaps.joinIntoString (", ") + " s";
}
} // namespace qztest
