/*
 * Exercises the XmlDom wrapper. Each test loads a document from a string with LoadString, takes
 * the root with Root, and reads it through Attr, RequiredAttr, Child, SelectNodes, Item and Text.
 * Failures are compared as the text ThrownText reports. Malformed documents, missing children and
 * out-of-range items all yield kMalformed, while a missing attribute and default-constructed
 * handles get messages of their own. Later tests cover encodings, reference decoding, text
 * gathering, handle lifetime and very deep nesting.
 */
#include "Game/Definition/XmlDom.h"

#include "Core/Exception.h"
#include "support/ThrownText.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using Element = XmlDom::Element;

// The document is a temporary that dies when this returns; the element stays usable because
// handles outlive their document, as HandlesOutliveTheirDocument checks.
Element RootOf(const std::string& text) {
    return XmlDom::Root(XmlDom::LoadString(text));
}

using test::ThrownText;

// One text for many failures, so these tests cannot tell a malformed document from a missing child
// or item by message.
const char* const kMalformed = "HRESULT: 1\n";

TEST(XmlDom, AttributesAndDefaults) {
    // Attr tells an absent attribute from an empty one: only absence yields the default, which
    // comes back verbatim, blanks included.
    const Element e = RootOf(R"(<korvantine full="v" empty=""/>)");
    EXPECT_EQ(XmlDom::RequiredAttr(e, "full"), "v");
    EXPECT_EQ(XmlDom::Attr(e, "empty", "d"), "");
    EXPECT_EQ(XmlDom::Attr(e, "absent", " d ef "), " d ef ");
    EXPECT_EQ(XmlDom::Attr(e, "Full", ""), "") << "names are case-sensitive";
    // Literal line breaks and tabs in a value read as blanks.
    EXPECT_EQ(XmlDom::RequiredAttr(RootOf("<korvantine a='1\r\n2\t3' b=' x '/>"), "a"), "1 2 3");
}

TEST(XmlDom, MalformedTextIsResultOne) {
    // Each document breaks well-formedness once: no input, an unclosed root or child, an unquoted
    // value, two roots, text outside the root, a repeated attribute, '<' or an unknown entity in a
    // value, or a mismatched end tag.
    const char* const documents[] = {"",
                                     "not xml",
                                     "<korvantine>",
                                     "<korvantine><a></korvantine>",
                                     "<korvantine x=1/>",
                                     "<korvantine/><korvantine/>",
                                     "text<korvantine/>",
                                     "<korvantine/>text",
                                     "<korvantine x='1' x='2'/>",
                                     "<korvantine x='a<b'/>",
                                     "<korvantine x='&bad;'/>",
                                     "<korvantine><a>x</b></korvantine>"};
    for (const char* text : documents) {
        EXPECT_EQ(ThrownText([&] { XmlDom::LoadString(text); }), kMalformed) << text;
    }
    // Each body sits inside an otherwise good root: a bare '&', undeclared or unterminated
    // references, character references that are empty, name code points XML forbids (0, 1, a
    // surrogate, above U+10FFFF), overflow any integer, use an uppercase X or a non-hex digit, and
    // "]]>" outside a CDATA section.
    const char* const bodies[] = {"a & b",          "&nbsp;", "&amp",     "&#;",
                                  "&#0;",           "&#1;",   "&#xD800;", "&#x110000;",
                                  "&#99999999999;", "&#X41;", "&#x4G;",   "a ]]> b"};
    for (const char* body : bodies) {
        EXPECT_EQ(ThrownText([&] {
                      XmlDom::LoadString(std::string("<korvantine>") + body + "</korvantine>");
                  }),
                  kMalformed)
            << body;
    }
}

