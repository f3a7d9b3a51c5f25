#include "base/LeadingInt.h"

#include <limits>

namespace data
{
int parseLeadingInt (const juce::String& text)
{
    // The C library's blanks, whatever the locale.
    auto p = text.getCharPointer();
    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    juce::int64 value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Accumulated wide and clamped: a value out of range must not overflow.
        value = juce::jmin<juce::int64> (value * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);
        ++p;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}
} // namespace data
