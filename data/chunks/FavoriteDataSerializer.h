#pragma once

#include "data/FavoriteData.h"

namespace x40893_data
{

// Writes the favourites' chunk stream: "pvqzFavS" with one "pvqzFavD" document section.
class FavoriteDataSerializer
{
public:
    explicit FavoriteDataSerializer (const FavoriteData* source) : favorites (source) {}
    virtual ~FavoriteDataSerializer() = default;

    void serialize (data::SerializedData& target) const;

private:
    const FavoriteData* favorites;
};

} // namespace x40893_data
