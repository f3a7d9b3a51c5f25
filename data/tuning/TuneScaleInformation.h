/*
 * Holds the programmer and comment texts stored beside a user scale's notes, as a plain copyable
 * value compared field by field.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace x40893_data
{

// The texts kept beside a user scale's notes.
class TuneScaleInformation
{
public:
    TuneScaleInformation() = default;
    TuneScaleInformation (const TuneScaleInformation&) = default;
    TuneScaleInformation& operator= (const TuneScaleInformation&) = default;
    virtual ~TuneScaleInformation() = default;

    bool operator== (const TuneScaleInformation& other) const
    {
        // Both texts must match exactly, because juce::String equality is case-sensitive.
        return programmer == other.programmer && comment == other.comment;
    }
    bool operator!= (const TuneScaleInformation& other) const { return ! operator== (other); }

    juce::String programmer;
    juce::String comment;
};

} // namespace x40893_data
