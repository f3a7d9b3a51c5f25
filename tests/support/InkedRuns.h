#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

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

namespace qztest
{
// One run of inked columns: its first and last column, and the highest and lowest inked row in it.
struct InkedRun
{
    int first = 0, last = 0, top = 0, bottom = 0;
    int height() const noexcept { return bottom - top + 1; }
};

inline std::vector<InkedRun> inkedColumnRuns (const juce::Image& image, float threshold = 0.5f)
{
    std::vector<InkedRun> runs;
    bool previous = false;

    for (int x = 0; x < image.getWidth(); ++x)
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            if (image.getPixelAt (x, y).getBrightness() > threshold)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }

        const bool inked = top >= 0;
        if (inked && ! previous)
            runs.push_back ({ x, x, top, bottom });
        else if (inked)
            runs.back() = { runs.back().first, x, juce::jmin (runs.back().top, top), juce::jmax (runs.back().bottom, bottom) };
        previous = inked;
    }

    return runs;
}
} // namespace qztest
