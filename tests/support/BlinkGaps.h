#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace qztest
{
// A text caret's blink: it turns shown or hidden this often.
constexpr double caretBlinkSeconds = 0.38;

// The lower quartile of the gaps between changes seen at these times (seconds, in order); 0 with
// fewer than two. A busy machine makes gaps longer (a blink late, a blink a look missed, a look
// late, which makes the next gap only as much shorter): under the thread sanitizer beside a busy
// suite half of them were 1 to 2.5 s, the others at the caret's rate. A caret blinking at a third
// of its rate makes them all three times as long (1.14 s).
inline double lowerQuartileGap (const std::vector<double>& times)
{
    if (times.size() < 2)
        return 0;
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back (times[i] - times[i - 1]);
    std::nth_element (gaps.begin(), gaps.begin() + (long) gaps.size() / 4, gaps.end());
    return gaps[gaps.size() / 4];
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
