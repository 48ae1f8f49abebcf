#pragma once

#include "document/htmltree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The page's elements as selectors see them: html and everything below it as HTML's tree
// construction builds them (template contents apart), and the link the reader adds at the
// end of the body. A page without a body (a frameset) is given an empty one after its head.
class SelectorDocument {
public:
    using Element = std::uint32_t;
    static constexpr Element None = NoHtmlNode;

    // `quirks`: class and id names match without ASCII case.
    SelectorDocument(const HtmlTree &tree, bool quirks);

    Element Root() const { return m_root; }
    Element Body() const { return m_body; }
    Element AddedLink() const { return m_addedLink; }

    Element Parent(Element element) const;
    Element Previous(Element element) const; // the element sibling before it
    Element Next(Element element) const;
    Element FirstChild(Element element) const;
    std::string_view Name(Element element) const; // lower case for HTML's own elements
    bool IsHtml(Element element) const;           // in HTML's namespace, not SVG's or MathML's
    std::optional<std::string_view> Attribute(Element element, std::string_view lowerName) const;
    bool HasText(Element element) const;
    bool Quirks() const { return m_quirks; }
    // An a or area with an href, or the added link.
    bool IsLink(Element element) const;
    bool InTree(Element element) const { return element < m_tree.size(); }

    // Selectors such as :has() and :nth-child(… of S) can ask about every element for every
    // element: each step of theirs is counted, and after some tens of millions a hostile page
    // gets no further answers, so that reading stays quick.
    bool Spend() const;

private:
    // The body given to a page without one, and the link; both after the tree's nodes.
    struct AddedElement {
        std::string_view name;
        Element parent = None;
        Element previous = None;
    };
    const AddedElement *Added(Element element) const;

    const HtmlTree &m_tree;
    Element m_root = None;
    Element m_body = None;
    Element m_addedLink = None;
    AddedElement m_addedBody;
    AddedElement m_link;
    bool m_quirks;
    mutable std::size_t m_stepsLeft;
};

// One element in a state: the added link can be visited or being clicked.
struct SelectorElement {
    const SelectorDocument *document = nullptr;
    SelectorDocument::Element index = SelectorDocument::None;
    bool visited = false;
    bool active = false;

    SelectorElement relative(SelectorDocument::Element other) const
    {
        return {document, other, false, false};
    }
};
