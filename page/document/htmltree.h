#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The elements of a page as HTML's tree construction builds them: implied
// html, head and body, end tags closing what HTML closes, misnested formatting elements
// re-parented, tables with content fostered out of them, template contents apart from the
// template's children, SVG and MathML. Text and comments are not kept; each element only
// knows whether text was put into it. Nodes live in one flat vector and point to each other
// by index; every element keeps where its tags and attributes stand in the page.

enum class HtmlNamespace : std::uint8_t { None, Html, Svg, MathMl };
enum class HtmlAttributeNamespace : std::uint8_t { None, XLink, Xml, Xmlns };

// With scripting on, as Chromium reads a page even when it runs no script, a noscript
// element holds text; with it off, elements.
enum class HtmlScripting { On, Off };

inline constexpr std::uint32_t NoHtmlNode = UINT32_MAX;

// Where something stands in the page: bytes [begin, end).
struct HtmlSourceRange {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

// Text the tree owns or a stretch of the page: a name not written in lower case, or a value
// whose character references were decoded, is kept in the tree's own text.
struct HtmlTextRef {
    std::uint32_t offset = 0;
    std::uint32_t length : 31 = 0; // a page's, and so its tree's own text, is far shorter
    bool owned : 1 = false;
};

struct HtmlAttribute {
    HtmlTextRef name; // local name, lower case or as SVG and MathML spell it
    HtmlTextRef value;
    HtmlSourceRange nameSource;
    HtmlSourceRange valueSource; // inside the quotes; empty at the name's end when there is no value
    std::uint32_t next = NoHtmlNode;
    HtmlAttributeNamespace ns = HtmlAttributeNamespace::None;
};

// The document (node 0), an element, or the content of a template (namespace None), which
// is the node right after its template. Nodes are packed: a page of nested tags holds one
// for every few bytes.
struct HtmlNode {
    std::uint32_t name : 24 = 0; // into the tree's names, fewer than a page has bytes
    HtmlNamespace ns : 2 = HtmlNamespace::None;
    bool hasText : 1 = false;
    std::uint32_t parent = NoHtmlNode;
    std::uint32_t firstChild = NoHtmlNode;
    std::uint32_t lastChild = NoHtmlNode;
    std::uint32_t previousSibling = NoHtmlNode;
    std::uint32_t nextSibling = NoHtmlNode;
    std::uint32_t firstAttribute = NoHtmlNode;
    // Empty where HTML implied the element; an implied html or body takes a later tag of its
    // name, which adds its attributes.
    HtmlSourceRange startTag;
    HtmlSourceRange endTag; // empty without one
};

class HtmlTree {
public:
    // Pages are read up to 16 MiB, so a 32-bit place suffices.
    static HtmlTree Build(std::string_view page, HtmlScripting scripting = HtmlScripting::On);

    static constexpr std::uint32_t Document = 0;
    std::size_t size() const { return m_nodes.size(); }
    const HtmlNode &node(std::uint32_t index) const { return m_nodes[index]; }
    std::string_view name(std::uint32_t index) const { return m_names[m_nodes[index].name]; }
    const HtmlAttribute &attribute(std::uint32_t index) const { return m_attributes[index]; }
    // A template's content, whose parent is the template; NoHtmlNode for any other node.
    std::uint32_t templateContent(std::uint32_t index) const
    {
        return index + 1 < m_nodes.size() && m_nodes[index + 1].ns == HtmlNamespace::None &&
                       m_nodes[index + 1].parent == index
                   ? index + 1
                   : NoHtmlNode;
    }
    std::string_view text(HtmlTextRef ref) const
    {
        return (ref.owned ? std::string_view(m_ownText) : m_page).substr(ref.offset, ref.length);
    }
    bool quirks() const { return m_quirks; }

private:
    friend class HtmlTreeBuilder;
    std::string_view m_page;
    std::vector<HtmlNode> m_nodes;
    std::vector<HtmlAttribute> m_attributes;
    std::vector<std::string> m_names;
    std::string m_ownText;
    bool m_quirks = false;
};

// The first child of `parent` that is the HTML element `name`, or NoHtmlNode.
inline std::uint32_t ChildElement(const HtmlTree &tree, std::uint32_t parent, std::string_view name)
{
    for (std::uint32_t child = tree.node(parent).firstChild; child != NoHtmlNode;
         child = tree.node(child).nextSibling)
        if (tree.node(child).ns == HtmlNamespace::Html && tree.name(child) == name)
            return child;
    return NoHtmlNode;
}
