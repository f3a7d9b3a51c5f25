#pragma once

#include <juce_core/juce_core.h>

namespace x40893_data
{

// What an installed preset says about itself (root "qz_Preset" of its information member).
class PresetInformation
{
public:
    PresetInformation() = default;
    PresetInformation (const PresetInformation&) = default;
    PresetInformation& operator= (const PresetInformation&) = default;
    virtual ~PresetInformation() = default;

    bool operator== (const PresetInformation& other) const
    {
        return DataID == other.DataID && Name == other.Name && Author == other.Author
            && Copyright == other.Copyright && Date == other.Date && Prefix == other.Prefix
            && Version == other.Version && NumOfProg == other.NumOfProg;
    }
    bool operator!= (const PresetInformation& other) const { return ! operator== (other); }

    juce::String DataID;      // identifies the preset in the installed-preset catalogue
    juce::String Name;
    juce::String Author;
    juce::String Copyright;
    juce::String Date;
    juce::String Prefix;
    juce::int32 Version = 0;
    juce::int32 NumOfProg = 500; // how many of the programs the preset offers
};

} // namespace x40893_data
