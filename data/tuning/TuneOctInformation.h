/*
 * Holds the programmer and comment texts stored beside a user octave's notes, as a plain copyable
 * value compared field by field.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace x40893_data
{

// The texts kept beside a user octave's notes.
class TuneOctInformation
{
public:
    TuneOctInformation() = default;
    TuneOctInformation (const TuneOctInformation&) = default;
    TuneOctInformation& operator= (const TuneOctInformation&) = default;
    virtual ~TuneOctInformation() = default;

    bool operator== (const TuneOctInformation& other) const
    {
        // Both texts must match exactly, because juce::String equality is case-sensitive.
        return programmer == other.programmer && comment == other.comment;
    }
    bool operator!= (const TuneOctInformation& other) const { return ! operator== (other); }

    juce::String programmer;
    juce::String comment;
};

} // namespace x40893_data
