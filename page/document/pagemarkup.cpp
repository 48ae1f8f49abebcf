#include "document/pagemarkup.h"

#include "document/htmltokenizer.h"
#include "document/htmltree.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Elements whose text the tokenizer does not read as markup, up to their end tag. The
// content of a template is markup, but inert: it is passed over the same way.
constexpr std::string_view RawTextElements[] = {"script", "style",   "title",    "textarea", "xmp",
                                                "iframe", "noembed", "noframes", "noscript", "template"};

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
    return !type || Trimmed(*type).empty() ||
           EqualsLowerAscii(Trimmed(type->substr(0, type->find(';'))), "text/css");
}

// The attributes of a start tag in lower case and decoded, a repeated name dropped.
TagAttributes AttributesOf(const HtmlToken &tag)
{
    TagAttributes attributes;
    attributes.reserve(tag.attributes.size());
    std::unordered_set<std::string> names; // a tag may hold millions of attributes
    for (const HtmlRawAttribute &attribute : tag.attributes) {
        std::string name = LowerAscii(attribute.name);
        if (names.insert(name).second)
            attributes.push_back({std::move(name), DecodedAttributeValue(attribute.value)});
    }
    return attributes;
}

// The first child of `parent` that is the HTML element `name`, or none.
std::uint32_t ChildElement(const HtmlTree &tree, std::uint32_t parent, std::string_view name)
{
    for (std::uint32_t child = tree.node(parent).firstChild; child != NoHtmlNode;
         child = tree.node(child).nextSibling)
        if (tree.node(child).ns == HtmlNamespace::Html && tree.name(child) == name)
            return child;
    return NoHtmlNode;
}

TagAttributes AttributesOf(const HtmlTree &tree, std::uint32_t element)
{
    TagAttributes attributes;
    for (std::uint32_t index = tree.node(element).firstAttribute; index != NoHtmlNode;
         index = tree.attribute(index).next)
        attributes.push_back({std::string(tree.text(tree.attribute(index).name)),
                              std::string(tree.text(tree.attribute(index).value))});
    return attributes;
}

// The style sheets, the colour scheme and the base address, read from the tokens;
// template contents and the text of raw text elements hide what they hold.
class MarkupScanner {
public:
    explicit MarkupScanner(std::string_view text)
        : m_tokenizer(text)
    {}

    PageMarkup scan()
    {
        while (true) {
            const HtmlToken &token = m_tokenizer.next();
            switch (token.kind) {
            case HtmlTokenKind::End:
                return m_markup;
            case HtmlTokenKind::StartTag:
                startTag(token);
                break;
            case HtmlTokenKind::Doctype:
            case HtmlTokenKind::Text:
            case HtmlTokenKind::EndTag:
            case HtmlTokenKind::Comment:
                break;
            }
        }
    }

private:
    static const std::string_view *RawTextElement(std::string_view name)
    {
        if (name.size() < 3 || name.size() > 9)
            return nullptr;
        for (const std::string_view &element : RawTextElements)
            if (EqualsLowerAscii(name, element))
                return &element;
        return nullptr;
    }

    // A start tag, and the text of a raw text element.
    void startTag(const HtmlToken &tag)
    {
        const std::string_view name = tag.name;
        const bool link = EqualsLowerAscii(name, "link");
        const bool meta = EqualsLowerAscii(name, "meta") && !m_markup.colourScheme;
        const bool base = EqualsLowerAscii(name, "base") && !m_markup.base;
        const bool style = EqualsLowerAscii(name, "style");
        if (EqualsLowerAscii(name, "plaintext")) {
            m_tokenizer.setTextMode(HtmlTextMode::PlainText, "plaintext");
            return;
        }
        const std::string_view *rawText = RawTextElement(name);
        TagAttributes attributes;
        if (link || meta || base || style)
            attributes = AttributesOf(tag);
        if (rawText) {
            // The text up to the end tag is no markup; without any, the end tag or the end
            // comes, which say nothing.
            m_tokenizer.setTextMode(*rawText == "script" ? HtmlTextMode::ScriptData : HtmlTextMode::RawText,
                                    *rawText);
            const HtmlToken &text = m_tokenizer.next();
            const std::string_view css = text.kind == HtmlTokenKind::Text ? text.source : std::string_view();
            if (style && IsCssStyleType(attributes))
                m_markup.sheets.push_back(
                    {false, css, {}, std::string(FindAttribute(attributes, "media").value_or(""))});
        } else if (link) {
            const std::optional<std::string_view> relation = FindAttribute(attributes, "rel");
            const std::optional<std::string_view> address = FindAttribute(attributes, "href");
            if (relation && address && IsStyleSheetRelation(*relation) && IsCssLinkType(attributes) &&
                !FindAttribute(attributes, "disabled"))
                m_markup.sheets.push_back({true,
                                           {},
                                           std::string(Trimmed(*address)),
                                           std::string(FindAttribute(attributes, "media").value_or(""))});
        } else if (meta) {
            const std::optional<std::string_view> metaName = FindAttribute(attributes, "name");
            const std::optional<std::string_view> content = FindAttribute(attributes, "content");
            if (metaName && content && EqualsLowerAscii(Trimmed(*metaName), "color-scheme"))
                m_markup.colourScheme = std::string(*content);
        } else if (base) {
            if (const std::optional<std::string_view> address = FindAttribute(attributes, "href"))
                m_markup.base = std::string(Trimmed(*address));
        }
    }

    HtmlTokenizer m_tokenizer;
    PageMarkup m_markup;
};

} // namespace

std::optional<std::string_view> FindAttribute(const TagAttributes &attributes, std::string_view lowerName)
{
    for (const TagAttribute &attribute : attributes)
        if (attribute.name == lowerName)
            return attribute.value;
    return std::nullopt;
}

// The html and body elements, what the body holds and the mode come from the element tree,
// so that they are what HTML makes of the page.
PageMarkup ScanMarkup(std::string_view text)
{
    PageMarkup markup = MarkupScanner(text).scan();
    markup.tree = HtmlTree::Build(text);
    const HtmlTree &tree = markup.tree;
    const std::uint32_t html = ChildElement(tree, HtmlTree::Document, "html");
    const std::uint32_t body = html == NoHtmlNode ? NoHtmlNode : ChildElement(tree, html, "body");
    if (html != NoHtmlNode)
        markup.html = AttributesOf(tree, html);
    markup.quirks = tree.quirks();
    markup.hasBody = body != NoHtmlNode && tree.node(body).startTag.end > 0;
    if (body != NoHtmlNode)
        markup.body = AttributesOf(tree, body);
    return markup;
}
