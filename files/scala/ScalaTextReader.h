#pragma once

#include <juce_core/juce_core.h>

namespace x40893_file
{
// Reads the text of a Scala scale or keyboard-map file one byte at a time, as both parsers
// expect: bytes 0x80 to 0xFF are passed over, a zero byte or the end of the stream ends the
// text for good, and LF, CR LF and CR all end a line.
class ScalaTextReader
{
public:
    static constexpr int endOfText = -1;

    // Real scale and map files have a few kilobytes; anything beyond this is not one.
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    // Reads a whole file into memory at once. Returns ReadErrorCode::NoError, OpenFile for a
    // missing, unreadable or folder file, or the format's code for one above the cap, which
    // is not read.
    static int loadFile (const juce::File& file, juce::MemoryBlock& bytes, int codeForTooLarge);

    explicit ScalaTextReader (juce::InputStream& source);
    virtual ~ScalaTextReader() = default;

    // The next byte below 0x80, or endOfText.
    int readByte();

    // Reads up to and including the end of the line the trigger byte stands in; when the
    // trigger is itself a line end, only the LF of a CR LF pair is still taken. Returns true
    // when a digit was among the bytes passed over, the trigger included.
    bool skipRestOfLine (int triggerByte);

    enum class ScanResult
    {
        number,     // value holds the number
        end,        // the text ended first
        refused     // a "-" where no sign is allowed, or a line of a strict field with text before its number
    };

    // How an integer field takes the lines before its number.
    enum class IntegerField
    {
        lenient,        // a line that starts with other text is passed over (a scale's degree count)
        strict,         // a line that holds a digit after other text refuses the field (a map's fields)
        strictSigned    // the same, and a "-" right before the digits makes the number negative
    };

    // Blanks before the number are passed over, and so are blank lines and comment lines ("!").
    // The number ends at the first byte that is no digit, a blank included, and the rest of its
    // line is ignored; the end of the text ends it as a line end would. The value saturates at
    // the largest int instead of wrapping.
    ScanResult scanInteger (int& value, IntegerField field = IntegerField::lenient);

    // value * 10 + digit, held at the largest int.
    static int appendDigit (int value, int digit) noexcept;

    static bool isDigit (int byte) noexcept { return byte >= '0' && byte <= '9'; }

    // A tab stands wherever a space may.
    static bool isBlank (int byte) noexcept { return byte == ' ' || byte == '\t'; }

private:
    juce::InputStream& source;
    bool ended = false;
    int pushedBack = endOfText;
    bool hasPushedBack = false;

    JUCE_DECLARE_NON_COPYABLE (ScalaTextReader)
};
} // namespace x40893_file
