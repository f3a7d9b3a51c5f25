#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace qztest
{
// Whether two pictures have the same size and every pixel alike. Pictures of one format are
// compared row by row: a look at the screen several times a second must stay cheap under the
// sanitizers on a busy machine, where a pixel-by-pixel reading took most of a second.
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    if (a.getFormat() == b.getFormat())
    {
        const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (size_t) (first.width * first.pixelStride);
        for (int y = 0; y < first.height; ++y)
            if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), rowBytes) != 0)
                return false;
        return true;
    }
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace qztest
