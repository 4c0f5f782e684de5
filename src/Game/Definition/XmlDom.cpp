/*
 * Parses definition text into a shared pugixml document and hands out handles onto its elements.
 * LoadString converts the text to the code page and parses it as a fragment. DecodeDocument then
 * checks for a single top element and rewrites every attribute value and text section with its
 * references decoded, so later reads return stored bytes unchanged. Root, Child, SelectNodes and
 * Item walk child elements by exact name, and RequiredAttr, Attr and Text read from them. Child
 * and attribute lookups tell XmlPlace what they looked at before throwing, and each handle keeps
 * the document's shared_ptr beside its raw node pointer.
 */
#include "Game/Definition/XmlDom.h"

#include "Core/Exception.h"
#include "Game/Definition/XmlEncoding.h"
#include "Game/Definition/XmlPlace.h"
#include "Game/Definition/XmlText.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace {

// The result codes of the DOM reader this replaces: not well-formed text or no matching
// node, and memory exhausted.
constexpr int kFalse = 1;
// The literal is above INT_MAX, so the cast turns it into a negative int.
constexpr int kOutOfMemory = static_cast<int>(0x8007000E);

// Raw 8-bit text with its line ends normalised and every text section kept, whitespace
// included; references are left for XmlText::Decode so that each becomes one byte. Parsed as
// a fragment so that text outside the document element stays visible to the checks below.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute |
                                   pugi::parse_eol | pugi::parse_ws_pcdata | pugi::parse_fragment;

// Not well-formed text, or no node where one is needed: "HRESULT: 1\n".
[[noreturn]] void ThrowFalseResult() {
    throw exception(kFalse, "");
}

// The node after `node` in document order among the descendants of `top`; empty at the end.
pugi::xml_node NextInside(pugi::xml_node node, pugi::xml_node top) {
    // Pre-order step: go down first, and otherwise climb until some ancestor has a next sibling.
    if (node.first_child()) {
        return node.first_child();
    }
    // Climbing stops at `top`, so a sibling of `top` is never returned. For example, with top
    // holding a(b) and c, the step from b finds no child and no sibling of b, climbs to a and
    // returns c; from c it reaches top and returns empty.
    for (; node && node != top; node = node.parent()) {
        if (node.next_sibling()) {
            return node.next_sibling();
        }
    }
    return pugi::xml_node();
}

// The first child element of `parent` named `name`; empty when there is none.
pugi::xml_node FindChild(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children()) {
        // child.name() is compared with the std::string byte for byte, so the match is
        // case-sensitive, and the first match in document order wins.
        if (child.type() == pugi::node_element && child.name() == name) {
            return child;
        }
    }
    return pugi::xml_node();
}

// Returns the first attribute with that name. DecodeAttributes has already refused repeated names,
// so it is also the only one.
pugi::xml_attribute FindAttr(pugi::xml_node element, const std::string& name) {
    for (pugi::xml_attribute attr : element.attributes()) {
        if (attr.name() == name) {
            return attr;
        }
    }
    return pugi::xml_attribute();
}

// Only these four bytes are XML whitespace; a form feed or any other byte counts as text.
bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A document has exactly one element at the top, and nothing but whitespace beside it.
void CheckTop(const pugi::xml_document& doc, const std::string& text) {
    pugi::xml_node first;
    // parse_fragment lets the parser accept several top elements and loose text, so this loop
    // enforces the one-element rule itself. Any kept top-level node other than whitespace text,
    // such as a CDATA section, is refused.
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) {
            if (first) {
                XmlPlace::Malformed(text, node.offset_debug(), "a second document element");
                ThrowFalseResult();
            }
            first = node;
        } else if (node.type() != pugi::node_pcdata ||
                   !std::all_of(node.value(), node.value() + std::strlen(node.value()),
                                IsXmlSpace)) {
            XmlPlace::Malformed(text, node.offset_debug(), "text outside the document element");
            ThrowFalseResult();
        }
    }
    if (!first) {
        // With no element there is no node to point at, so the place given is the end of the text.
        XmlPlace::Malformed(text, std::ptrdiff_t(text.size()), "no document element");
        ThrowFalseResult();
    }
}

