#include "files/scala/KeyboardMap.h"

#include "files/ReadErrorCode.h"
#include "files/scala/ScalaTextReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace x40893_file
{
KeyboardMap keyboardMap;
juce::String currentKeyboardMapFileName;

bool KeyboardMap::findPosition (long long key, int degreeCount, int& position, long long& period) const noexcept
{
    // The linear map needs no stored entries, so it serves scales of any size.
    const long long size = getEffectiveSize (degreeCount);
    if (size <= 0 || (mapSize != 0 && size > maxMappingEntries))
        return false;

    const long long distance = key - (long long) middleNote;
    period = distance / size;
    long long rest = distance % size;
    if (rest < 0)
    {
        rest += size;
        --period;
    }

    position = (int) rest;
    return true;
}

int KeyboardMap::getDegreeForKey (long long key, int degreeCount) const noexcept
{
    int position = 0;
    long long period = 0;
    if (! findPosition (key, degreeCount, position, period))
        return unmapped;

    if (mapSize == 0)
        return position;

    return mapping[position] < 0 ? unmapped : mapping[position];
}

namespace
{
using ScanResult = ScalaTextReader::ScanResult;
using IntegerField = ScalaTextReader::IntegerField;

// A whole-number field of the map.
bool scanField (ScalaTextReader& reader, int& value, IntegerField field = IntegerField::strict)
{
    return reader.scanInteger (value, field) == ScanResult::number;
}

// A note field, held in one byte. A number that does not fit would wrap to some other note,
// so it is refused rather than taken modulo 256.
bool scanNote (ScalaTextReader& reader, juce::uint8& note)
{
    int value = 0;
    if (! scanField (reader, value) || value > 255)
        return false;

    note = (juce::uint8) value;
    return true;
}

// The reference frequency: a floating-point number with an optional sign, at most one point and
// an optional exponent written right after it ("4.4e2" is 440 Hz). The number ends at the first
// byte that cannot continue it, a blank included, and the rest of its line is ignored (the end
// of the text ends it too). Blank lines, comment lines and lines without a digit are passed
// over; a line that holds a number but starts with other text ("A4 = 440") refuses the map, as
// do a second point and a value that is not above zero.
bool scanFrequency (ScalaTextReader& reader, float& frequency)
{
    for (;;)
    {
        int byte = reader.readByte();
        while (ScalaTextReader::isBlank (byte))
            byte = reader.readByte();

        if (byte == ScalaTextReader::endOfText)
            return false;

        if (byte == '!' || byte == '\r' || byte == '\n')
        {
            reader.skipRestOfLine (byte);
            continue;
        }

        std::string text;
        if (byte == '+' || byte == '-')
        {
            if (byte == '-')
                text += '-';
            byte = reader.readByte();
        }

        bool pointSeen = false, digitSeen = false;
        for (; ScalaTextReader::isDigit (byte) || byte == '.'; byte = reader.readByte())
        {
            if (byte == '.')
            {
                if (pointSeen)
                    return false;
                pointSeen = true;
            }
            digitSeen = digitSeen || byte != '.';
            text += (char) byte;
        }

        if (! digitSeen)
        {
            if (byte == ScalaTextReader::endOfText || reader.skipRestOfLine (byte))
                return false;
            continue;
        }

        // An "e" without digits after it is not part of the number.
        if (byte == 'e' || byte == 'E')
        {
            std::string exponent = "e";
            byte = reader.readByte();
            if (byte == '+' || byte == '-')
            {
                exponent += (char) byte;
                byte = reader.readByte();
            }

            bool exponentDigitSeen = false;
            for (; ScalaTextReader::isDigit (byte); byte = reader.readByte())
            {
                exponent += (char) byte;
                exponentDigitSeen = true;
            }

            if (exponentDigitSeen)
                text += exponent;
        }

        if (byte != ScalaTextReader::endOfText)
            reader.skipRestOfLine (byte);

        double value = 0.0;
        const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()
            || ! (value > 0.0 && value <= (double) std::numeric_limits<float>::max()))
            return false;

        frequency = (float) value;
        return true;
    }
}

// One mapping entry: a whole number, or "x" for a position left unmapped. Blank lines and
// comment lines before it are passed over; a line that holds a digit after other text (a sign
// included) refuses the map. Returns false when the map is refused; "more" is cleared once the
// text has ended, and digitSeen tells whether the entry holds a number.
bool scanMappingEntry (ScalaTextReader& reader, int& value, bool& digitSeen, bool& more)
{
    value = 0;
    digitSeen = false;
    more = true;

    for (;;)
    {
        int byte = reader.readByte();
        if (byte == ScalaTextReader::endOfText)
        {
            more = false;
            return true;
        }

        if (ScalaTextReader::isBlank (byte))
            continue;

        if (byte == 'x' || byte == 'X')
        {
            reader.skipRestOfLine (byte);
            return true;
        }

        if (! ScalaTextReader::isDigit (byte))
        {
            const bool isTextLine = byte != '!' && byte != '\r' && byte != '\n';
            if (reader.skipRestOfLine (byte) && isTextLine)
                return false;
            continue;
        }

        // What follows an entry on its line is no further entry.
        for (; ScalaTextReader::isDigit (byte); byte = reader.readByte())
            value = ScalaTextReader::appendDigit (value, byte - '0');
        digitSeen = true;

        if (byte == ScalaTextReader::endOfText)
            more = false;
        else
            reader.skipRestOfLine (byte);
        return true;
    }
}

bool parseKeyboardMap (ScalaTextReader& reader, KeyboardMap& map)
{
    map.mapSize = 0;
    map.firstNote = 0;
    map.lastNote = 0;
    map.middleNote = 0;
    map.referenceNote = 0;
    map.referenceFrequency = 0.0f;
    map.formalOctaveDegree = 0;

    // A map larger than the stored entries could not be applied.
    if (! scanField (reader, map.mapSize) || map.mapSize > KeyboardMap::maxMappingEntries)
        return false;

    if (! scanNote (reader, map.firstNote) || ! scanNote (reader, map.lastNote) || ! scanNote (reader, map.middleNote))
        return false;

    if (! scanField (reader, map.referenceNote, IntegerField::strictSigned))
        return false;

    if (! scanFrequency (reader, map.referenceFrequency))
        return false;

    if (! scanField (reader, map.formalOctaveDegree))
        return false;

    if (map.mapSize == 0)
    {
        map.mapping[0] = 0;
    }
    else
    {
        int counted = 0;
        for (int position = 0; position < map.mapSize; ++position)
        {
            int value = 0;
            bool digitSeen = false, more = true;
            if (! scanMappingEntry (reader, value, digitSeen, more))
                return false;

            if (digitSeen)
            {
                map.mapping[position] = value;
                ++counted;
            }

            if (! more)
                break;
        }

        if (counted < map.mapSize)
            return false;
    }

    // In single precision, as the instrument's tunings were always computed.
    map.referenceOffset = (69.0f - (float) map.referenceNote)
                        + (std::log10 (map.referenceFrequency / 440.0f) * 12.0f) / 0.30103f;
    map.referencePitch = 69.0 + 12.0 * std::log2 ((double) map.referenceFrequency / 440.0);

    // A frequency of zero has no pitch.
    return std::isfinite (map.referenceOffset) && std::isfinite (map.referencePitch);
}

// The comment line every export of this program writes as its second line.
constexpr const char* exportCommentLine = "! Export parvoline qz Rezudadid File";

// True when one of the comment lines before the first field is this program's export line.
bool hasExportComment (const juce::MemoryBlock& text)
{
    const auto* bytes = static_cast<const char*> (text.getData());
    const auto size = text.getSize();
    const auto lineLength = std::strlen (exportCommentLine);

    for (size_t start = 0; start < size;)
    {
        size_t end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != 0)
            ++end;

        if (bytes[start] != '!')
            return false;

        if (end - start == lineLength && std::memcmp (bytes + start, exportCommentLine, lineLength) == 0)
            return true;

        if (end < size && bytes[end] == 0)
            return false;

        // CR LF is one line end.
        start = end + 1;
        if (bytes[end] == '\r' && start < size && bytes[start] == '\n')
            ++start;
    }

    return false;
}

