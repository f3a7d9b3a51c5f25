#pragma once

#include "base/LeadingInt.h"

#include <juce_core/juce_core.h>

// Helpers for XML documents stored inside chunk sections.
namespace data
{

// The element as a document (default header, CR LF, wrap at 60) in UTF-8 with one
// terminating zero byte, which belongs to the section.
juce::MemoryBlock xmlToSectionBytes (const juce::XmlElement& element);

// The section's bytes up to the first zero (or its end) as UTF-8 text, parsed. Null when
// the text is not valid UTF-8 or does not parse.
std::unique_ptr<juce::XmlElement> parseSectionXml (const juce::MemoryBlock& bytes);

// The first child whose tag matches without regard to case.
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tagName);

// An information document: a root named rootTag holding the Programmer and Comment texts.
std::unique_ptr<juce::XmlElement> createInformationXml (const juce::String& rootTag,
                                                        const juce::String& programmer,
                                                        const juce::String& comment);

// Takes the Programmer and Comment texts of an information document (tags matched without
// regard to case); a text whose element is missing keeps its value.
void readInformationTexts (const juce::XmlElement& element, juce::String& programmer, juce::String& comment);

} // namespace data
