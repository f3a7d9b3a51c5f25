#include "base/GuardedXmlParser.h"

#include <cstring>

namespace
{
bool startsWith (const char* text, size_t length, size_t position, const char* prefix)
{
    const auto prefixLength = std::strlen (prefix);
    return length - position >= prefixLength && std::memcmp (text + position, prefix, prefixLength) == 0;
}

// Where the given terminator ends, searching from position; 0 when it never comes.
size_t endOf (const char* text, size_t length, size_t position, const char* terminator)
{
    const auto terminatorLength = std::strlen (terminator);
    for (size_t i = position; i + terminatorLength <= length; ++i)
        if (std::memcmp (text + i, terminator, terminatorLength) == 0)
            return i + terminatorLength;
    return 0;
}

bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strict UTF-8: every sequence complete, in its shortest form, no surrogates, nothing above
// U+10FFFF. The framework's own test lets incomplete sequences through, which its decoder
// then follows past their end.
bool isStrictUtf8 (const char* text, size_t length) noexcept
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (text);
    size_t i = 0;
    while (i < length)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        juce::uint32 lowest = 0, value = 0;
        if ((lead & 0xe0) == 0xc0)      { extra = 1; lowest = 0x80;    value = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; lowest = 0x800;   value = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; lowest = 0x10000; value = lead & 0x07u; }
        else
            return false;

        if (length - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + (size_t) k];
            if ((next & 0xc0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3fu);
        }

        if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }
    return true;
}
} // namespace

GuardedXmlParser::Refusal GuardedXmlParser::check (const char* text, size_t length)
{
    if (length > maxBytes)
        return Refusal::tooLarge;

    if (! isStrictUtf8 (text, length))
        return Refusal::notUtf8;

    size_t i = 0;
    while (i < length && isBlank (text[i]))
        ++i;

    // The declaration, only at the start.
    if (startsWith (text, length, i, "<?xml") && (length - i == 5 || isBlank (text[i + 5]) || text[i + 5] == '?'))
    {
        i = endOf (text, length, i + 5, "?>");
        if (i == 0)
            return Refusal::malformed;
    }

    int depth = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, length, i, "<!--"))
            i = endOf (text, length, i + 4, "-->");
        else if (startsWith (text, length, i, "<![CDATA["))
            i = endOf (text, length, i + 9, "]]>");
        else if (startsWith (text, length, i, "<?"))
            return Refusal::processingInstruction;
        else if (startsWith (text, length, i, "<!"))
            return Refusal::documentType;
        else
        {
            // A tag: up to its '>' outside quoted attribute values. A '<' inside it is not XML
            // (and the parser would take a comment or instruction there as blank space).
            const bool closing = startsWith (text, length, i, "</");
            char quote = 0;
            size_t j = i + 1;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '<')
                    return Refusal::malformed;
                else if (c == '>')
                    break;
            }

            if (j == length)
                return Refusal::malformed;

            if (closing)
                depth = juce::jmax (0, depth - 1);
            else if (text[j - 1] != '/' && ++depth > maxDepth)
                return Refusal::tooDeep;

            i = j + 1;
            continue;
        }

        if (i == 0) // a comment or CDATA section that never ends
            return Refusal::malformed;
    }

    return Refusal::none;
}

GuardedXmlParser::Result GuardedXmlParser::parseBytes (const void* data, size_t numBytes)
{
    auto* text = static_cast<const char*> (data);
    if (text == nullptr)
        numBytes = 0;

    size_t length = 0;
    while (length < numBytes && text[length] != 0)
        ++length;

    if (length >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        length -= 3;
    }

    Result result;
    result.refusal = check (text, length);
    if (result.refusal != Refusal::none)
        return result;

    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) length));
    result.element = document.getDocumentElement();
    if (result.element == nullptr)
        result.refusal = Refusal::malformed;
    return result;
}

GuardedXmlParser::Result GuardedXmlParser::parseText (const juce::String& text)
{
    return parseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

GuardedXmlParser::Result GuardedXmlParser::parseFile (const juce::File& file)
{
    Result result;
    if (file.getSize() > (juce::int64) maxBytes)
    {
        result.refusal = Refusal::tooLarge;
        return result;
    }

    juce::FileInputStream stream (file);
    if (file.isDirectory() || stream.failedToOpen())
    {
        result.refusal = Refusal::unreadable;
        return result;
    }

    // One byte more than allowed tells a file that grew since its size was taken.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);
    if (bytes.getSize() > maxBytes)
    {
        result.refusal = Refusal::tooLarge;
        return result;
    }

    return parseBytes (bytes.getData(), bytes.getSize());
}
