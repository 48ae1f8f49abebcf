/*
 * Lets selector matching walk the parsed page as if up to two more elements were in it: a link at
 * the end of the body, and a body where the page has none. Both take index numbers just past the
 * tree's own, and the walking methods step from the tree into them and back. A shared count of
 * steps, lowered through Spend(), bounds the work of long searches.
 */
#include "sheet/selectordocument.h"

namespace {

// Enough for :has() to look through a large page a few hundred times, well under a second.
constexpr std::size_t MostSteps = std::size_t{1} << 26;

} // namespace

SelectorDocument::SelectorDocument(const HtmlTree &tree, bool quirks)
    : m_tree(tree)
    , m_quirks(quirks)
    , m_stepsLeft(MostSteps)
{
    // In a tree of 100 nodes the added body would be 100 and the added link 101; the link keeps
    // 101 even when the body is a real one.
    const auto size = static_cast<Element>(tree.size());
    m_root = ChildElement(tree, HtmlTree::Document, "html");
    m_body = ChildElement(tree, m_root, "body");
    if (m_body == None) {
        m_body = size;
        m_addedBody = {.name = "body", .parent = m_root, .previous = tree.node(m_root).lastChild};
    }
    m_addedLink = size + 1;
    m_link = {.name = "a", .parent = m_body, .previous = m_body < size ? tree.node(m_body).lastChild : None};
}

const SelectorDocument::AddedElement *SelectorDocument::Added(Element element) const
{
    if (element < m_tree.size())
        return nullptr;
    // An index past the tree that is not the link counts as the added body, so callers must pass a
    // real element and not None.
    return element == m_addedLink ? &m_link : &m_addedBody;
}

SelectorDocument::Element SelectorDocument::Parent(Element element) const
{
    if (const AddedElement *added = Added(element))
        return added->parent;
    // The parent of html is reported as None, so walks upwards end there.
    const Element parent = m_tree.node(element).parent;
    return parent == HtmlTree::Document ? None : parent;
}

SelectorDocument::Element SelectorDocument::Previous(Element element) const
{
    if (const AddedElement *added = Added(element))
        return added->previous;
    return m_tree.node(element).previousSibling;
}

SelectorDocument::Element SelectorDocument::Next(Element element) const
{
    if (element == m_addedLink)
        return None;
    if (element == m_body && Added(element))
        return None;
    const Element next = m_tree.node(element).nextSibling;
    if (next != None)
        return next;
    const Element parent = m_tree.node(element).parent;
    // The tree does not know the added elements, so the last node under the body leads to the
    // link, and the last one under html leads to the added body.
    if (parent == m_body)
        return m_addedLink;
    if (parent == m_root && Added(m_body))
        return m_body;
    return None;
}

SelectorDocument::Element SelectorDocument::FirstChild(Element element) const
{
    if (element == m_addedLink)
        return None;
    const Element first = Added(element) ? None : m_tree.node(element).firstChild;
    if (first != None)
        return first;
    if (element == m_body)
        return m_addedLink;
    if (element == m_root && Added(m_body))
        return m_body;
    return None;
}

std::string_view SelectorDocument::Name(Element element) const
{
    if (const AddedElement *added = Added(element))
        return added->name;
    return m_tree.name(element);
}

bool SelectorDocument::IsHtml(Element element) const
{
    return Added(element) || m_tree.node(element).ns == HtmlNamespace::Html;
}

std::optional<std::string_view> SelectorDocument::Attribute(Element element, std::string_view lowerName) const
{
    if (element == m_addedLink)
        return lowerName == "href" ? std::optional<std::string_view>("") : std::nullopt;
    if (Added(element))
        return std::nullopt;
    for (std::uint32_t index = m_tree.node(element).firstAttribute; index != NoHtmlNode;
         index = m_tree.attribute(index).next) {
        const HtmlAttribute &attribute = m_tree.attribute(index);
        if (attribute.ns == HtmlAttributeNamespace::None && m_tree.text(attribute.name) == lowerName)
            return m_tree.text(attribute.value);
    }
    return std::nullopt;
}

// The added link holds a word, as a link does.
bool SelectorDocument::HasText(Element element) const
{
    return element == m_addedLink || (!Added(element) && m_tree.node(element).hasText);
}

bool SelectorDocument::IsLink(Element element) const
{
    if (element == m_addedLink)
        return true;
    if (Added(element) || !IsHtml(element))
        return false;
    const std::string_view name = Name(element);
    return (name == "a" || name == "area") && Attribute(element, "href");
}

bool SelectorDocument::Spend() const
{
    if (m_stepsLeft == 0)
        return false;
    // The count is never refilled, so once it is spent, later searches on the same document stop
    // as well.
    --m_stepsLeft;
    return true;
}
