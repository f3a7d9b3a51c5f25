#pragma once

#include "data/chunks/SerializedData.h"

namespace data
{

// Something that turns into and out of a tagged chunk stream.
class SerializableData
{
public:
    virtual ~SerializableData() = default;

    virtual SerializedData serialize() const = 0;

    // True when the stream was taken; what a failed read leaves behind is up to each class.
    virtual bool deserialize (const SerializedData& source) = 0;
};

} // namespace data
