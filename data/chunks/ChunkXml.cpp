/*
 * Converts between XML elements and the bytes of a chunk section, and builds and reads the small
 * information documents that hold a Programmer and a Comment text. Writing stores the document as
 * UTF-8 text followed by one zero byte; reading hands the section's raw bytes to GuardedXmlParser
 * and keeps only the element it yields.
 */
#include "data/chunks/ChunkXml.h"

#include "base/GuardedXmlParser.h"

namespace data
{

juce::MemoryBlock xmlToSectionBytes (const juce::XmlElement& element)
{
    const auto text = element.toString();
    const char* utf8 = text.toRawUTF8();
    // The byte count excludes any terminator, so the block starts as exactly the text's UTF-8
    // bytes.
    const size_t numBytes = text.getNumBytesAsUTF8();

    juce::MemoryBlock block (utf8, numBytes);
    // The zero is appended as a separate byte, so a section always ends in a terminated string
    // even when the text is empty.
    block.append ("", 1);
    return block;
}

std::unique_ptr<juce::XmlElement> parseSectionXml (const juce::MemoryBlock& bytes)
{
    return GuardedXmlParser::parseBytes (bytes.getData(), bytes.getSize()).element;
}

// Children are scanned in document order and the first match wins, so a later child whose tag
// differs only in case is never returned; null when none matches.
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tagName)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tagName))
            return child;

    return nullptr;
}

std::unique_ptr<juce::XmlElement> createInformationXml (const juce::String& rootTag,
                                                        const juce::String& programmer,
                                                        const juce::String& comment)
{
    // Programmer is always added before Comment, so a written document lists them in that order.
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->createNewChildElement ("Programmer")->addTextElement (programmer);
    root->createNewChildElement ("Comment")->addTextElement (comment);
    return root;
}

void readInformationTexts (const juce::XmlElement& element, juce::String& programmer, juce::String& comment)
{
    if (auto* programmerElement = findChildIgnoringCase (element, "Programmer"))
        programmer = programmerElement->getAllSubText();

    if (auto* commentElement = findChildIgnoringCase (element, "Comment"))
        comment = commentElement->getAllSubText();
}

} // namespace data
