#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one way XML from outside the program (files, archive members, chunk data, resources)
// reaches the framework's parser. The framework's parser trusts its input: a processing
// instruction followed by text inside an element makes it loop for ever, deep nesting runs it
// out of stack, invalid UTF-8 in a file makes it read past its buffer, and a document type can
// make it read other files. So the text is checked first: its size, that it is UTF-8, how deep
// its elements nest, and that it holds no processing instruction but a leading declaration and
// no document type. Tags and references must also be strictly well formed (names, '=' and a
// quoted value per attribute, closing tags without attributes, only the five named references
// and numbers of valid characters): the parser reads a malformed one to another end than the
// check does, and would then meet what the check never saw. Only then is it parsed, from memory.
class GuardedXmlParser
{
public:
    // Far above any document the system writes (a library's table of contents has about 150 KB).
    static constexpr size_t maxBytes = 4 * 1024 * 1024;
    // The system's documents nest four levels at most.
    static constexpr int maxDepth = 64;

    enum class Refusal
    {
        none,
        unreadable,            // a file that cannot be read
        tooLarge,
        notUtf8,
        tooDeep,
        processingInstruction, // any but the declaration at the start
        documentType,          // also any other "<!" declaration but comments and CDATA
        malformed              // refused by the checks or by the parser
    };

    struct Result
    {
        std::unique_ptr<juce::XmlElement> element; // null when refused
        Refusal refusal = Refusal::none;
    };

    // A decoded text.
    static Result parseText (const juce::String& text);

    // UTF-8 bytes (a leading byte-order mark is passed over); the text ends at the first zero byte.
    static Result parseBytes (const void* data, size_t numBytes);

    // A whole file, read as parseBytes reads its bytes; one larger than the cap is not read.
    static Result parseFile (const juce::File& file);

    // The checks alone, on UTF-8 bytes without a zero byte.
    static Refusal check (const char* utf8, size_t numBytes);
};
