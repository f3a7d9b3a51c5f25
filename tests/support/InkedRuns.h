#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qztest
{
// The number of separate runs of columns (acrossColumns) or rows holding a pixel brighter than
// the threshold: the figures of a drawn number, the lines of a drawn caption.
inline int countInkedRuns (const juce::Image& image, bool acrossColumns, float threshold = 0.5f)
{
    const int length = acrossColumns ? image.getWidth() : image.getHeight();
    const int breadth = acrossColumns ? image.getHeight() : image.getWidth();
    int runs = 0;
    bool previous = false;

    for (int i = 0; i < length; ++i)
    {
        bool inked = false;
        for (int j = 0; j < breadth && ! inked; ++j)
            inked = (acrossColumns ? image.getPixelAt (i, j) : image.getPixelAt (j, i)).getBrightness() > threshold;

        runs += inked && ! previous ? 1 : 0;
        previous = inked;
    }

    return runs;
}
} // namespace qztest
