/*
 * Turns a page's text into the element tree and collects from it what bears on the page's colours.
 * ScanMarkup is the way in: it builds the tree, lets ReadHeadElements walk it once for sheets,
 * colour scheme and base address, then takes the attributes of the html and body elements.
 * Attribute values are copied into strings, but the text of a style element stays a view into the
 * caller's page text, so that text must outlive the PageMarkup.
 */
#include "document/pagemarkup.h"

#include "document/htmltree.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>

namespace {

// Whether rel names a style sheet that applies: "stylesheet", not "alternate stylesheet".
bool IsStyleSheetRelation(std::string_view relation)
{
    bool styleSheet = false;
    bool alternate = false;
    std::size_t position = 0;
    while (position < relation.size()) {
        while (position < relation.size() && IsAsciiWhitespace(relation[position]))
            ++position;
        const std::size_t start = position;
        while (position < relation.size() && !IsAsciiWhitespace(relation[position]))
            ++position;
        // Whitespace at the end leaves an empty last word, which matches neither name. Both flags
        // are gathered over the whole list, so "alternate" rules the sheet out whether it stands
        // before or after "stylesheet".
        const std::string_view word = relation.substr(start, position - start);
        styleSheet = styleSheet || EqualsLowerAscii(word, "stylesheet");
        alternate = alternate || EqualsLowerAscii(word, "alternate");
    }
    return styleSheet && !alternate;
}

// A <style> is CSS without a type or with type text/css, written just so.
bool IsCssStyleType(const TagAttributes &attributes)
{
    const std::optional<std::string_view> type = FindAttribute(attributes, "type");
    return !type || type->empty() || EqualsLowerAscii(*type, "text/css");
}

// A linked sheet's type is a MIME type: text/css, with parameters and spaces around.
bool IsCssLinkType(const TagAttributes &attributes)
{
    const std::optional<std::string_view> type = FindAttribute(attributes, "type");
    // For "text/css; charset=utf-8" find gives 8, and the first 8 characters are "text/css".
    // Without a semicolon find gives npos and substr takes the whole value.
    return !type || Trimmed(*type).empty() ||
           EqualsLowerAscii(Trimmed(type->substr(0, type->find(';'))), "text/css");
}

// Follows the element's chain of attributes by index until NoHtmlNode, copying names and values,
// so the result does not depend on the tree afterwards.
TagAttributes AttributesOf(const HtmlTree &tree, std::uint32_t element)
{
    TagAttributes attributes;
    for (std::uint32_t index = tree.node(element).firstAttribute; index != NoHtmlNode;
         index = tree.attribute(index).next)
        attributes.push_back({std::string(tree.text(tree.attribute(index).name)),
                              std::string(tree.text(tree.attribute(index).value))});
    return attributes;
}

// The text of a style element: up to its end tag, or without one to the end of the page.
std::string_view StyleText(const HtmlTree &tree, std::string_view page, std::uint32_t element)
{
    const HtmlNode &node = tree.node(element);
    // An end tag whose end is 0 was not in the text. In "<style>a{}</style>" the start tag ends at
    // 7 and the end tag begins at 10, which gives the three characters "a{}".
    const std::uint32_t end =
        node.endTag.end > 0 ? node.endTag.begin : static_cast<std::uint32_t>(page.size());
    // The offsets are unsigned: without this test an end before the start would wrap to a huge
    // length.
    return end > node.startTag.end ? page.substr(node.startTag.end, end - node.startTag.end)
                                   : std::string_view();
}

// An end tag of no width counts as none, as for a link element, and the end of the start tag is
// used.
std::size_t ElementEnd(const HtmlNode &node)
{
    return node.endTag.end > node.endTag.begin ? node.endTag.end : node.startTag.end;
}

// The style sheets, the colour scheme and the base address, from the elements in document
// order; what a template holds is not in the page.
void ReadHeadElements(const HtmlTree &tree, std::string_view page, PageMarkup &markup)
{
    std::uint32_t node = tree.node(HtmlTree::Document).firstChild;
    while (node != NoHtmlNode) {
        const std::string_view name = tree.name(node);
        const HtmlNamespace ns = tree.node(node).ns;
        // SVG's style elements hold CSS too.
        if (name == "style" && (ns == HtmlNamespace::Html || ns == HtmlNamespace::Svg)) {
            // Kept in a local because FindAttribute returns views into it; what goes into markup
            // is copied out before it is destroyed.
            const TagAttributes attributes = AttributesOf(tree, node);
            if (IsCssStyleType(attributes))
                markup.sheets.push_back({false,
                                         StyleText(tree, page, node),
                                         {},
                                         std::string(FindAttribute(attributes, "media").value_or("")),
                                         ElementEnd(tree.node(node))});
        } else if (ns == HtmlNamespace::Html && (name == "link" || name == "meta" || name == "base")) {
            const TagAttributes attributes = AttributesOf(tree, node);
            if (name == "link") {
                const std::optional<std::string_view> relation = FindAttribute(attributes, "rel");
                const std::optional<std::string_view> address = FindAttribute(attributes, "href");
                // The mere presence of "disabled" drops the link, whatever its value.
                if (relation && address && IsStyleSheetRelation(*relation) && IsCssLinkType(attributes) &&
                    !FindAttribute(attributes, "disabled"))
                    markup.sheets.push_back({true,
                                             {},
                                             std::string(Trimmed(*address)),
                                             std::string(FindAttribute(attributes, "media").value_or("")),
                                             ElementEnd(tree.node(node))});
            } else if (name == "meta" && !markup.colourScheme) {
                const std::optional<std::string_view> metaName = FindAttribute(attributes, "name");
                const std::optional<std::string_view> content = FindAttribute(attributes, "content");
                // A meta that lacks a name or content, or has another name, leaves colourScheme
                // unset, so a later one can still supply it.
                if (metaName && content && EqualsLowerAscii(Trimmed(*metaName), "color-scheme"))
                    markup.colourScheme = std::string(*content);
            } else if (name == "base" && !markup.base) {
                // A base without href does not count as the first; one with an empty href does,
                // and later ones are then ignored.
                if (const std::optional<std::string_view> address = FindAttribute(attributes, "href"))
                    markup.base = std::string(Trimmed(*address));
            }
        }
        // In document order without recursion: trees can be deep.
        if (tree.node(node).firstChild != NoHtmlNode) {
            node = tree.node(node).firstChild;
            continue;
        }
        // A node without children is followed by its next sibling, or by that of the nearest
        // ancestor that has one: after the last element in head the climb stops at head and goes
        // on to body. Past the root it reaches NoHtmlNode, which ends the outer loop.
        while (node != NoHtmlNode && tree.node(node).nextSibling == NoHtmlNode)
            node = tree.node(node).parent;
        node = node == NoHtmlNode ? NoHtmlNode : tree.node(node).nextSibling;
    }
}

} // namespace

