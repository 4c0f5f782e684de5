/*
 * Builds descriptions of where the definition reader stands and hands them to Where::SetFocus as
 * closures, so the text is built only when a report needs it. The attribute and missing-child
 * closures capture the document's shared_ptr, which keeps the nodes they hold alive, and name the
 * element through ElementPath. Malformed works out the line and column at once and captures only
 * the finished message.
 */
#include "Game/Definition/XmlPlace.h"

#include "Core/Log.h"
#include "Script/Where.h"

#include <algorithm>

namespace XmlPlace {

std::string ElementPath(pugi::xml_node element) {
    std::string path;
    // The climb stops at the document node, so the document itself gives an empty path.
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element;
         node = node.parent()) {
        std::string step = node.name();
        if (const pugi::xml_attribute name = node.attribute("name")) {
            step += "[@name='" + LogValue(name.value()) + "']";
        } else {
            int position = 0;
            int count = 0;
            // Same-name siblings are counted with a 1-based position. The third of three unnamed
            // <item> siblings becomes "item[3]", and a sole child gets no index.
            for (pugi::xml_node sibling : node.parent().children(node.name())) {
                ++count;
                if (sibling == node) {
                    position = count;
                }
            }
            if (count > 1) {
                step += '[';
                step += std::to_string(position);
                step += ']';
            }
        }
        // The path is built leaf first while climbing, so each step is prepended, as in
        // "korvantine/cursors/cursor[@name='x']".
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

void Attribute(const std::shared_ptr<const pugi::xml_document>& doc, pugi::xml_node element,
               const std::string& name, pugi::xml_attribute attr, const std::string* defaultValue) {
    const bool hasDefault = defaultValue != nullptr;
    // The default is copied into `fallback` because `defaultValue` points at the caller's string,
    // which may be gone by the time the focus is described.
    Where::SetFocus([doc, element, name, attr, hasDefault,
                     fallback = hasDefault ? *defaultValue : std::string()] {
        std::string text = "attribute '" + name + "' ";
        if (attr) {
            text += "is \"" + LogValue(attr.value()) + "\"";
        } else if (hasDefault) {
            text += "is absent (default \"" + LogValue(fallback) + "\")";
        } else {
            text += "is missing";
        }
        return text + " at " + ElementPath(element);
    });
}

void MissingChild(const std::shared_ptr<const pugi::xml_document>& doc, pugi::xml_node parent,
                  const std::string& name) {
    Where::SetFocus([doc, parent, name] {
        const std::string at = ElementPath(parent);
        return "element '" + name + "' is missing" + (at.empty() ? "" : " in " + at);
    });
}

void Malformed(const std::string& text, std::ptrdiff_t offset, const std::string& what) {
    std::string position;
    if (offset >= 0) {
        // The offset is clamped to the text size so that counting never runs past the end.
        const auto end = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size())));
        const std::size_t lineStart = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n');
        // Line and column are 1-based and counted in bytes. For text "ab\ncd" and offset 4, rfind
        // finds the newline at 2, so the line is 2 and the column is 4 - 3 + 1 = 2.
        const std::size_t column = end - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        position = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    }
    Where::SetFocus([message = "not well-formed XML: " + position + what] { return message; });
}

} // namespace XmlPlace
