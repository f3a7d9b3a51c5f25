/*
 * Holds the favourite program numbers as a 2-by-8 table and fills it with defaults. It converts
 * the table to and from XML, and to and from serialized data through FavoriteDataSerializer and
 * FavoriteDataDeserializer.
 */
#include "data/FavoriteData.h"
#include "data/chunks/FavoriteDataSerializer.h"
#include "data/chunks/FavoriteDataDeserializer.h"
#include "data/chunks/ChunkXml.h"

namespace x40893_data
{

FavoriteData::FavoriteData()
{
    setDefaults();
}

void FavoriteData::setDefaults()
{
    for (int bank = 0; bank < numBanks; ++bank)
        for (int place = 0; place < numPlaces; ++place)
            programNumbers[bank][place] = bank * numPlaces + place;
}

std::unique_ptr<juce::XmlElement> FavoriteData::createXml() const
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    for (int bank = 0; bank < numBanks; ++bank)
    {
        auto* bankElement = root->createNewChildElement ("Bank");
        for (int place = 0; place < numPlaces; ++place)
            bankElement->createNewChildElement ("Data")->addTextElement (juce::String (programNumbers[bank][place]));
    }

    return root;
}

bool FavoriteData::restoreFromXml (const juce::XmlElement& element)
{
    // A wrong root tag, compared without case, returns false and leaves the table untouched.
    if (! element.getTagName().equalsIgnoreCase (rootTag))
        return false;

    int bank = 0;
    for (auto* bankElement : element.getChildIterator())
    {
        // Extra banks are ignored, and children not tagged Bank are skipped without counting.
        // Banks or places the file lacks keep their previous numbers.
        if (bank >= numBanks)
            break;
        if (! bankElement->getTagName().equalsIgnoreCase ("Bank"))
            continue;

        int place = 0;
        for (auto* dataElement : bankElement->getChildIterator())
        {
            if (place >= numPlaces)
                break;
            if (! dataElement->getTagName().equalsIgnoreCase ("Data"))
                continue;

            // The instrument keeps a place in 16 bits, where 500 and above is an empty place: a
            // number outside 16 bits becomes the empty place 0xFFFF instead of wrapping into one.
            const int number = data::parseLeadingInt (dataElement->getAllSubText());
            // A number read as -3 or 70000 becomes 0xFFFF, and 12 stays 12.
            programNumbers[bank][place++] = number >= 0 && number <= emptyPlace ? number : emptyPlace;
        }

        ++bank;
    }

    return true;
}

data::SerializedData FavoriteData::serialize() const
{
    data::SerializedData result;
    FavoriteDataSerializer (this).serialize (result);
    return result;
}

bool FavoriteData::deserialize (const data::SerializedData& source)
{
    // Any result other than success reports failure.
    return FavoriteDataDeserializer (this).deserialize (source) == FavoriteDataDeserializer::success;
}

bool FavoriteData::operator== (const FavoriteData& other) const
{
    // Byte comparison of the whole table, so every place of both banks must match.
    return std::memcmp (programNumbers, other.programNumbers, sizeof (programNumbers)) == 0;
}

} // namespace x40893_data
