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

// Names as the framework's parser reads them, ASCII only: a name character it would not take
// would make it stop inside a tag and read the rest as text.
bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

int digitValue (char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the reference that starts at text[position] ('&') through its ';', or 0 when
// it is none of the five named ones or a character number of a valid character. The
// framework's parser reads anything else on to some later ';' or one byte too far, past a
// quote or a '<', and then no longer sees the text as this check did.
size_t referenceLength (const char* text, size_t length, size_t position)
{
    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const auto nameLength = std::strlen (name);
        if (length - position - 1 >= nameLength && juce::String (text + position + 1, nameLength).equalsIgnoreCase (name))
            return 1 + nameLength;
    }

    size_t j = position + 1;
    if (j >= length || text[j] != '#')
        return 0;

    ++j;
    const bool hex = j < length && (text[j] == 'x' || text[j] == 'X');
    if (hex)
        ++j;

    const size_t maxDigits = hex ? 6 : 7;
    size_t digits = 0;
    juce::uint32 value = 0;
    for (; j < length && text[j] != ';'; ++j)
    {
        const int digit = digitValue (text[j], hex);
        if (digit < 0 || ++digits > maxDigits)
            return 0;
        value = value * (hex ? 16u : 10u) + (juce::uint32) digit;
    }

    if (j == length || digits == 0 || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return 0;

    return j + 1 - position;
}

// The length of the tag that starts at text[position] ('<'), or 0 when it is not one the
// framework's parser reads to the same '>': an opening or empty tag is its name, then
// attributes each a name, '=' and a quoted value without '<' and with valid references only;
// a closing tag is its name alone. 'opens' tells an opening tag from an empty or closing one.
size_t tagLength (const char* text, size_t length, size_t position, bool& opens)
{
    auto skipBlanks = [&] (size_t j) { while (j < length && isBlank (text[j])) ++j; return j; };
    auto skipName = [&] (size_t j) { while (j < length && isNameCharacter (text[j])) ++j; return j; };

    opens = false;
    const bool closing = position + 1 < length && text[position + 1] == '/';
    size_t j = position + (closing ? 2 : 1);
    const auto nameEnd = skipName (j);
    if (nameEnd == j)
        return 0;
    j = skipBlanks (nameEnd);

    if (closing)
        return j < length && text[j] == '>' ? j + 1 - position : 0;

    for (;;)
    {
        if (j >= length)
            return 0;

        if (text[j] == '>')
        {
            opens = true;
            return j + 1 - position;
        }

        if (text[j] == '/')
            return j + 1 < length && text[j + 1] == '>' ? j + 2 - position : 0;

        const auto attributeEnd = skipName (j);
        if (attributeEnd == j)
            return 0;

        j = skipBlanks (attributeEnd);
        if (j >= length || text[j] != '=')
            return 0;

        j = skipBlanks (j + 1);
        if (j >= length || (text[j] != '"' && text[j] != '\''))
            return 0;

        const char quote = text[j++];
        while (j < length && text[j] != quote)
        {
            if (text[j] == '<')
                return 0;

            if (text[j] == '&')
            {
                const auto reference = referenceLength (text, length, j);
                if (reference == 0)
                    return 0;
                j += reference;
            }
            else
            {
                ++j;
            }
        }

        if (j >= length)
            return 0;

        j = skipBlanks (j + 1);
    }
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
        if (text[i] == '&')
        {
            const auto reference = referenceLength (text, length, i);
            if (reference == 0)
                return Refusal::malformed;
            i += reference;
            continue;
        }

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
            bool opens = false;
            const auto end = tagLength (text, length, i, opens);
            if (end == 0)
                return Refusal::malformed;

            if (! opens)
                depth = juce::jmax (0, depth - (text[i + 1] == '/' ? 1 : 0));
            else if (++depth > maxDepth)
                return Refusal::tooDeep;

            i += end;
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