// The comparison is exact, so lowerName must already be in lower case. An attribute with an empty
// value gives an empty view, and only a missing one gives nullopt. The view lasts as long as the
// attributes it came from.
std::optional<std::string_view> FindAttribute(const TagAttributes &attributes, std::string_view lowerName)
{
    for (const TagAttribute &attribute : attributes)
        if (attribute.name == lowerName)
            return attribute.value;
    return std::nullopt;
}

// Everything comes from the element tree, so that it is what HTML makes of the page.
PageMarkup ScanMarkup(std::string_view text)
{
    PageMarkup markup;
    markup.tree = HtmlTree::Build(text);
    const HtmlTree &tree = markup.tree;
    ReadHeadElements(tree, text, markup);
    const std::uint32_t html = ChildElement(tree, HtmlTree::Document, "html");
    const std::uint32_t body = html == NoHtmlNode ? NoHtmlNode : ChildElement(tree, html, "body");
    if (html != NoHtmlNode)
        markup.html = AttributesOf(tree, html);
    markup.quirks = tree.quirks();
    // The tree can have a body that no tag in the text opened; its startTag.end is 0, and hasBody
    // stays false though the element exists.
    markup.hasBody = body != NoHtmlNode && tree.node(body).startTag.end > 0;
    if (body != NoHtmlNode)
        markup.body = AttributesOf(tree, body);
    return markup;
}