// Middle note 60, the identity mapping and a formal octave of the map's size: the only maps the
// export writes.
bool hasExportShape (const KeyboardMap& map)
{
    if (map.middleNote != 60 || map.mapSize <= 0 || map.formalOctaveDegree != map.mapSize)
        return false;

    for (int position = 0; position < map.mapSize; ++position)
        if (map.mapping[position] != position)
            return false;

    return true;
}
} // namespace

int readScalaKeyboardMap (const juce::File& file)
{
    juce::MemoryBlock text;
    if (const int code = ScalaTextReader::loadFile (file, text, ReadErrorCode::FailedToImportMapData))
        return code;

    return readScalaKeyboardMapText (text, file.getFileName());
}

int readScalaKeyboardMapText (const juce::MemoryBlock& text, const juce::String& fileName)
{
    juce::MemoryInputStream stream (text, false);

    // Parsed into a copy, so that a map that fails to read leaves the one in force untouched.
    auto map = std::make_unique<KeyboardMap> (keyboardMap);
    ScalaTextReader reader (stream);
    if (! parseKeyboardMap (reader, *map))
        return ReadErrorCode::FailedToImportMapData;

    map->readFromFile = true;
    map->writtenByThisProgram = hasExportShape (*map) && hasExportComment (text);

    keyboardMap = *map;
    currentKeyboardMapFileName = fileName;
    return ReadErrorCode::NoError;
}

void resetKeyboardMap()
{
    keyboardMap.mapSize = 0;
    keyboardMap.firstNote = 0;
    keyboardMap.lastNote = 127;
    keyboardMap.middleNote = 60;
    keyboardMap.referenceNote = 69;
    keyboardMap.referenceFrequency = 440.0f;
    keyboardMap.formalOctaveDegree = 12;
    keyboardMap.referenceOffset = 0.0f;
    keyboardMap.referencePitch = 69.0;
    keyboardMap.readFromFile = false;
    keyboardMap.writtenByThisProgram = false;

    for (int i = 0; i < 128; ++i)
        keyboardMap.mapping[i] = i;

    currentKeyboardMapFileName.clear();
}
} // namespace x40893_file