// set_value returns false when it cannot store the value. The callers pass only element attributes
// and text nodes, so the failure is reported with the out-of-memory code.
void StoreDecoded(bool stored) {
    if (!stored) {
        throw exception(kOutOfMemory, "");
    }
}

// Checks and decodes the attributes of one element in place.
void DecodeAttributes(pugi::xml_node element, const std::string& text) {
    for (pugi::xml_attribute attr : element.attributes()) {
        // Each attribute is compared with every later one, so a repeated name is caught before
        // FindAttr could silently pick the first.
        for (pugi::xml_attribute other = attr.next_attribute(); other;
             other = other.next_attribute()) {
            if (std::strcmp(attr.name(), other.name()) == 0) {
                XmlPlace::Malformed(text, element.offset_debug(),
                                    "attribute '" + std::string(attr.name()) + "' given twice");
                ThrowFalseResult();
            }
        }
        // References are still raw here because of the parse options. Decoding happens after the
        // check for a raw '<', so "&lt;" legitimately yields '<'.
        const auto value = XmlText::Decode(attr.value(), XmlText::Kind::Attribute);
        if (!value) {
            XmlPlace::Malformed(text, element.offset_debug(),
                                "a '<' or a bad reference in attribute '" +
                                    std::string(attr.name()) + "'");
            ThrowFalseResult();
        }
        StoreDecoded(attr.set_value(value->c_str(), value->size()));
    }
}

// Checks the parsed document and decodes every attribute value and text section in place;
// CDATA sections stay as they are.
void DecodeDocument(pugi::xml_document& doc, const std::string& text) {
    // The top check comes first, so a document with a stray top-level node fails before any
    // decoding work.
    CheckTop(doc, text);
    // Walking from the document itself visits the document element, every descendant and any
    // whitespace text at the top.
    for (pugi::xml_node node = doc.first_child(); node; node = NextInside(node, doc)) {
        if (node.type() == pugi::node_element) {
            DecodeAttributes(node, text);
        } else if (node.type() == pugi::node_pcdata) {
            // For example, "a &amp; b" is stored as "a & b", while "a & b" has no ';' after the
            // '&' and is refused. CDATA nodes match neither branch and keep their bytes.
            const auto decoded = XmlText::Decode(node.value(), XmlText::Kind::ElementText);
            if (!decoded) {
                XmlPlace::Malformed(text, node.offset_debug(),
                                    "a bad reference or \"]]>\" in text");
                ThrowFalseResult();
            }
            StoreDecoded(node.set_value(decoded->c_str(), decoded->size()));
        }
    }
}

} // namespace

XmlDom::Document XmlDom::LoadString(const std::string& text) {
    // On failure XmlEncoding has already told XmlPlace the place, so only the result code is
    // thrown here.
    const std::optional<std::string> converted = XmlEncoding::ToCodePage(text);
    if (!converted) {
        ThrowFalseResult();
    }
    const std::string& parsed = *converted;
    // The document stays mutable until decoding is done and only becomes a shared const document
    // in the handle.
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(parsed.data(), parsed.size(), kParseOptions, pugi::encoding_utf8);
    // Checked before the general failure so that running out of memory keeps its own code instead
    // of kFalse.
    if (result.status == pugi::status_out_of_memory) {
        throw exception(kOutOfMemory, "");
    }
    if (!result) {
        // The offset refers to the converted text, so line and column are counted in `parsed`
        // rather than in the caller's `text`. For UTF-16 input the two differ.
        XmlPlace::Malformed(parsed, result.offset, result.description());
        ThrowFalseResult();
    }
    DecodeDocument(*doc, parsed);
    Document document;
    // The handle is filled only after every check passes. Any throw before this point frees the
    // document.
    document.doc_ = std::move(doc);
    return document;
}