TEST(XmlDom, ErrorTexts) {
    const XmlDom::Document doc =
        XmlDom::LoadString("<korvantine><cursor/><part name='a'/></korvantine>");
    const Element root = XmlDom::Root(doc);
    const XmlDom::Selection parts = XmlDom::SelectNodes(root, "part");
    // An empty expected text means nothing was thrown, so the "present" case checks in the same
    // loop that a valid lookup succeeds.
    const struct {
        const char* name;
        std::function<void()> action;
        std::string expected;
    } cases[] = {
        {"missing child", [&] { XmlDom::Child(root, "map"); }, kMalformed},
        {"child is not a grandchild", [&] { XmlDom::Child(root, "name"); }, kMalformed},
        {"root of another name", [] { RootOf("<game/>"); }, kMalformed},
        {"item past the end", [&] { XmlDom::Item(parts, 1); }, kMalformed},
        {"negative item", [&] { XmlDom::Item(parts, -1); }, kMalformed},
        {"missing required attribute",
         [&] { XmlDom::RequiredAttr(XmlDom::Child(root, "cursor"), "tex"); },
         "Configuration error: \n  Attribute 'tex' not found at cursor"},
        {"empty document", [] { XmlDom::Root(XmlDom::Document()); }, "No document"},
        {"empty element", [] { XmlDom::Text(Element()); }, "No element"},
        {"empty element attribute", [] { XmlDom::Attr(Element(), "a", ""); }, "No element"},
        {"empty selection", [] { XmlDom::Item(XmlDom::Selection(), 0); }, "No selection"},
        {"present", [&] { XmlDom::Item(parts, 0); }, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownText(c.action), c.expected) << c.name;
    }
}

// Only direct children count, in document order. The part nested inside part 2 is skipped, so
// Length is 3 and item i carries the name i+1.
TEST(XmlDom, SelectNodesKeepsDocumentOrderOfDirectChildren) {
    const Element root = RootOf("<korvantine>"
                                "<part name='1'/><state name='x'/><part name='2'>"
                                "<part name='nested'/></part><part name='3'/>"
                                "</korvantine>");
    const XmlDom::Selection parts = XmlDom::SelectNodes(root, "part");
    ASSERT_EQ(parts.Length(), 3);
    for (int i = 0; i < parts.Length(); ++i) {
        EXPECT_EQ(XmlDom::RequiredAttr(XmlDom::Item(parts, i), "name"), std::to_string(i + 1));
    }
    // An absent name gives an empty selection rather than a throw, unlike Child, which throws
    // kMalformed.
    EXPECT_EQ(XmlDom::SelectNodes(root, "pano").Length(), 0);
    // Child returns the first matching child.
    EXPECT_EQ(XmlDom::RequiredAttr(XmlDom::Child(root, "part"), "name"), "1");
}

// Every byte from 0x80 to 0xFF comes back unchanged in attribute values and element text. This
// holds with no declaration, with an 8-bit declaration, and with a UTF-16 declaration on a
// document written in single bytes.
TEST(XmlDom, HighBytesComeBackUnchangedUnlessDeclaredUnicode) {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    const char* const declarations[] = {
        "",
        "<?xml version=\"1.0\"?>\n",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n",
    };
    for (const char* declaration : declarations) {
        // The child's name is itself made of high bytes, so Child must match it byte for byte as
        // well.
        const Element root =
            RootOf(std::string(declaration) + "<korvantine a=\"" + bytes + "\"><\xE9t\xE9 b='" +
                   bytes + "'>" + bytes + "</\xE9t\xE9></korvantine>");
        EXPECT_EQ(XmlDom::RequiredAttr(root, "a"), bytes) << declaration;
        const Element child = XmlDom::Child(root, "\xE9t\xE9");
        EXPECT_EQ(XmlDom::RequiredAttr(child, "b"), bytes) << declaration;
        EXPECT_EQ(XmlDom::Text(child), bytes) << declaration;
    }
}

