/*
 * These tests cover a parser that checks raw bytes before building an element and reports the
 * outcome in a Result with a refusal reason and an element, which is null on refusal. Inline
 * tables list accepted inputs and refused ones, each with its expected Refusal: processing
 * instructions other than a leading declaration, document types and entities, nesting past
 * maxDepth, invalid UTF-8, malformed markup, and size over maxBytes. parseFile adds unreadable for
 * a missing file or a directory. Stored fuzz inputs are replayed from the "guarded_xml" set, and
 * strict rules for tags and references are checked against well-formed documents.
 */
#include "base/GuardedXmlParser.h"
#include "support/FuzzRegression.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Refusal = GuardedXmlParser::Refusal;

// For example, nested(2) gives "<e><e>x</e></e>"; depth maxDepth must be accepted and maxDepth + 1
// refused.
std::string nested (int depth, const std::string& inner = "x")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

// The byte count is passed explicitly, so embedded zero bytes stay part of the input.
GuardedXmlParser::Result parse (const std::string& bytes) { return GuardedXmlParser::parseBytes (bytes.data(), bytes.size()); }
} // namespace

TEST (GuardedXmlParser, AcceptsWhatTheSystemAndOtherToolsWrite)
{
    // Markup inside comments, CDATA and quoted values must not count. The 1000 sibling e elements
    // each hold one f, so the depth stays at three. The zero byte ends the text before the
    // instruction that follows it.
    const struct { const char* name; std::string text; } cases[] = {
        { "declaration, blanks and comments",
          "\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a <?comment?> -->\r\n<r a=\"1 > 0\" b='x/'><c/><!--<!DOCTYPE-->t</r>" },
        { "byte-order mark", "\xef\xbb\xbf<r/>" },
        { "CDATA holding markup", "<r><![CDATA[<?x?><!DOCTYPE d>]]></r>" },
        { "attribute values holding quotes of the other kind", "<r a=\"it's\" b='say \"hi\"'><s/></r>" },
        { "non-ASCII text", "<r>\xc3\xa9\xe9\x9f\xb3\xf0\x9f\x98\x80</r>" },
        { "nesting at the limit", nested (GuardedXmlParser::maxDepth) },
        { "siblings do not add up", "<r>" + std::string (2000, ' ') + [] { std::string s; for (int i = 0; i < 1000; ++i) s += "<e><f/></e>"; return s; }() + "</r>" },
        { "text ends at a zero byte", std::string ("<r/>\0<?x?>", 10) },
    };

    for (const auto& c : cases)
    {
        const auto result = parse (c.text);
        EXPECT_EQ (result.refusal, Refusal::none) << c.name;
        EXPECT_NE (result.element, nullptr) << c.name;
    }

    const auto text = parse ("<r a=\"1 > 0\"><c>t</c></r>");
    ASSERT_NE (text.element, nullptr);
    // The ">" inside the quoted value survives into the attribute.
    EXPECT_EQ (text.element->getStringAttribute ("a"), "1 > 0");
    EXPECT_EQ (text.element->getChildByName ("c")->getAllSubText(), "t");
}

