#pragma once

#include "data/FavoriteData.h"

namespace x40893_data
{

// Reads the favourites' chunk stream into a FavoriteData.
class FavoriteDataDeserializer
{
public:
    enum Result
    {
        success = 0,
        wrongMainTag = 1,     // unchanged
        badSection = 2,       // defaults plus what earlier sections set
        unreadableStream = 3  // unchanged
    };

    explicit FavoriteDataDeserializer (FavoriteData* target) : favorites (target) {}
    virtual ~FavoriteDataDeserializer() = default;

    int deserialize (const data::SerializedData& source);

private:
    FavoriteData* favorites;
};

} // namespace x40893_data
