#pragma once

#include <juce_core/juce_core.h>

namespace x40893_data
{

// The texts the librarian keeps beside a program's bytes.
class ProgramInformation
{
public:
    ProgramInformation() = default;
    ProgramInformation (const ProgramInformation&) = default;
    ProgramInformation& operator= (const ProgramInformation&) = default;
    virtual ~ProgramInformation() = default;

    bool operator== (const ProgramInformation& other) const
    {
        return programmer == other.programmer && comment == other.comment;
    }
    bool operator!= (const ProgramInformation& other) const { return ! operator== (other); }

    juce::String programmer; // XML element "Programmer"
    juce::String comment;    // XML element "Comment"
};

} // namespace x40893_data
