/*
 * Turns a byte stream into the lines and integers of a Scala scale or map text. readByte filters
 * the raw stream and keeps one byte of push-back. skipRestOfLine uses it to consume through a line
 * end, noting any digits it passes. scanInteger builds on both to find the next number of a field.
 * loadFile stands apart and reads a whole file into memory under the size cap. Once the text has
 * ended, the reader's end flag makes every later read yield endOfText.
 */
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
    // A byte pushed back after a lone CR comes first, so the next line starts with it and not with
    // the byte after it.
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

        // Bytes 0x80 and up fall through and the loop reads on, so they vanish without ending a
        // line or a number.
        if (byte < 0x80)
            return byte;
    }

    return endOfText;
}

bool ScalaTextReader::skipRestOfLine (int triggerByte)
{
    // After a CR the next byte is read ahead. Anything but LF or the end is kept for the next
    // readByte. For "5\rX" the X still opens the next line.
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
        return false;

    if (triggerByte == '\r')
    {
        takeLineFeedAfterReturn();
        return false;
    }

    // The trigger was read by the caller before skipping, so a digit in it counts as passed over
    // too.
    bool digitSkipped = isDigit (triggerByte);
    for (;;)
    {
        const int byte = readByte();
        if (byte == endOfText || byte == '\n')
            return digitSkipped;

        if (byte == '\r')
        {
            takeLineFeedAfterReturn();
            return digitSkipped;
        }

        digitSkipped = digitSkipped || isDigit (byte);
    }
}

int ScalaTextReader::appendDigit (int value, int digit) noexcept
{
    constexpr int largest = std::numeric_limits<int>::max();
    // For 214748364 and digit 7, (2147483647 - 7) / 10 = 214748364 is not exceeded, so 2147483647
    // results. With digit 8 the bound drops to 214748363 and the value is held at the largest int.
    if (value > (largest - digit) / 10)
        return largest;

    return value * 10 + digit;
}

ScalaTextReader::ScanResult ScalaTextReader::scanInteger (int& value, IntegerField field)
{
    value = 0;

    for (;;)
    {
        int byte = readByte();
        if (byte == endOfText)
            return ScanResult::end;

        if (isBlank (byte))
            continue;

        // For these triggers the flag from skipRestOfLine is ignored, so digits inside a comment
        // never refuse a field.
        if (byte == '!' || byte == '\r' || byte == '\n')
        {
            skipRestOfLine (byte);
            continue;
        }

        bool negative = false;
        if (byte == '-')
        {
            if (field != IntegerField::strictSigned)
                return ScanResult::refused;

            negative = true;
            // The sign must touch the digits. In "- 5" the blank is the trigger below, the skipped
            // line holds the 5, and a strictSigned field is refused.
            byte = readByte();
        }

        if (! isDigit (byte))
        {
            if (byte == endOfText)
                return ScanResult::end;

            // A number after other text would be taken for this field, and every later field
            // would move up a line.
            if (skipRestOfLine (byte) && field != IntegerField::lenient)
                return ScanResult::refused;
            continue;
        }

        int number = 0;
        while (isDigit (byte))
        {
            number = appendDigit (number, byte - '0');
            byte = readByte();
        }

        // At the end of the text there is no line left to skip, and the number is still returned.
        if (byte != endOfText)
            skipRestOfLine (byte);
        // Negating a saturated value gives -2147483647, which fits in an int.
        value = negative ? -number : number;
        return ScanResult::number;
    }
}
} // namespace x40893_file
