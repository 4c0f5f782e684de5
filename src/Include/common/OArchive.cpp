/*
 * Builds an XML document in memory with wxWidgets and writes it once, on Finish: either to the
 * stream given or, through AtomicFile, whole to the named file. A stack tracks the open elements:
 * AddChild pushes one and Close pops one. Text and attributes go to the innermost element, each
 * child after the last one added. Finish empties the stack and gives up the document, so after it
 * the archive takes no more writes.
 */
#include "Include/common/OArchive.h"

#include "Core/Check.h"
#include "FileSystem/AtomicFile.h"
#include "Include/common/Text.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace xs {
namespace {

constexpr const char* kWhere = ".\\common\\xmlser";
constexpr int kIndent = 2;

std::unique_ptr<wxXmlDocument> NewDocument() {
    auto document = std::make_unique<wxXmlDocument>();
    document->SetVersion("1.0");
    document->SetFileEncoding("utf-8");
    return document;
}

} // namespace

OArchive::OArchive(wxOutputStream& stream) : stream_(&stream), document_(NewDocument()) {}

OArchive::OArchive(std::string fileName)
    : fileName_(std::move(fileName)), stream_(nullptr), document_(NewDocument()) {}

OArchive::~OArchive() = default;

// Every write except the root element's needs an open element.
OArchive::Element& OArchive::Open() {
    Assert(!nodes_.empty(), kWhere, "!nodes_.empty ()", "No element is open");
    return nodes_.back();
}

void OArchive::Append(std::unique_ptr<wxXmlNode> child) {
    Element& parent = Open();
    // Inserting after `last` keeps the children in the order of the calls; the wx parent node owns
    // the child once it is inserted.
    Assert(parent.node->InsertChildAfter(child.get(), parent.last), kWhere,
           "parent.node->InsertChildAfter (child, parent.last)", "The node cannot be added");
    parent.last = child.release();
}

void OArchive::AddChild(const std::string& name) {
    Assert(!name.empty(), kWhere, "!name.empty ()", "Empty element name");
    Assert(document_ != nullptr, kWhere, "document_", "The archive is finished");
    // Only one root: an element may be added with none open only while the document has no root
    // yet.
    Assert(!nodes_.empty() || document_->GetRoot() == nullptr, kWhere,
           "!nodes_.empty () || !document_->GetRoot ()", "The document has a root already");
    auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, text::ToDocument(name));
    wxXmlNode* const element = node.get();
    if (nodes_.empty()) {
        document_->SetRoot(node.release());
    } else {
        Append(std::move(node));
    }
    // The new element becomes the innermost open one until Close.
    nodes_.push_back(Element{element});
}

void OArchive::Close() {
    Open();
    nodes_.pop_back();
}

void OArchive::WriteText(const std::string& value) {
    Append(std::make_unique<wxXmlNode>(wxXML_TEXT_NODE, wxEmptyString, text::ToDocument(value)));
}

void OArchive::WriteAttribute(const std::string& name, const std::string& text) {
    Assert(!name.empty(), kWhere, "!name.empty ()", "Empty attribute name");
    wxXmlNode* node = Open().node;
    const wxString key = text::ToDocument(name);
    // An attribute written twice keeps its first value.
    if (!node->HasAttribute(key)) {
        node->AddAttribute(key, text::ToDocument(text));
    }
}

bool OArchive::Finish() {
    Assert(document_ != nullptr, kWhere, "document_", "The archive is finished");
    // Only the stack's pointers go; the nodes stay in the document, which owns them.
    nodes_.clear();
    // Moving the document out marks the archive finished, even when the write then fails.
    const std::unique_ptr<wxXmlDocument> document = std::move(document_);
    if (stream_ != nullptr) {
        // A stream that reports an error after the save counts as a failure.
        return document->Save(*stream_, kIndent) && stream_->IsOk();
    }
    // The file path saves into memory first, so that the bytes reach AtomicFile in one piece.
    wxMemoryOutputStream memory;
    if (!document->Save(memory, kIndent)) {
        return false;
    }
    std::string bytes(memory.GetLength(), '\0');
    if (memory.CopyTo(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    return AtomicFile::WriteWhole(fileName_, bytes);
}

OArchive& OArchive::operator&(const nvp<std::string>& pair) {
    return Scalar(pair, [](const std::string& value) { return value; });
}

OArchive& OArchive::operator&(const nvp<float>& pair) {
    return Scalar(pair, text::FormatFloat);
}

OArchive& OArchive::operator&(const nvp<bool>& pair) {
    return Scalar(pair, text::FormatBool);
}

OArchive& OArchive::operator&(const nvp<std::vector<std::string>>& pair) {
    // An empty vector writes no element; each entry becomes one element of the pair's name holding
    // its text, which IArchive's vector read gathers back sibling by sibling.
    for (const std::string& entry : *pair.value_) {
        AddChild(pair.name_);
        WriteText(entry);
        Close();
    }
    return *this;
}

} // namespace xs
