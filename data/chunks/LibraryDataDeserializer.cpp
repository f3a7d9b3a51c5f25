/*
 * Reads a library chunk stream by dispatching each section on its tag to a program, the
 * favourites, or a user scale or octave. Programs, scales and octaves are filled in the order
 * their sections appear, each kind counting from slot 0, and the first section that fails to
 * deserialize stops the read with that kind's result code.
 */
#include "data/chunks/LibraryDataDeserializer.h"
#include "data/chunks/FavoriteDataDeserializer.h"
#include "data/chunks/SerializedDataHeader.h"
#include "data/chunks/SerializedDataHeaderReader.h"
#include "data/chunks/SerializedSectionDataReader.h"

namespace x40893_data
{

namespace
{
    // The tag as a header stores it: cut to its first 8 characters, which is why two longer names
    // can compare equal here.
    juce::String storedTag (const char* name)
    {
        return juce::String (name).substring (0, data::SerializedDataHeader::tagLength);
    }

    // Reads only the header at the start of the section's own stream to learn its main tag; an
    // empty string when not even one tag byte can be read.
    juce::String innerMainTag (const juce::MemoryBlock& stream)
    {
        juce::MemoryInputStream input (stream, false);
        data::SerializedDataHeaderReader header (input);
        return header.read() == 0 ? header.tag : juce::String();
    }
}

int LibraryDataDeserializer::deserialize (const data::SerializedData& source)
{
    data::SerializedSectionDataReader reader (source);
    if (! reader.read())
        return unreadableStream;

    if (reader.getMainTag() != LibraryData::mainTag)
        return wrongMainTag;

    // Initialised only after the stream and tag checks pass, so those two failures leave the
    // library as it was.
    library->initialise();

    // The scale and octave section names share their stored 8 characters; the stream inside
    // each section names its kind.
    const auto tuningTag = storedTag (LibraryData::tuneScaleTag);
    jassert (tuningTag == storedTag (LibraryData::tuneOctTag));

    // Each counter moves only on a section of its own kind, so the third program section fills
    // program 2 no matter how many other sections came between.
    int programNumber = 0, scaleIndex = 0, octaveIndex = 0;

    // Sections with any other tag are skipped and move no counter.
    for (const auto& section : reader.getSections())
    {
        const data::SerializedData inner (section.data);

        if (section.tag == LibraryData::programTag)
        {
            if (! library->getProgram (programNumber).deserialize (inner))
                return badProgram;
            ++programNumber;
        }
        else if (section.tag == LibraryData::favoriteTag)
        {
            if (FavoriteDataDeserializer (&library->favorites).deserialize (inner) != FavoriteDataDeserializer::success)
                return badFavorites;
        }
        else if (section.tag == tuningTag)
        {
            // Any inner tag other than the octave's, including the empty one from an unreadable
            // inner header, is treated as a scale.
            if (innerMainTag (section.data) == TuneOctData::mainTag)
            {
                if (! library->getTuneOct (octaveIndex).deserialize (inner))
                    return badTuneOct;
                ++octaveIndex;
            }
            else
            {
                if (! library->getTuneScale (scaleIndex).deserialize (inner))
                    return badTuneScale;
                ++scaleIndex;
            }
        }
    }

    return success;
}

} // namespace x40893_data
