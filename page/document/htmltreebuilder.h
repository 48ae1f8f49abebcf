#pragma once

#include "document/htmltokenizer.h"
#include "document/htmltree.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The names the tree's rules speak of. The builder interns them first, in this order, so
// that each one's place among the tree's names is known when the builder is compiled.
// clang-format off
inline constexpr std::string_view KnownTagNames[] = {
    "#document", "#content", "a", "address", "annotation-xml", "applet", "area", "article", "aside",
    "b", "base", "basefont", "bgsound", "big", "blockquote", "body", "br", "button", "caption",
    "center", "code", "col", "colgroup", "dd", "desc", "details", "dialog", "dir", "div", "dl",
    "dt", "em", "embed", "fieldset", "figcaption", "figure", "font", "footer", "foreignObject",
    "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup",
    "hr", "html", "i", "iframe", "image", "img", "input", "keygen", "li", "link", "listing", "main",
    "malignmark", "marquee", "math", "menu", "meta", "mglyph", "mi", "mn", "mo", "ms", "mtext",
    "nav", "nobr", "noembed", "noframes", "noscript", "object", "ol", "optgroup", "option", "p",
    "param", "plaintext", "pre", "rb", "rp", "rt", "rtc", "ruby", "s", "script", "search",
    "section", "select", "small", "source", "span", "strike", "strong", "style", "sub", "summary",
    "sup", "svg", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "title",
    "tr", "track", "tt", "u", "ul", "var", "wbr", "xmp"};
// clang-format on
inline constexpr std::uint32_t KnownTagCount = std::size(KnownTagNames);

// An interned element name: its place among the tree's names. A literal converts at compile
// time and must be a known name; a name no element has is NoTag.
class TagName {
public:
    static constexpr std::uint32_t NoTag = UINT32_MAX;
    constexpr TagName() = default;
    constexpr explicit TagName(std::uint32_t id)
        : m_id(id)
    {}
    consteval TagName(const char *name)
        : m_id(KnownIndex(name))
    {}
    static consteval std::uint32_t KnownIndex(std::string_view name)
    {
        for (std::uint32_t index = 0; index < KnownTagCount; ++index)
            if (KnownTagNames[index] == name)
                return index;
        throw "not a known tag name";
    }
    constexpr std::uint32_t id() const { return m_id; }
    friend constexpr bool operator==(TagName a, TagName b) { return a.m_id == b.m_id; }

private:
    std::uint32_t m_id = NoTag;
};

// A set of known names, made at compile time.
class TagSet {
public:
    consteval TagSet(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names) {
            const std::uint32_t id = TagName::KnownIndex(name);
            m_bits[id / 64] |= std::uint64_t{1} << (id % 64);
        }
    }
    constexpr bool contains(TagName name) const { return contains(name.id()); }
    constexpr bool contains(std::uint32_t id) const
    {
        return id < KnownTagCount && ((m_bits[id / 64] >> (id % 64)) & 1) != 0;
    }
    template <typename Visit> constexpr bool any(Visit visit) const
    {
        for (std::uint32_t word = 0; word < m_bits.size(); ++word)
            for (std::uint64_t bits = m_bits[word]; bits != 0; bits &= bits - 1)
                if (visit(TagName(word * 64 + static_cast<std::uint32_t>(std::countr_zero(bits)))))
                    return true;
        return false;
    }

private:
    std::array<std::uint64_t, (KnownTagCount + 63) / 64> m_bits{};
};

// Builds an HtmlTree from the tokens of a page, mode by mode as HTML's tree construction
// does. Used by HtmlTree::Build.
class HtmlTreeBuilder {
public:
    HtmlTreeBuilder(std::string_view page, HtmlScripting scripting);
    HtmlTree build();

private:
    enum class Mode {
        Initial,
        BeforeHtml,
        BeforeHead,
        InHead,
        InHeadNoscript,
        AfterHead,
        InBody,
        Text,
        InTable,
        InTableText,
        InCaption,
        InColumnGroup,
        InTableBody,
        InRow,
        InCell,
        InTemplate,
        AfterBody,
        InFrameset,
        AfterFrameset,
        AfterAfterBody,
        AfterAfterFrameset,
    };
    enum class Scope { Default, ListItem, Button, Table };

    // A token as the modes see it: a tag with its lower-case name, a run of text that is all
    // whitespace or holds none, a comment, a doctype, or the end.
    struct Token {
        HtmlTokenKind kind = HtmlTokenKind::End;
        TagName name;
        std::string_view lowerName; // a tag's name as written, in lower case and NUL as '?'
        const HtmlToken *raw = nullptr;
        std::string_view text;
        bool whitespace = false;
        bool selfClosing = false;
    };

    void process(Token &token);
    void processInMode(Mode mode, Token &token);
    void processForeign(Token &token);
    bool useForeignRules(const Token &token) const;

    void initial(Token &token);
    void beforeHtml(Token &token);
    void beforeHead(Token &token);
    void inHead(Token &token);
    void inHeadNoscript(Token &token);
    void afterHead(Token &token);
    void inBody(Token &token);
    void inBodyStartTag(Token &token);
    void inBodyEndTag(Token &token);
    void textMode(Token &token);
    void inTable(Token &token);
    void inTableText(Token &token);
    void inCaption(Token &token);
    void inColumnGroup(Token &token);
    void inTableBody(Token &token);
    void inRow(Token &token);
    void inCell(Token &token);
    void inTemplate(Token &token);
    void afterBody(Token &token);
    void inFrameset(Token &token);
    void afterFrameset(Token &token);
    void afterAfterBody(Token &token);
    void afterAfterFrameset(Token &token);

