#pragma once

namespace data
{

// Common polymorphic base of every object of the data model.
class Data
{
public:
    Data() = default;
    Data (const Data&) = default;
    Data& operator= (const Data&) = default;
    virtual ~Data() = default;
};

} // namespace data