XmlDom::Element XmlDom::Root(const Document& document) {
    if (!document.doc_) {
        throw exception("No document");
    }
    // After CheckTop there is exactly one top element, so this succeeds only when that element is
    // named "korvantine".
    const pugi::xml_node root = FindChild(*document.doc_, "korvantine");
    if (!root) {
        // The parent is the document node, whose ElementPath is empty, so the report reads just
        // "element 'korvantine' is missing".
        XmlPlace::MissingChild(document.doc_, *document.doc_, "korvantine");
        ThrowFalseResult();
    }
    return Element(document.doc_, root.internal_object());
}

XmlDom::Element XmlDom::Child(const Element& node, const std::string& name) {
    // NodeOf throws "No element" for an empty handle before any lookup.
    const pugi::xml_node child = FindChild(pugi::xml_node(NodeOf(node)), name);
    if (!child) {
        XmlPlace::MissingChild(node.doc_, pugi::xml_node(node.node_), name);
        ThrowFalseResult();
    }
    return Element(node.doc_, child.internal_object());
}

// `path` is matched as a plain element name, with no XPath syntax. Nothing is told to XmlPlace,
// and no match gives an empty selection.
XmlDom::Selection XmlDom::SelectNodes(const Element& node, const std::string& path) {
    Selection selection;
    for (pugi::xml_node child : pugi::xml_node(NodeOf(node)).children()) {
        if (child.type() == pugi::node_element && child.name() == path) {
            selection.nodes_.push_back(child.internal_object());
        }
    }
    // doc_ is set even when nothing matched. Item on that empty selection therefore throws the
    // kFalse result, not "No selection".
    selection.doc_ = node.doc_;
    return selection;
}

XmlDom::Element XmlDom::Item(const Selection& selection, int index) {
    if (!selection.doc_) {
        throw exception("No selection");
    }
    // Length 3 allows indexes 0 to 2; index 3 or -1 throws.
    if (index < 0 || index >= selection.Length()) {
        ThrowFalseResult();
    }
    return Element(selection.doc_, selection.nodes_[static_cast<std::size_t>(index)]);
}

std::string XmlDom::RequiredAttr(const Element& element, const std::string& name) {
    const pugi::xml_node node(NodeOf(element));
    const pugi::xml_attribute attr = FindAttr(node, name);
    // The focus is set before the presence check, so even on success it stays on this attribute.
    // An XmlNumber conversion of the returned value that throws is then reported at this
    // attribute.
    XmlPlace::Attribute(element.doc_, node, name, attr);
    if (!attr) {
        // The message names only the element, while the focus carries its full path.
        throw exception("Configuration error: \n  Attribute '" + name + "' not found at " +
                        node.name());
    }
    return attr.value();
}

std::string XmlDom::Attr(const Element& element, const std::string& name,
                         const std::string& defaultValue) {
    const pugi::xml_node node(NodeOf(element));
    const pugi::xml_attribute attr = FindAttr(node, name);
    XmlPlace::Attribute(element.doc_, node, name, attr, &defaultValue);
    // The default is used only when the attribute is absent. A present but empty attribute returns
    // "".
    return attr ? std::string(attr.value()) : defaultValue;
}

// Element names and attributes are skipped. For example, <a>x<b>y</b><![CDATA[z]]></a> gives
// "xyz", with text already decoded at load.
std::string XmlDom::Text(const Element& node) {
    const pugi::xml_node top(NodeOf(node));
    std::string text;
    for (pugi::xml_node n = top.first_child(); n; n = NextInside(n, top)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            text += n.value();
        }
    }
    return text;
}

// Every Element read goes through here, so an empty handle fails the same way everywhere.
pugi::xml_node_struct* XmlDom::NodeOf(const Element& element) {
    if (!element.node_) {
        throw exception("No element");
    }
    return element.node_;
}
