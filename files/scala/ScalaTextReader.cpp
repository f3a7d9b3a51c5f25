#include "files/scala/ScalaTextReader.h"
#include "files/ReadErrorCode.h"

#include <limits>

namespace x40893_file
{
ScalaTextReader::ScalaTextReader (juce::InputStream& sourceToRead)
    : source (sourceToRead)
{
}

int ScalaTextReader::loadFile (const juce::File& file, juce::MemoryBlock& bytes, int codeForTooLarge)
{
    if (file.isDirectory())
        return ReadErrorCode::OpenFile;

    juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return ReadErrorCode::OpenFile;

    if (stream.getTotalLength() > maxFileSize)
        return codeForTooLarge;

    // One byte more than allowed tells a file that grew (or has no known length) from one at the cap.
    bytes.reset();
    if (stream.readIntoMemoryBlock (bytes, (ssize_t) maxFileSize + 1) > (size_t) maxFileSize)
    {
        bytes.reset();
        return codeForTooLarge;
    }

    return ReadErrorCode::NoError;
}

int ScalaTextReader::readByte()
{
    if (hasPushedBack)
    {
        hasPushedBack = false;
        return pushedBack;
    }

    while (! ended)
    {
        juce::uint8 byte = 0;
        if (source.read (&byte, 1) != 1 || byte == 0)
        {
            ended = true;
            break;
        }

        if (byte < 0x80)
            return byte;
    }

    return endOfText;
}

void ScalaTextReader::skipRestOfLine (int triggerByte)
{
    auto takeLineFeedAfterReturn = [this]
    {
        const int next = readByte();
        if (next != '\n' && next != endOfText)
        {
            pushedBack = next;
            hasPushedBack = true;
        }
    };

    if (triggerByte == '\n')
        return;

    if (triggerByte == '\r')
    {
        takeLineFeedAfterReturn();
        return;
    }

    for (;;)
    {
        const int byte = readByte();
        if (byte == endOfText || byte == '\n')
            return;

        if (byte == '\r')
        {
            takeLineFeedAfterReturn();
            return;
        }
    }
}

int ScalaTextReader::appendDigit (int value, int digit) noexcept
{
    constexpr int largest = std::numeric_limits<int>::max();
    if (value > (largest - digit) / 10)
        return largest;

    return value * 10 + digit;
}

ScalaTextReader::ScanResult ScalaTextReader::scanInteger (int& value, bool allowSign)
{
    value = 0;
    bool digitSeen = false;
    bool negative = false;

    for (;;)
    {
        const int byte = readByte();
        if (byte == endOfText)
            return ScanResult::end;

        if (byte == ' ')
            continue;

        if (isDigit (byte))
        {
            value = appendDigit (value, byte - '0');
            digitSeen = true;
            continue;
        }

        if (byte == '-' && ! digitSeen)
        {
            if (! allowSign)
                return ScanResult::negative;

            negative = true;
            continue;
        }

        skipRestOfLine (byte);
        if (digitSeen)
        {
            if (negative)
                value = -value;

            return ScanResult::number;
        }
    }
}
} // namespace x40893_file