    // Nodes and the tree.
    std::uint32_t newNode(TagName name, HtmlNamespace ns);
    std::uint32_t createElement(const Token &tag, HtmlNamespace ns);
    std::uint32_t cloneElement(std::uint32_t element);
    void addAttributes(std::uint32_t element, const Token &tag, std::uint32_t *last);
    void addLaterTag(std::uint32_t element, const Token &tag, std::uint32_t *last);
    void appendChild(std::uint32_t parent, std::uint32_t child);
    void insertBefore(std::uint32_t parent, std::uint32_t child, std::uint32_t before);
    void detach(std::uint32_t child);
    void moveChildren(std::uint32_t from, std::uint32_t to);
    TagName intern(std::string_view name);
    TagName lookUp(std::string_view name) const;
    std::uint64_t headOf(std::string_view name) const;
    void placeName(std::uint32_t index);
    // In lower case, NUL as '?'.
    static std::string_view Lowered(std::string_view name, std::string &into);
    HtmlTextRef keepText(std::string_view text, std::string_view source);

    // Where a node goes: a parent and the child it goes before (none: at the end).
    struct Place {
        std::uint32_t parent;
        std::uint32_t before = NoHtmlNode;
    };
    Place appropriatePlace(std::uint32_t target = NoHtmlNode) const;
    static constexpr std::size_t MaxOpenDepth = 512;
    Place elementPlace() const;
    void insertAt(Place place, std::uint32_t node);
    std::uint32_t insertElement(const Token &tag, HtmlNamespace ns = HtmlNamespace::Html);
    void insertForeign(Token &tag, HtmlNamespace ns);
    void insertText(std::string_view text);
    void insertHead(Token &tag);
    void startTextElement(Token &tag, HtmlTextMode mode);

    // The stack of open elements and the list of active formatting elements.
    std::uint32_t current() const { return m_open.back(); }
    void push(std::uint32_t element);
    void pop();
    void popUntil(TagName name); // including it
    void popUntilOneOf(TagSet names);
    void removeFromStack(std::size_t index);
    bool isHtml(std::uint32_t node, TagName name) const;
    bool isHtmlOneOf(std::uint32_t node, TagSet names) const;
    bool isSpecial(std::uint32_t node) const;
    bool isBoundary(std::uint32_t node, Scope scope) const;
    bool inScope(TagName name, Scope scope) const;
    bool anyInScope(TagSet names, Scope scope) const;
    bool isOpen(std::uint32_t node) const;
    bool hasOpen(TagName name) const;
    std::size_t stackIndex(std::uint32_t node) const;
    void generateImpliedEndTags(TagName except = {});
    void generateAllImpliedEndTags();
    void closeP();
    void pushFormatting(std::uint32_t element);
    void reconstructFormatting();
    void clearFormattingToMarker();
    std::size_t formattingIndex(std::uint32_t element) const;
    bool adoptionAgency(const Token &tag);
    void anyOtherEndTag(const Token &tag);
    void clearStackBackTo(TagSet names);
    void resetInsertionMode();
    void closeCell();
    bool sameElement(std::uint32_t a, std::uint32_t b) const;
    bool isMathMlTextIntegrationPoint(std::uint32_t node) const;
    bool isHtmlIntegrationPoint(std::uint32_t node) const;
    void setEndTag(std::uint32_t node, const Token &tag);
    void stopParsing();

    std::string_view m_page;
    HtmlTokenizer m_tokenizer;
    HtmlScripting m_scripting;
    HtmlTree m_tree;
    // The names' places by hash, open addressing, each with the name's first bytes and length.
    struct NameSlot {
        std::uint64_t head = 0;
        std::uint32_t length = 0;
        std::uint32_t id = TagName::NoTag; // free
    };
    std::vector<NameSlot> m_nameSlots;
    std::string m_lowerName;
    std::string m_lowerAttribute;
    std::unordered_set<std::string> m_attributeNames; // a tag's, when it has many
    std::vector<std::uint32_t> m_openByName;          // how many open HTML elements have each name
    std::vector<std::uint32_t> m_open;
    std::vector<std::uint32_t> m_formatting; // a Marker at each cell, caption, template or object
    std::vector<Mode> m_templateModes;
    Mode m_mode = Mode::Initial;
    Mode m_originalMode = Mode::Initial;
    std::uint32_t m_head = NoHtmlNode;
    std::uint32_t m_form = NoHtmlNode;
    std::uint32_t m_htmlLast = NoHtmlNode; // the last attribute of the html element, and of the body
    std::uint32_t m_bodyLast = NoHtmlNode;
    bool m_framesetOk = true;
    bool m_fosterParenting = false;
    bool m_pendingNonWhitespace = false; // in table text
    std::vector<std::string_view> m_pendingText;
    bool m_stopped = false;
    bool m_skipNewline = false; // a line feed right after <pre>, <listing> or <textarea> is dropped
};
