/*
 * Turns text into vector paths built from straight lines and circular arcs. letter() draws one
 * character through a Pen that holds the caller's Path and the letter's x, and returns its
 * advance. centreLines() runs it over the string and adds the advances and tracking into one path.
 * outline() strokes that path and scales it to pixels, and widthOf() scales only the summed width.
 */
#include "tools/StrokeFont.h"

#include <initializer_list>

namespace StrokeFont
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Shapes of one letter, offset by the letter's x position. Angles run clockwise from
// twelve o'clock, as the framework's arcs take them.
struct Pen
{
    juce::Path& path;
    float x;

    void line (float x0, float y0, float x1, float y1)
    {
        path.startNewSubPath (x + x0, y0);
        path.lineTo (x + x1, y1);
    }

    void poly (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto p : points)
        {
            // The first point starts a new sub-path, so the polyline is not joined to the letter's
            // earlier strokes.
            if (first)
                path.startNewSubPath (x + p.x, p.y);
            else
                path.lineTo (x + p.x, p.y);
            first = false;
        }
    }

    void arc (float cx, float cy, float r, float from, float to)
    {
        // Each arc starts its own sub-path, so stroking never joins it to the previous stroke with
        // a line.
        path.addCentredArc (x + cx, cy, r, r, 0.0f, from, to, true);
    }

    // A full circle of radius 0.05 is almost a point; stroked with round ends, it becomes a round
    // dot as wide as the stroke.
    void dot (float cx, float cy) { arc (cx, cy, 0.05f, 0.0f, 2.0f * pi); }

    // The lower-case bowl of a, d, o, p, q.
    void bowl() { arc (3.5f, -3.5f, 3.5f, 0.0f, 2.0f * pi); }
};

// Draws one letter at x and returns its advance.
float letter (juce::juce_wchar c, juce::Path& path, float x)
{
    Pen pen { path, x };

    switch (c)
    {
        case 'a': pen.bowl(); pen.line (7, -7, 7, 0); return 7;
        case 'd': pen.bowl(); pen.line (7, -10, 7, 0); return 7;
        case 'o': pen.bowl(); return 7;
        case 'p': pen.bowl(); pen.line (0, -7, 0, 3); return 7;
        case 'q': pen.bowl(); pen.line (7, -7, 7, 3); return 7;
        // The arc runs anticlockwise from three o'clock round to half past four, leaving the gap
        // that opens the e below its bar.
        case 'e': pen.line (0, -3.5f, 7, -3.5f); pen.arc (3.5f, -3.5f, 3.5f, pi / 2, -1.25f * pi); return 7;
        case 'n': pen.line (0, -7, 0, 0); pen.arc (3.5f, -3.5f, 3.5f, -pi / 2, pi / 2); pen.line (7, -3.5f, 7, 0); return 7;
        case 'u': pen.line (0, -7, 0, -3.5f); pen.arc (3.5f, -3.5f, 3.5f, -pi / 2, -1.5f * pi); pen.line (7, -7, 7, 0); return 7;
        case 'r': pen.line (0, -7, 0, 0); pen.arc (3.5f, -3.5f, 3.5f, -pi / 2, pi / 4); return 6;
        case 'v': pen.poly ({ { 0, -7 }, { 3.5f, 0 }, { 7, -7 } }); return 7;
        case 'z': pen.poly ({ { 0, -7 }, { 7, -7 }, { 0, 0 }, { 7, 0 } }); return 7;
        // An advance of 0 makes the next letter start at the stem's x, so only tracking separates
        // them; 'i' and 'I' do the same.
        case 'l': pen.line (0, -10, 0, 0); return 0;
        case 'i': pen.line (0, -7, 0, 0); pen.dot (0, -9.6f); return 0;

        case 'A': pen.poly ({ { 0, 0 }, { 4.5f, -10 }, { 9, 0 } }); pen.line (1.8f, -4, 7.2f, -4); return 9;
        case 'E': pen.poly ({ { 6.5f, -10 }, { 0, -10 }, { 0, 0 }, { 6.5f, 0 } }); pen.line (0, -5, 5.5f, -5); return 6.5f;
        case 'G': pen.arc (5, -5, 5, pi / 4, -1.5f * pi); pen.line (10, -5, 6, -5); return 10;
        case 'I': pen.line (0, -10, 0, 0); return 0;
        case 'M': pen.poly ({ { 0, 0 }, { 0, -10 }, { 4.5f, -3.5f }, { 9, -10 }, { 9, 0 } }); return 9;
        case 'N': pen.poly ({ { 0, 0 }, { 0, -10 }, { 8, 0 }, { 8, -10 } }); return 8;
        case 'O': pen.arc (5, -5, 5, 0, 2 * pi); return 10;
        case 'P': pen.poly ({ { 0, 0 }, { 0, -10 }, { 3.5f, -10 } }); pen.arc (3.5f, -7.5f, 2.5f, 0, pi); pen.line (3.5f, -5, 0, -5); return 6;
        case 'R': pen.poly ({ { 0, 0 }, { 0, -10 }, { 3.5f, -10 } }); pen.arc (3.5f, -7.5f, 2.5f, 0, pi); pen.line (3.5f, -5, 0, -5);
                  pen.line (3.5f, -5, 6.5f, 0); return 6.5f;
        case 'S': pen.arc (3, -7.5f, 2.5f, pi / 3, -pi); pen.arc (3, -2.5f, 2.5f, 0, 4 * pi / 3); return 5.5f;
        case 'T': pen.line (0, -10, 8, -10); pen.line (4, -10, 4, 0); return 8;
        case 'U': pen.line (0, -10, 0, -4); pen.arc (4, -4, 4, -pi / 2, -1.5f * pi); pen.line (8, -4, 8, -10); return 8;

        default: return 3; // space and anything without a shape
    }
}
} // namespace

juce::Path centreLines (const juce::String& text, float tracking, float& width)
{
    juce::Path path;
    float x = 0;
    for (int i = 0; i < text.length(); ++i)
    {
        x += letter (text[i], path, x);
        // Tracking goes only between letters: "Al" with tracking 1 gives A 9, plus 1, then l 0, so
        // the width is 10.
        if (i + 1 < text.length())
            x += tracking;
    }
    width = x;
    return path;
}

juce::Path outline (const juce::String& text, float height, float weight, float tracking, juce::Point<float> origin)
{
    float width = 0;
    const auto lines = centreLines (text, tracking, width);
    const float scale = height / capHeight;

    juce::Path result;
    // The transform moves the path's points but not the stroke thickness, so weight is scaled as
    // well: height 20 gives scale 2, and a weight of 1.5 becomes a 3-pixel stroke. The last
    // argument asks for finer flattening of curves.
    juce::PathStrokeType (weight * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (result, lines, juce::AffineTransform::scale (scale).translated (origin), 4.0f);
    return result;
}

float widthOf (const juce::String& text, float height, float tracking)
{
    float width = 0;
    centreLines (text, tracking, width);
    // Uses the same scale as outline(): a centre-line width of 10 at height 20 is 20 pixels.
    return width * height / capHeight;
}
} // namespace StrokeFont