// `text` in UTF-16 after its byte-order mark, little-endian or big-endian.
std::string Utf16(std::u16string_view text, bool little) {
    // The byte-order mark comes first. Units are copied as given, so a code point above U+FFFF
    // must already be a surrogate pair in `text`.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        // Each unit is split into its low and high byte and written in the chosen order; for
        // example 0x0041 becomes 41 00 little-endian and 00 41 big-endian.
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// A document in UTF-8 or UTF-16 reaches the game in the data's code page: the same word gives
// the same bytes in each encoding, and a letter the code page lacks becomes '?'. A document in
// an 8-bit code page, or undeclared, keeps its bytes; text that is not in the encoding its
// document names is not well formed.
TEST(XmlDom, UnicodeDocumentsArriveInTheCodePage) {
    const std::string utf8 =
        "caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD"; // "cafe" with an acute, euro, a Han letter
    const std::u16string utf16 = u"caf\u00E9 \u20AC\u4E2D";
    // The expected code-page bytes: the accented letter and the euro become one byte each, and the
    // Han letter becomes '?'.
    const std::string word = "caf\xE9 \x80?";
    // Kept unchanged under an 8-bit, unknown or missing declaration; refused under a UTF-8
    // declaration or mark.
    const std::string bytes = "caf\xE9 \x80\x81\xC3"; // no UTF-8
    const auto doc = [](const std::string& head, const std::string& text) {
        return head + "<korvantine a=\"" + text + "\">" + text + "</korvantine>";
    };
    const auto doc16 = [](const std::u16string& head, const std::u16string& text) {
        return head + u"<korvantine a=\"" + text + u"\">" + text + u"</korvantine>";
    };
    const std::string declared8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string mark8 = "\xEF\xBB\xBF";
    // A windows-1252 declaration after a UTF-8 mark governs, so its bytes are kept. In UTF-16 the
    // document ends at a zero unit, so bytes after it are ignored. An odd byte count in UTF-16 is
    // refused.
    const struct {
        const char* what;
        std::string document;
        std::optional<std::string> text; // none: refused
    } cases[] = {
        {"UTF-8", doc(declared8, utf8), word},
        {"utf-8 in single quotes", doc("<?xml version='1.0'\nencoding = 'utf-8' ?>", utf8), word},
        {"UTF-8 mark", doc(mark8, utf8), word},
        {"UTF-16LE", Utf16(doc16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", utf16), true),
         word},
        {"UTF-16BE", Utf16(doc16(u"", utf16), false), word},
        {"UTF-16 up to its zero unit", Utf16(doc16(u"", utf16), true) + std::string("\0\0<", 3),
         word},
        {"windows-1252", doc("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", bytes), bytes},
        {"ISO-8859-1", doc("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", bytes), bytes},
        {"undeclared", doc("", bytes), bytes},
        {"unknown name", doc("<?xml version=\"1.0\" encoding=\"x-unknown\"?>", bytes), bytes},
        {"UTF-8 mark, declared windows-1252",
         doc(mark8 + "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", bytes), bytes},
        {"not UTF-8, declared UTF-8", doc(declared8, bytes), std::nullopt},
        {"not UTF-8, UTF-8 mark", doc(mark8, bytes), std::nullopt},
        {"encoded surrogate", doc(declared8, "\xED\xA0\x80"), std::nullopt},
        {"overlong", doc(declared8, "\xC0\xA9"), std::nullopt},
        {"beyond U+10FFFF", doc(declared8, "\xF4\x90\x80\x80"), std::nullopt},
        {"lone surrogate", Utf16(doc16(u"", u"\xD800"), true), std::nullopt},
        {"odd UTF-16", Utf16(doc16(u"", utf16), false) + "<", std::nullopt},
    };
    for (const auto& c : cases) {
        // Cases with no expected text must fail to load with kMalformed. All others must give the
        // same text from the attribute and from the element body.
        if (!c.text) {
            EXPECT_EQ(ThrownText([&] { XmlDom::LoadString(c.document); }), kMalformed) << c.what;
            continue;
        }
        const Element root = RootOf(c.document);
        EXPECT_EQ(XmlDom::RequiredAttr(root, "a"), *c.text) << c.what;
        EXPECT_EQ(XmlDom::Text(root), *c.text) << c.what;
    }
}

// References decode to one byte of the code page, in attributes as in text; element text is
// kept exactly otherwise (line ends normalised, sections and comments dropped).
TEST(XmlDom, ReferencesDecodeAndTextIsKeptExactly) {
    // A character reference becomes one byte. Below 256 the byte is its own value (233 gives
    // 0xE9). Other code points take the code page's byte, or '?' when it has none. "&amp;amp;" is
    // decoded once. In text, CR LF and a lone CR become LF, CDATA is kept raw with its entities
    // undecoded, comments vanish, and child elements add their own text but never their tags.
    const struct {
        const char* raw;
        std::string expected;
        bool inAttribute;
    } cases[] = {
        {"&amp;", "&", true},
        {"&#65;", "A", true},
        {"&#x41;&#x6a;&#x6A;", "Ajj", true},
        {"&lt;&gt;&quot;&apos;", "<>\"'", true},
        {"&amp;amp;", "&amp;", true},
        {"&#233;", "\xE9", true},
        {"&#xFF;&#128;", "\xFF\x80", true},
        {"&#x20AC;&#x2019;&#x178;", "\x80\x92\x9F", true},
        {"&#x4E2D;&#x1F600;", "??", true},
        {"a&#10;b&#13;c&#9;d", "a\nb\rc\td", true},
        {"-- go to the hall\nmove('hall')\n", "-- go to the hall\nmove('hall')\n", false},
        {"\n  \t x = 1  \n\n", "\n  \t x = 1  \n\n", false},
        {"a = 1\r\nb = 2\rc = 3", "a = 1\nb = 2\nc = 3", false},
        {"<![CDATA[if a < b and c > d then s = \"&amp;\" end -- x\n]]>",
         "if a < b and c > d then s = \"&amp;\" end -- x\n", false},
        {"x = 1 <![CDATA[y = 2]]>\nz = 3", "x = 1 y = 2\nz = 3", false},
        {"a()\n<!-- note -->b()", "a()\nb()", false},
        {"a()\n  <event name='e'>b()</event>\n  c()", "a()\n  b()\n  c()", false},
        {"a()<e/>\n<e/>b()", "a()\nb()", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // Cases with line breaks or markup are checked only as element text, because in an
        // attribute breaks read as blanks and markup is refused.
        const std::string attribute = c.inAttribute ? std::string(" a=\"") + c.raw + "\"" : "";
        const Element root = RootOf("<korvantine" + attribute + ">" + c.raw + "</korvantine>");
        EXPECT_EQ(XmlDom::Text(root), c.expected);
        if (c.inAttribute) {
            EXPECT_EQ(XmlDom::RequiredAttr(root, "a"), c.expected);
        }
    }
}

TEST(XmlDom, TextEndsAtFirstZeroByte) {
    // A 19-character document, a zero byte, then 7 bytes of junk make 27 in all. The explicit
    // length keeps the zero in the string, and loading stops there, so the junk is ignored.
    const std::string text("<korvantine v='1'/>\0<broken", 27);
    EXPECT_EQ(XmlDom::RequiredAttr(RootOf(text), "v"), "1");
    // Here the zero cuts the document before the root's end tag, so loading fails.
    EXPECT_EQ(
        ThrownText([] { XmlDom::LoadString(std::string("<korvantine>\0</korvantine>", 26)); }),
        kMalformed);
}

TEST(XmlDom, HandlesOutliveTheirDocument) {
    Element part;
    XmlDom::Selection states;
    {
        const XmlDom::Document doc = XmlDom::LoadString(
            "<korvantine><part name='p'><state name='s'>run()</state></part></korvantine>");
        part = XmlDom::Child(XmlDom::Root(doc), "part");
        states = XmlDom::SelectNodes(part, "state");
    }
    // The document is destroyed by now; the element and the selection still read their data.
    EXPECT_EQ(XmlDom::RequiredAttr(part, "name"), "p");
    EXPECT_EQ(XmlDom::Text(XmlDom::Item(states, 0)), "run()");
}

// The root's text gathers the text of all descendants, including the decoded reference, giving
// "xA". 200000 levels are enough that reading one level per nested call could exhaust the stack.
TEST(XmlDom, DeepNestingReadsWithoutRecursion) {
    const int depth = 200000;
    std::string text = "<korvantine>";
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    text += "x&#65;";
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    text += "</korvantine>";
    EXPECT_EQ(XmlDom::Text(RootOf(text)), "xA");
}

} // namespace
