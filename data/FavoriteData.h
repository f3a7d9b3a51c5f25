#pragma once

#include "data/Data.h"
#include "data/chunks/SerializableData.h"

namespace x40893_data
{

// The 16 favourites: two banks of eight places, each holding a library program number
// (0 to 499; a number above 499 is an empty place).
class FavoriteData : public data::Data,
                     public data::SerializableData
{
public:
    static constexpr int numBanks = 2;
    static constexpr int numPlaces = 8;
    // What a file's number that no 16-bit place can hold is read as: an empty place.
    static constexpr int emptyPlace = 0xFFFF;

    static constexpr const char* mainTag = "pvqzFavS";
    static constexpr const char* sectionTag = "pvqzFavD";
    static constexpr const char* rootTag = "qz_Favorite";

    FavoriteData();
    FavoriteData (const FavoriteData&) = default;
    FavoriteData& operator= (const FavoriteData&) = default;
    ~FavoriteData() override = default;

    // Bank 0 holds 0..7 and bank 1 holds 8..15.
    void setDefaults();

    std::unique_ptr<juce::XmlElement> createXml() const;
    bool restoreFromXml (const juce::XmlElement& element);

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    bool operator== (const FavoriteData& other) const;
    bool operator!= (const FavoriteData& other) const { return ! operator== (other); }

    juce::int32 programNumbers[numBanks][numPlaces];
};

} // namespace x40893_data