TEST (GuardedXmlParser, RefusesWhatWouldHangExhaustOrOverrunTheParser)
{
    // A declaration is allowed only at the very start. An instruction or comment inside a tag is
    // refused as malformed rather than as an instruction. The size case is maxBytes plus 7 bytes
    // of tags, so it exceeds the cap.
    const struct { const char* name; std::string text; Refusal refusal; } cases[] = {
        { "instruction followed by text", "<a><?x?>b</a>", Refusal::processingInstruction },
        { "instruction between elements", "<a><b/><?x?><c/></a>", Refusal::processingInstruction },
        { "instruction before the root", "<?x?><a/>", Refusal::processingInstruction },
        { "declaration after the start", "<a/><?xml version=\"1.0\"?>", Refusal::processingInstruction },
        { "instruction inside a tag", "<a <?x?> b=\"1\">t</a>", Refusal::malformed },
        { "comment inside a tag", "<a <!-- x --> b=\"1\">t</a>", Refusal::malformed },
        { "document type", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", Refusal::documentType },
        { "document type after a comment", "<!-- c --><!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>", Refusal::documentType },
        { "entity declaration inside", "<a><!ENTITY x \"y\"></a>", Refusal::documentType },
        { "one level too deep", nested (GuardedXmlParser::maxDepth + 1), Refusal::tooDeep },
        { "thirty thousand levels", nested (30000), Refusal::tooDeep },
        { "invalid UTF-8", "<a>\xff</a>", Refusal::notUtf8 },
        { "a bare byte of four", "<a>\xff", Refusal::notUtf8 },
        { "overlong encoding", "<a>\xc0\xbc</a>", Refusal::notUtf8 },
        { "lead byte without its continuation", "<a>\xe0<b/></a>", Refusal::notUtf8 },
        { "sequence cut by the end", "<a/>\xf0\x9f\x98", Refusal::notUtf8 },
        { "surrogate", "<a>\xed\xa0\x80</a>", Refusal::notUtf8 },
        { "beyond U+10FFFF", "<a>\xf4\x90\x80\x80</a>", Refusal::notUtf8 },
        { "unterminated declaration", "<?xml version=\"1.0\"", Refusal::malformed },
        { "unterminated comment", "<a><!-- x</a>", Refusal::malformed },
        { "unterminated tag", "<a><b", Refusal::malformed },
        { "unclosed element", "<a><b></b>", Refusal::malformed },
        { "empty", "", Refusal::malformed },
        { "text only", "just text", Refusal::malformed },
        { "over the size cap", "<a>" + std::string (GuardedXmlParser::maxBytes, ' ') + "</a>", Refusal::tooLarge },
    };

    for (const auto& c : cases)
    {
        const auto result = parse (c.text);
        EXPECT_EQ (result.refusal, c.refusal) << c.name;
        EXPECT_EQ (result.element, nullptr) << c.name;
    }

    EXPECT_EQ (GuardedXmlParser::parseText ("<a><?x?>b</a>").refusal, Refusal::processingInstruction);
    // A null pointer with a nonzero size is refused as malformed.
    EXPECT_EQ (GuardedXmlParser::parseBytes (nullptr, 10).refusal, Refusal::malformed);
}

TEST (GuardedXmlParser, ReadsFilesWholeAndRefusesThoseItCannotTrust)
{
    // The folder takes a name next to a temp file that does not exist yet.
    const auto folder = juce::File::createTempFile ("qz-xml").getNonexistentSibling();
    ASSERT_TRUE (folder.createDirectory());
    auto write = [&] (const char* name, const std::string& bytes)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    };

    const auto good = GuardedXmlParser::parseFile (write ("good.xml", "\xef\xbb\xbf<?xml version=\"1.0\"?><r><c/></r>"));
    ASSERT_NE (good.element, nullptr);
    EXPECT_EQ (good.element->getNumChildElements(), 1);

    // Four bytes: the framework's file parser read past its buffer here.
    EXPECT_EQ (GuardedXmlParser::parseFile (write ("bad.xml", "<a>\xff")).refusal, Refusal::notUtf8);
    EXPECT_EQ (GuardedXmlParser::parseFile (write ("big.xml", "<a>" + std::string (GuardedXmlParser::maxBytes, ' ') + "</a>")).refusal,
               Refusal::tooLarge);
    // A missing file and a directory are both refused as unreadable.
    EXPECT_EQ (GuardedXmlParser::parseFile (folder.getChildFile ("missing.xml")).refusal, Refusal::unreadable);
    EXPECT_EQ (GuardedXmlParser::parseFile (folder).refusal, Refusal::unreadable);

    folder.deleteRecursively();
}

// Each of these made the framework's parser loop for ever or read past its text: its tags or
// references ended elsewhere for the parser than for the check.
TEST (GuardedXmlParser, RefusesTheInputsFuzzingFound)
{
    const struct { std::string file; Refusal refusal; } cases[] = {
        { "attribute-without-equals-sign.xml", Refusal::malformed },
        { "reference-inside-tag-name.xml", Refusal::malformed },
        { "quote-after-tag-name.xml", Refusal::malformed },
        { "closing-tag-with-attribute.xml", Refusal::malformed },
        { "unfinished-reference-at-end.xml", Refusal::malformed },
    };

    // names collects every file tested here, and the list is then passed to expectEveryFileListed
    // for the "guarded_xml" set.
    std::vector<std::string> names;
    for (const auto& c : cases)
    {
        names.push_back (c.file);
        const auto bytes = fuzzregression::load ("guarded_xml", c.file);
        const auto result = GuardedXmlParser::parseBytes (bytes.getData(), bytes.getSize());
        EXPECT_EQ (result.refusal, c.refusal) << c.file;
        EXPECT_EQ (result.element, nullptr) << c.file;
    }
    fuzzregression::expectEveryFileListed ("guarded_xml", names);
}

TEST (GuardedXmlParser, StrictTagsAndReferencesStillTakeWellFormedDocuments)
{
    // Whitespace around "=", tabs and CRLF inside tags are accepted, as are predefined entities
    // (including "&LT;"), numeric references up to 10FFFF, and names with a prefix, ".", "-" or
    // "_".
    const std::string accepted[] = {
        "<r a = \"1\"\tb='2'\r\n/>",
        "<r><e  a=\"x &amp; &LT; &#65; &#x1F600;\"></e ></r>",
        "<r>&quot;&apos;&gt;&#10;&#x10FFFF;</r>",
        "<n:r xmlns:n=\"u\"><n:e.f-g_h/></n:r>",
    };
    for (const auto& text : accepted)
        EXPECT_NE (parse (text).element, nullptr) << text;

    // Each of these is refused as malformed: an unknown entity, a reference to 0, to a surrogate,
    // beyond 10FFFF, with too many digits or with none, a raw "<" in a value, an attribute without
    // a value or without quotes, a space after "<" or between "/" and ">", a closing tag with an
    // attribute, and a reference without ";".
    const std::string refused[] = {
        "<r>&nbsp;</r>", "<r>&#0;</r>", "<r>&#xD800;</r>", "<r>&#x110000;</r>", "<r>&#12345678;</r>", "<r>&#;</r>",
        "<r a=\"<\"/>", "<r a/>", "<r a=1/>", "< r/>", "<r/ >", "<r></r a>", "<r>&amp</r>",
    };
    for (const auto& text : refused)
        EXPECT_EQ (parse (text).refusal, Refusal::malformed) << text;
}
