#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The application's pictures, drawn in code. Each comes with the file name it is stored under in
// resources/ (and so its BinaryData name: "HeaderLogo.png" becomes BinaryData::HeaderLogo_png).
namespace ResourceImages
{
struct NamedImage
{
    juce::String fileName;
    juce::Image image;
};

std::vector<NamedImage> makeAll();

// Where the keys of the tuning page's one-octave keyboard lie in its 1090 x 696 picture. The
// held-key pictures (900 x 372) are the picture's rows from guideTop on, so the page, which
// draws both at half size, shows each red key exactly on its key.
namespace TuningKeyboard
{
constexpr int width = 1090, height = 696;
constexpr float left = 2, whiteWidth = 128, top = 326, bottom = 696;
constexpr float blackWidth = 76, blackBottom = 548;
constexpr float blackCentres[5] = { 116, 272, 500, 642, 784 };
constexpr int guideTop = 325, guideWidth = 900, guideHeight = 372;

// The key of a pitch class (0 C .. 11 B) in picture coordinates; black keys lie on top.
bool isBlack (int pitchClass);
juce::Rectangle<float> keyBounds (int pitchClass);
} // namespace TuningKeyboard
} // namespace ResourceImages
