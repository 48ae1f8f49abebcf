/*
 * Builds an HtmlTree from HtmlTokenizer's tokens by HTML's tree construction. build() pulls one
 * token at a time, and process() hands it to processForeign or to the handler of m_mode; handlers
 * may change the mode and pass the same token on. They share the stack of open elements m_open,
 * the list of formatting elements m_formatting, the template modes and flags such as
 * m_fosterParenting. The tree functions link nodes by index, because adding a node may move the
 * vector and end every reference into it. Some handlers also steer the tokenizer through
 * setTextMode, which has to happen before the next token is pulled.
 */
#include "document/htmltreebuilder.h"

#include "document/doctypequirks.h"
#include "document/foreignnames.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Stands in m_formatting between the entries of a cell, caption, template or object and those
// outside it. It is no node index, so code that reads an entry as a node has to test for it first.
constexpr std::uint32_t Marker = NoHtmlNode - 1;

using Names = TagSet;

// Compares tag names alone and knows nothing of the namespace: an SVG title and an HTML title look
// the same here, so callers check the element's namespace themselves or use isHtmlOneOf.
constexpr bool Contains(TagSet names, TagName name)
{
    return names.contains(name);
}

// Elements with rules of their own: they bound "any other end tag" and the adoption agency.
constexpr Names SpecialHtml = {
    "address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
    "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
    "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
    "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
    "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
    "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
    "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
    "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
    "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
    "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
    "ul",         "wbr",      "xmp"};

// Their start tags are entered in m_formatting, from which reconstructFormatting can reopen them,
// and their end tags go to the adoption agency. "a" and "nobr" have start rules of their own
// besides.
constexpr Names Formatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                              "nobr", "s", "small", "strike", "strong", "tt",   "u"};

// What generateImpliedEndTags may close without a written end tag. The template's end tag uses the
// longer list in generateAllImpliedEndTags, which adds the parts of a table.
constexpr Names ImpliedEndTags = {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};

// The end tag of one heading closes whichever heading is open, so "<h1>x</h2>" ends the h1.
constexpr Names Headings = {"h1", "h2", "h3", "h4", "h5", "h6"};

// Start tags in foreign content that leave it for HTML.
constexpr Names BreakoutTags = {
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};

struct ForeignAttribute {
    std::string_view qualified;
    std::string_view local;
    HtmlAttributeNamespace ns;
};

// Consulted for SVG and MathML elements only: there "xlink:href" becomes "href" in the XLink
// namespace, while on an HTML element the name stays "xlink:href" without a namespace.
constexpr ForeignAttribute ForeignAttributes[] = {
    {"xlink:actuate", "actuate", HtmlAttributeNamespace::XLink},
    {"xlink:arcrole", "arcrole", HtmlAttributeNamespace::XLink},
    {"xlink:href", "href", HtmlAttributeNamespace::XLink},
    {"xlink:role", "role", HtmlAttributeNamespace::XLink},
    {"xlink:show", "show", HtmlAttributeNamespace::XLink},
    {"xlink:title", "title", HtmlAttributeNamespace::XLink},
    {"xlink:type", "type", HtmlAttributeNamespace::XLink},
    {"xml:lang", "lang", HtmlAttributeNamespace::Xml},
    {"xml:space", "space", HtmlAttributeNamespace::Xml},
    {"xmlns", "xmlns", HtmlAttributeNamespace::Xmlns},
    {"xmlns:xlink", "xlink", HtmlAttributeNamespace::Xmlns},
};

// The page and the tree's own text are far shorter than the 2 GiB a reference can span.
HtmlTextRef TextRef(std::uint32_t offset, std::string_view text, bool owned)
{
    return {offset, static_cast<std::uint32_t>(text.size()) & 0x7FFFFFFF, owned};
}

// The part has to be a view into this page, as the result is the distance between the two first
// bytes; a view of any other text would give a meaningless place.
std::uint32_t Offset(std::string_view page, std::string_view part)
{
    return static_cast<std::uint32_t>(part.data() - page.data());
}

// A name's first eight bytes: most names are no longer, and those compare without a call.
std::uint64_t NameHead(std::string_view name)
{
    // Byte n goes to the bits from 8n up, so "td" gives 0x6474. That is also what a little-endian
    // load of the same bytes gives, and headOf relies on the two agreeing.
    std::uint64_t head = 0;
    const std::size_t count = std::min<std::size_t>(name.size(), 8);
    for (std::size_t index = 0; index < count; ++index)
        head |= std::uint64_t{static_cast<unsigned char>(name[index])} << (8 * index);
    return head;
}

// The head and the length, and a longer name's other bytes, so that the many names a hostile
// page may start alike do not share a slot.
std::size_t NameHash(std::string_view name, std::uint64_t head)
{
    std::uint64_t hash = (head ^ name.size()) * 0x9E3779B97F4A7C15u;
    for (std::size_t index = 8; index < name.size(); ++index)
        hash = (hash ^ static_cast<unsigned char>(name[index])) * 0x100000001B3u;
    // The multiplications carry differences upward, so the upper half is the better mixed one;
    // callers mask it down to the size of the table.
    return static_cast<std::size_t>(hash >> 32);
}

// Room for one more: past a few thousand, as many more as the rest of the page would hold at
// the rate read so far. A page of nested tags, whose vectors hold more than its bytes, would
// otherwise keep the old vector and one twice its size while doubling.
template <typename Item> void MakeRoom(std::vector<Item> &items, std::size_t read, std::size_t pageSize)
{
    const std::size_t size = items.size();
    if (size < items.capacity())
        return;
    // With 8192 items after 1 MiB of a 16 MiB page, growth by half would give 12304, while the
    // rate read so far gives 8192 * 16 + 512 = 131584, which is taken. Small vectors grow by half,
    // as a rate from so few items says little, and the test of read keeps the division from zero.
    std::size_t capacity = size + size / 2 + 16;
    if (size >= 4096 && read > 0)
        capacity = std::max(capacity, size * pageSize / read + size / 16);
    items.reserve(capacity);
}

// An empty part gives an empty range at its own place, so a missing attribute value still tells
// where it would stand.
HtmlSourceRange RangeOf(std::string_view page, std::string_view part)
{
    const std::uint32_t begin = Offset(page, part);
    return {begin, begin + static_cast<std::uint32_t>(part.size())};
}

} // namespace

// A builder serves one page: build() moves the tree out of it. The tree keeps a view of the page
// rather than a copy, so the page has to outlive the tree.
HtmlTree HtmlTree::Build(std::string_view page, HtmlScripting scripting)
{
    return HtmlTreeBuilder(page, scripting).build();
}

HtmlTreeBuilder::HtmlTreeBuilder(std::string_view page, HtmlScripting scripting)
    : m_page(page)
    , m_tokenizer(page)
    , m_scripting(scripting)
{
    m_tree.m_page = page;
    // Growing the node vector by doubling copies it and touches fresh pages each time, half
    // the build's time on a 16 MiB page of ordinary markup (an element about every 100 bytes).
    m_tree.m_nodes.reserve(page.size() / 64 + 16);
    // The number of slots stays a power of two, here and on doubling in intern, because the probes
    // wrap around with a mask of size - 1.
    m_nameSlots.assign(512, NameSlot());
    // The known names are interned before any name of the page, so the ids they get do not depend
    // on what the page holds.
    for (const std::string_view name : KnownTagNames)
        intern(name);
    // This has to be the first node made: HtmlTree::Document is the fixed index 0, and the html
    // element is appended there.
    newNode("#document", HtmlNamespace::None);
}

HtmlTree HtmlTreeBuilder::build()
{
    Token token;
    // The query is a plain function pointer, so the lambda captures nothing and gets the builder
    // back through the reader argument. It looks at the stack as it is when the tokenizer meets
    // "<![CDATA[", which is after all earlier tokens were handled; before any element is open the
    // answer is no.
    m_tokenizer.setCdataQuery(
        [](const void *reader) {
            const auto &builder = *static_cast<const HtmlTreeBuilder *>(reader);
            return !builder.m_open.empty() &&
                   builder.m_tree.m_nodes[builder.current()].ns != HtmlNamespace::Html;
        },
        this);
    while (!m_stopped) {
        const HtmlToken &raw = m_tokenizer.next();
        token.kind = raw.kind;
        // Points at the tokenizer's single token, which the next call of next() overwrites.
        // Handlers may read attributes through it, but nothing keeps it beyond the current token.
        token.raw = &raw;
        token.selfClosing = raw.selfClosing;
        token.name = TagName();
        token.lowerName = {};
        token.text = {};
        // The request to skip a newline holds for the very next token. Taking and clearing it here
        // means that in "<pre><b>" the tag uses it up, and a newline after the <b> is kept.
        const bool skipNewline = m_skipNewline;
        m_skipNewline = false;
        if (raw.kind == HtmlTokenKind::StartTag || raw.kind == HtmlTokenKind::EndTag) {
            token.lowerName = raw.nameLowered ? raw.name : Lowered(raw.name, m_lowerName);
            // An end tag's name that no element has stays out of the tree's names.
            token.name =
                raw.kind == HtmlTokenKind::StartTag ? intern(token.lowerName) : lookUp(token.lowerName);
            process(token);
            continue;
        }
        if (raw.kind != HtmlTokenKind::Text) {
            token.text = raw.source;
            process(token);
            continue;
        }
        // Text goes to the modes in runs that are all whitespace or hold none, as the modes
        // tell those apart; in the body, a cell or a caption all of it goes at once, as there
        // only whether it holds any but whitespace matters.
        std::string_view text = raw.source;
        // The page's line ends are not normalised, so "\r\n" has to go as one newline; testing the
        // single characters first would leave the "\n" behind as text.
        if (skipNewline && text.starts_with("\r\n"))
            text.remove_prefix(2);
        else if (skipNewline && !text.empty() && (text[0] == '\n' || text[0] == '\r'))
            text.remove_prefix(1);
        // Most text of a page goes into an element that holds text already, with nothing to
        // reopen: it changes nothing there.
        if (m_mode == Mode::InBody && !text.empty() && !m_framesetOk && !m_fosterParenting &&
            m_tree.m_nodes[current()].hasText && m_tree.m_nodes[current()].ns == HtmlNamespace::Html &&
            (m_formatting.empty() || m_formatting.back() == Marker || m_formatting.back() == current()))
            continue;
        if (!text.empty() && (m_mode == Mode::InBody || m_mode == Mode::Text || m_mode == Mode::InCell ||
                              m_mode == Mode::InCaption)) {
            token.kind = HtmlTokenKind::Text;
            token.text = text;
            // There a NUL is dropped or replaced and does not count as text either.
            token.whitespace = std::all_of(text.begin(), text.end(),
                                           [](char c) { return IsAsciiWhitespace(c) || c == '\0'; });
            process(token);
            continue;
        }
        // Before "<html>", for instance, "  a b" arrives as "  ", "a", " " and "b": the first is
        // ignored, and "a" makes the modes imply html, head and body. The mode can thus change
        // between runs of one text token.
        while (!text.empty() && !m_stopped) {
            const bool whitespace = IsAsciiWhitespace(text[0]);
            std::size_t length = 1;
            while (length < text.size() && IsAsciiWhitespace(text[length]) == whitespace)
                ++length;
            token.kind = HtmlTokenKind::Text;
            token.text = text.substr(0, length);
            token.whitespace = whitespace;
            process(token);
            text.remove_prefix(length);
        }
    }
    return std::move(m_tree);
}

// Nodes and the tree.

std::string_view HtmlTreeBuilder::Lowered(std::string_view name, std::string &into)
{
    // The result is a view of the buffer and lasts until the buffer's next use. Tag names and
    // attribute names have a buffer each, so lowering an attribute leaves the current token's
    // lowerName intact.
    into.assign(name);
    for (char &c : into)
        c = c == '\0' ? '?' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
    return into;
}

// A short name in the page is read with one load: the eight bytes from its first lie in the
// page, and those past its end are masked off.
std::uint64_t HtmlTreeBuilder::headOf(std::string_view name) const
{
    // Addresses are compared as integers because a name may also lie outside the page, as the
    // literals and lowered names do; those, names over eight bytes, and names within the last
    // bytes of the page take the byte-by-byte way.
    const auto at = reinterpret_cast<std::uintptr_t>(name.data());
    const auto page = reinterpret_cast<std::uintptr_t>(m_page.data());
    if (std::endian::native != std::endian::little || name.size() > 8 || at < page ||
        at - page + 8 > m_page.size())
        return NameHead(name);
    std::uint64_t head = 0;
    std::memcpy(&head, name.data(), 8);
    // A shift by 64 is undefined, hence the case of its own for eight bytes. For "td" the mask is
    // 0xFFFF and drops the six bytes that follow the name in the page.
    return name.size() == 8 ? head : head & ((std::uint64_t{1} << (8 * name.size())) - 1);
}

// Linear probing: the search starts at the hash's slot and ends at the name or at the first free
// slot. It needs at least one free slot to end at all, which intern provides by keeping half of
// them empty.
TagName HtmlTreeBuilder::lookUp(std::string_view name) const
{
    const std::uint64_t head = headOf(name);
    const std::size_t mask = m_nameSlots.size() - 1;
    for (std::size_t slot = NameHash(name, head) & mask;; slot = (slot + 1) & mask) {
        const NameSlot &entry = m_nameSlots[slot];
        if (entry.id == TagName::NoTag)
            return TagName();
        // For names of up to eight bytes, head and length are the whole name and settle it; only
        // longer ones need the stored text compared.
        if (entry.head == head && entry.length == name.size() &&
            (name.size() <= 8 || m_tree.m_names[entry.id] == name))
            return TagName(entry.id);
    }
}

// Gives each distinct name one id, its index in the tree's names, so that elements can be compared
// by number. Ids are never taken back or changed, also not when the table below grows.
TagName HtmlTreeBuilder::intern(std::string_view name)
{
    const TagName found = lookUp(name);
    if (found != TagName())
        return found;
    const auto index = static_cast<std::uint32_t>(m_tree.m_names.size());
    m_tree.m_names.emplace_back(name);
    // One counter of open elements per name, kept in step with m_names, so that push and
    // removeFromStack can index it by a node's name unchecked.
    m_openByName.push_back(0);
    // At most half the slots are taken, so that a probe ends soon.
    if (2 * m_tree.m_names.size() > m_nameSlots.size()) {
        // A slot depends on the mask, so every earlier name is placed anew when the table doubles;
        // the new name follows below with the rest already in.
        m_nameSlots.assign(2 * m_nameSlots.size(), NameSlot());
        for (std::uint32_t earlier = 0; earlier < index; ++earlier)
            placeName(earlier);
    }
    placeName(index);
    return TagName(index);
}

// Takes the first free slot from the hash on without looking for the name, so the caller makes
// sure it is not in the table yet. The head is computed bytewise here, as the text lies in m_names
// and not in the page.
void HtmlTreeBuilder::placeName(std::uint32_t index)
{
    const std::string_view name = m_tree.m_names[index];
    const std::uint64_t head = NameHead(name);
    const std::size_t mask = m_nameSlots.size() - 1;
    std::size_t slot = NameHash(name, head) & mask;
    while (m_nameSlots[slot].id != TagName::NoTag)
        slot = (slot + 1) & mask;
    m_nameSlots[slot] = {head, static_cast<std::uint32_t>(name.size()), index};
}

// The node belongs to no parent yet; the caller links it by the index returned. Any reference or
// pointer to a node taken before this call may be invalid after it.
std::uint32_t HtmlTreeBuilder::newNode(TagName name, HtmlNamespace ns)
{
    HtmlNode node;
    node.name = name.id() & 0xFFFFFF;
    node.ns = ns;
    MakeRoom(m_tree.m_nodes, m_tokenizer.position(), m_page.size());
    m_tree.m_nodes.push_back(node);
    return static_cast<std::uint32_t>(m_tree.m_nodes.size() - 1);
}

// A name or value that equals its source is stored as a place in the page, and only a text that
// differs is copied: "href" costs nothing, while "HREF" adds "href" to the tree's own text. The
// source has to be a view into the page.
HtmlTextRef HtmlTreeBuilder::keepText(std::string_view text, std::string_view source)
{
    if ((text.data() == source.data() && text.size() == source.size()) || text == source)
        return TextRef(Offset(m_page, source), source, false);
    const auto offset = static_cast<std::uint32_t>(m_tree.m_ownText.size());
    m_tree.m_ownText += text;
    return TextRef(offset, text, true);
}

// Appends the tag's attributes whose names the element lacks; `last` is its last attribute.
void HtmlTreeBuilder::addAttributes(std::uint32_t element, const Token &tag, std::uint32_t *last)
{
    const HtmlNamespace ns = m_tree.m_nodes[element].ns;
    const std::vector<HtmlRawAttribute> &raws = tag.raw->attributes;
    if (raws.empty())
        return;
    // A repeated name is dropped, compared in lower case as written. Few names are compared
    // one by one; a tag of many (a page may hold a million) goes through a set.
    const bool many = raws.size() > 16 || (*last != NoHtmlNode && raws.size() > 1);
    // The set starts with the names the element already has, because a later <html> or <body> tag
    // adds to an existing list and must not repeat any of them.
    if (many) {
        m_attributeNames.clear();
        for (std::uint32_t index = m_tree.m_nodes[element].firstAttribute; index != NoHtmlNode;
             index = m_tree.m_attributes[index].next)
            m_attributeNames.insert(LowerAscii(m_tree.text(m_tree.m_attributes[index].name)));
    }
    const auto repeated = [&](std::string_view lower, std::size_t position) {
        if (many)
            return !m_attributeNames.emplace(lower).second;
        for (std::uint32_t index = m_tree.m_nodes[element].firstAttribute; index != NoHtmlNode;
             index = m_tree.m_attributes[index].next)
            if (EqualsLowerAscii(m_tree.text(m_tree.m_attributes[index].name), lower))
                return true;
        return std::any_of(
            raws.begin(), raws.begin() + static_cast<std::ptrdiff_t>(position),
            [&](const HtmlRawAttribute &earlier) { return EqualsLowerAscii(earlier.name, lower); });
    };
    for (std::size_t position = 0; position < raws.size(); ++position) {
        const HtmlRawAttribute &raw = raws[position];
        // Names are mostly written in lower case: those are used where they stand.
        std::string_view lower = raw.name;
        if (std::any_of(lower.begin(), lower.end(),
                        [](char c) { return c == '\0' || (c >= 'A' && c <= 'Z'); }))
            lower = Lowered(raw.name, m_lowerAttribute);
        // The first one written wins: <a id=x id=y> keeps x, and the later one leaves no trace in
        // the tree.
        if (repeated(lower, position))
            continue;
        std::string_view local = lower;
        HtmlAttributeNamespace attributeNs = HtmlAttributeNamespace::None;
        if (ns == HtmlNamespace::Svg)
            local = SvgAttributeName(lower);
        else if (ns == HtmlNamespace::MathMl)
            local = MathMlAttributeName(lower);
        if (ns != HtmlNamespace::Html)
            for (const ForeignAttribute &foreign : ForeignAttributes)
                if (foreign.qualified == lower) {
                    local = foreign.local;
                    attributeNs = foreign.ns;
                }
        HtmlAttribute attribute;
        attribute.name = keepText(local, raw.name);
        // Most values hold no character reference: those are not copied to be decoded.
        attribute.value = raw.value.find('&') == std::string_view::npos
                              ? TextRef(Offset(m_page, raw.value), raw.value, false)
                              : keepText(DecodedAttributeValue(raw.value), raw.value);
        // The source ranges come from the raw attribute, so they show where the name and value
        // stand in the page even when the stored texts were lowered, respelled or decoded.
        attribute.nameSource = RangeOf(m_page, raw.name);
        attribute.valueSource = RangeOf(m_page, raw.value);
        attribute.ns = attributeNs;
        const auto index = static_cast<std::uint32_t>(m_tree.m_attributes.size());
        MakeRoom(m_tree.m_attributes, m_tokenizer.position(), m_page.size());
        m_tree.m_attributes.push_back(attribute);
        // Attributes form a list through next, in the order written. The last index is the
        // caller's variable, so a later tag can go on where the first stopped, without walking the
        // list.
        if (*last == NoHtmlNode)
            m_tree.m_nodes[element].firstAttribute = index;
        else
            m_tree.m_attributes[*last].next = index;
        *last = index;
    }
}

// A second <html> or <body> tag: its attributes the element lacks are added, and an element
// HTML implied takes it for its start tag, the first written.
void HtmlTreeBuilder::addLaterTag(std::uint32_t element, const Token &tag, std::uint32_t *last)
{
    HtmlNode &node = m_tree.m_nodes[element];
    // A written tag ends at 1 or later, so an end of 0 tells that HTML implied the element. Once a
    // tag is taken, further ones add attributes but leave the range alone.
    if (node.startTag.end == 0)
        node.startTag = RangeOf(m_page, tag.raw->source);
    addAttributes(element, tag, last);
}

std::uint32_t HtmlTreeBuilder::createElement(const Token &tag, HtmlNamespace ns)
{
    // SVG names are respelled first, "foreignobject" to "foreignObject", and interned again, since
    // the token holds the id of the lowered name. HTML and MathML elements use the token's id as
    // it is.
    const std::uint32_t element =
        newNode(ns == HtmlNamespace::Svg ? intern(SvgElementName(tag.lowerName)) : tag.name, ns);
    std::uint32_t last = NoHtmlNode;
    // Tokens the builder makes itself for implied elements have no raw token; their elements keep
    // an empty start tag and no attributes.
    if (tag.raw) {
        m_tree.m_nodes[element].startTag = RangeOf(m_page, tag.raw->source);
        if (!tag.raw->attributes.empty())
            addAttributes(element, tag, &last);
    }
    // Has to come right after the template itself, since templateContent looks at index + 1 and
    // nowhere else. The content names the template as its parent without being linked among its
    // children.
    if (ns == HtmlNamespace::Html && tag.name == "template")
        m_tree.m_nodes[newNode("#content", HtmlNamespace::None)].parent = element;
    return element;
}

std::uint32_t HtmlTreeBuilder::cloneElement(std::uint32_t element)
{
    // A copy and not a reference, as adding the clone may move the nodes. For the same reason each
    // attribute below is copied out before it is appended to the vector it came from.
    const HtmlNode original = m_tree.m_nodes[element];
    MakeRoom(m_tree.m_nodes, m_tokenizer.position(), m_page.size());
    m_tree.m_nodes.push_back(original);
    const auto clone = static_cast<std::uint32_t>(m_tree.m_nodes.size() - 1);
    HtmlNode &node = m_tree.m_nodes[clone];
    // The clone starts alone, without children, text or end tag, but keeps the original's name,
    // namespace and start tag, so both point to the same tag in the page.
    node.parent = node.firstChild = node.lastChild = node.previousSibling = node.nextSibling = NoHtmlNode;
    node.firstAttribute = NoHtmlNode;
    node.hasText = false;
    node.endTag = {};
    std::uint32_t last = NoHtmlNode;
    for (std::uint32_t index = original.firstAttribute; index != NoHtmlNode;
         index = m_tree.m_attributes[index].next) {
        // The attribute entries are duplicated because each carries its own link; the texts they
        // refer to are shared by both elements.
        HtmlAttribute copy = m_tree.m_attributes[index];
        copy.next = NoHtmlNode;
        const auto copied = static_cast<std::uint32_t>(m_tree.m_attributes.size());
        MakeRoom(m_tree.m_attributes, m_tokenizer.position(), m_page.size());
        m_tree.m_attributes.push_back(copy);
        if (last == NoHtmlNode)
            m_tree.m_nodes[clone].firstAttribute = copied;
        else
            m_tree.m_attributes[last].next = copied;
        last = copied;
    }
    return clone;
}

void HtmlTreeBuilder::detach(std::uint32_t child)
{
    // References are fine here, as unlinking adds no node. A node without a parent is left as it
    // is, which lets insertBefore call this for new nodes and moved ones alike.
    HtmlNode &node = m_tree.m_nodes[child];
    if (node.parent == NoHtmlNode)
        return;
    HtmlNode &parent = m_tree.m_nodes[node.parent];
    if (node.previousSibling != NoHtmlNode)
        m_tree.m_nodes[node.previousSibling].nextSibling = node.nextSibling;
    else
        parent.firstChild = node.nextSibling;
    if (node.nextSibling != NoHtmlNode)
        m_tree.m_nodes[node.nextSibling].previousSibling = node.previousSibling;
    else
        parent.lastChild = node.previousSibling;
    node.parent = node.previousSibling = node.nextSibling = NoHtmlNode;
}

// Moves or inserts: the child is first taken from wherever it stands. NoHtmlNode as the place
// appends at the end; any other place has to be a child of this parent, or the two lists of
// siblings get mixed.
void HtmlTreeBuilder::insertBefore(std::uint32_t parent, std::uint32_t child, std::uint32_t before)
{
    detach(child);
    HtmlNode &node = m_tree.m_nodes[child];
    node.parent = parent;
    if (before == NoHtmlNode) {
        node.previousSibling = m_tree.m_nodes[parent].lastChild;
        if (node.previousSibling != NoHtmlNode)
            m_tree.m_nodes[node.previousSibling].nextSibling = child;
        else
            m_tree.m_nodes[parent].firstChild = child;
        m_tree.m_nodes[parent].lastChild = child;
        return;
    }
    node.nextSibling = before;
    // The old neighbour is read before the next line overwrites it; in the other order the child
    // would become its own previous sibling.
    node.previousSibling = m_tree.m_nodes[before].previousSibling;
    m_tree.m_nodes[before].previousSibling = child;
    if (node.previousSibling != NoHtmlNode)
        m_tree.m_nodes[node.previousSibling].nextSibling = child;
    else
        m_tree.m_nodes[parent].firstChild = child;
}

void HtmlTreeBuilder::appendChild(std::uint32_t parent, std::uint32_t child)
{
    insertBefore(parent, child, NoHtmlNode);
}

void HtmlTreeBuilder::moveChildren(std::uint32_t from, std::uint32_t to)
{
    // Each append detaches the first child, so the loop runs until none is left and keeps their
    // order. The text flag moves along, because text has no nodes that could be moved.
    while (m_tree.m_nodes[from].firstChild != NoHtmlNode)
        appendChild(to, m_tree.m_nodes[from].firstChild);
    m_tree.m_nodes[to].hasText = m_tree.m_nodes[to].hasText || m_tree.m_nodes[from].hasText;
    m_tree.m_nodes[from].hasText = false;
}

// Gives the place where new content goes: into the target, by default the current node. While
// foster parenting is on and the target is a table or a row, which may not hold it, the place is
// in front of the table. For a template it is the template's content.
HtmlTreeBuilder::Place HtmlTreeBuilder::appropriatePlace(std::uint32_t target) const
{
    if (target == NoHtmlNode)
        target = current();
    Place place{target};
    if (m_fosterParenting && isHtmlOneOf(target, {"table", "tbody", "tfoot", "thead", "tr"})) {
        // The stack's size stands for "none found". The walk goes from the top and keeps the first
        // hit of each, so both are the innermost ones.
        std::size_t lastTemplate = m_open.size();
        std::size_t lastTable = m_open.size();
        for (std::size_t index = m_open.size(); index-- > 0;) {
            if (lastTemplate == m_open.size() && isHtml(m_open[index], "template"))
                lastTemplate = index;
            if (lastTable == m_open.size() && isHtml(m_open[index], "table"))
                lastTable = index;
        }
        // A template opened inside the table is nearer than the table, so the content belongs to
        // the template and is not fostered out of it.
        if (lastTemplate != m_open.size() && (lastTable == m_open.size() || lastTemplate > lastTable)) {
            place = {m_open[lastTemplate]};
        } else if (lastTable == m_open.size()) {
            place = {m_open[0]};
        } else if (m_tree.m_nodes[m_open[lastTable]].parent != NoHtmlNode) {
            // In "<div><table><b>" the b goes into the div, directly before the table, which is
            // how it ends up above the table on the page.
            place = {m_tree.m_nodes[m_open[lastTable]].parent, m_open[lastTable]};
        } else {
            // A table that has been taken out of the tree has no parent to insert into, so the
            // element below it on the stack takes the content.
            place = {m_open[lastTable - 1]};
        }
    }
    if (isHtml(place.parent, "template"))
        place = {m_tree.templateContent(place.parent)};
    return place;
}

void HtmlTreeBuilder::insertAt(Place place, std::uint32_t node)
{
    insertBefore(place.parent, node, place.before);
}

// As in Chromium, an element opened while more than MaxOpenDepth elements are open goes
// beside the current node rather than in it: nesting stops deepening the tree there, and walks
// up from any node stay short. Text still goes into the current node.
HtmlTreeBuilder::Place HtmlTreeBuilder::elementPlace() const
{
    Place place = appropriatePlace();
    // Three places are left alone: those in a stack that is not too deep, those before a fostered
    // table, where changing the parent would part it from its sibling, and those directly in the
    // document or a template's content.
    if (m_open.size() <= MaxOpenDepth || place.before != NoHtmlNode ||
        m_tree.m_nodes[place.parent].ns == HtmlNamespace::None)
        return place;
    const std::uint32_t grandparent = m_tree.m_nodes[place.parent].parent;
    if (grandparent != NoHtmlNode)
        place.parent = grandparent;
    return place;
}

// Creates, links and opens the element, in this order: the place is worked out while the old
// current node is still on top. Elements that hold nothing, such as br or meta, are popped by the
// caller right after.
std::uint32_t HtmlTreeBuilder::insertElement(const Token &tag, HtmlNamespace ns)
{
    const std::uint32_t element = createElement(tag, ns);
    insertAt(elementPlace(), element);
    push(element);
    return element;
}

void HtmlTreeBuilder::insertForeign(Token &tag, HtmlNamespace ns)
{
    insertElement(tag, ns);
    // A self-closing tag is honoured in foreign content only: "<svg/>" is closed at once, while
    // "<div/>" goes through insertElement and stays open like "<div>".
    if (tag.selfClosing)
        pop();
}

void HtmlTreeBuilder::insertText(std::string_view text)
{
    if (text.empty())
        return;
    const Place place = appropriatePlace();
    // Text leaves nothing but this flag. The place is worked out as for elements, so text fostered
    // out of a table marks the table's parent. The document itself is never marked.
    if (place.parent != HtmlTree::Document)
        m_tree.m_nodes[place.parent].hasText = true;
}

void HtmlTreeBuilder::setEndTag(std::uint32_t node, const Token &tag)
{
    // Callers may pass a start tag or a token they made up, for example when a second <a> closes
    // the first; no end tag is written then and the range stays empty. The raw kind counts, not
    // the token's, which a handler may have changed.
    if (!tag.raw || tag.raw->kind != HtmlTokenKind::EndTag)
        return;
    m_tree.m_nodes[node].endTag = RangeOf(m_page, tag.raw->source);
}

void HtmlTreeBuilder::stopParsing()
{
    m_stopped = true;
}

// The stack of open elements.

void HtmlTreeBuilder::push(std::uint32_t element)
{
    // Each change of m_open has to keep the counters in m_openByName right, as hasOpen answers
    // from them without looking at the stack. Only HTML elements are counted; the scope checks ask
    // for no others.
    m_open.push_back(element);
    if (m_tree.m_nodes[element].ns == HtmlNamespace::Html)
        ++m_openByName[m_tree.m_nodes[element].name];
}

void HtmlTreeBuilder::pop()
{
    removeFromStack(m_open.size() - 1);
}

// Also takes elements from the middle of the stack, as for a form or a formatting element closed
// while elements inside it stay open. The tree is not touched: closing an element changes only
// where later content goes.
void HtmlTreeBuilder::removeFromStack(std::size_t index)
{
    const std::uint32_t element = m_open[index];
    if (m_tree.m_nodes[element].ns == HtmlNamespace::Html)
        --m_openByName[m_tree.m_nodes[element].name];
    m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(index));
}

// Pops the nearest HTML element of this name and everything above it. Without such an element the
// whole stack would go, html included, so callers first make sure that one is open.
void HtmlTreeBuilder::popUntil(TagName name)
{
    while (!m_open.empty()) {
        const bool found = isHtml(current(), name);
        pop();
        if (found)
            return;
    }
}

void HtmlTreeBuilder::popUntilOneOf(Names names)
{
    while (!m_open.empty()) {
        const bool found = isHtmlOneOf(current(), names);
        pop();
        if (found)
            return;
    }
}

bool HtmlTreeBuilder::isHtml(std::uint32_t node, TagName name) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    return element.ns == HtmlNamespace::Html && element.name == name.id();
}

bool HtmlTreeBuilder::isHtmlOneOf(std::uint32_t node, Names names) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    return element.ns == HtmlNamespace::Html && names.contains(element.name);
}

// The namespace decides which list applies, so an SVG title is special by the SVG list, while an
// SVG element that shares its name with an HTML one, such as "a" or "style", is not.
bool HtmlTreeBuilder::isSpecial(std::uint32_t node) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    const TagName name(element.name);
    switch (element.ns) {
    case HtmlNamespace::Html:
        return Contains(SpecialHtml, name);
    case HtmlNamespace::MathMl:
        return Contains({"mi", "mo", "mn", "ms", "mtext", "annotation-xml"}, name);
    case HtmlNamespace::Svg:
        return Contains({"foreignObject", "desc", "title"}, name);
    case HtmlNamespace::None:
        return false;
    }
    return false;
}

// Tells where a search for an open element has to stop. Button scope adds button to the default
// list, so in "<p><button><p>" the inner p does not close the outer one; list item scope adds ol
// and ul, so an inner list does not close an outer li. Table scope knows three names and looks
// past all others.
bool HtmlTreeBuilder::isBoundary(std::uint32_t node, Scope scope) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    const TagName name(element.name);
    if (scope == Scope::Table)
        return isHtmlOneOf(node, {"html", "table", "template"});
    if (element.ns == HtmlNamespace::Html) {
        if (Contains({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"},
                     name))
            return true;
        if (scope == Scope::ListItem && (name == "ol" || name == "ul"))
            return true;
        return scope == Scope::Button && name == "button";
    }
    if (element.ns == HtmlNamespace::MathMl)
        return Contains({"mi", "mo", "mn", "ms", "mtext", "annotation-xml"}, name);
    return element.ns == HtmlNamespace::Svg && Contains({"foreignObject", "desc", "title"}, name);
}

bool HtmlTreeBuilder::hasOpen(TagName name) const
{
    // The bound covers an end tag's name that was never interned and so has no counter.
    return name.id() < m_openByName.size() && m_openByName[name.id()] > 0;
}

bool HtmlTreeBuilder::inScope(TagName name, Scope scope) const
{
    // Most answers are "no element of that name is open": told without walking the stack.
    if (!hasOpen(name))
        return false;
    for (std::size_t index = m_open.size(); index-- > 0;) {
        // The name is tested before the boundary, because an element can be both: a table is found
        // in table scope although it also ends that scope.
        if (isHtml(m_open[index], name))
            return true;
        if (isBoundary(m_open[index], scope))
            return false;
    }
    return false;
}

bool HtmlTreeBuilder::anyInScope(Names names, Scope scope) const
{
    // As in inScope, the counters settle the common case first; the walk is needed only when at
    // least one of the names is open somewhere.
    if (!names.any([this](TagName name) { return hasOpen(name); }))
        return false;
    for (std::size_t index = m_open.size(); index-- > 0;) {
        if (isHtmlOneOf(m_open[index], names))
            return true;
        if (isBoundary(m_open[index], scope))
            return false;
    }
    return false;
}

bool HtmlTreeBuilder::isOpen(std::uint32_t node) const
{
    return stackIndex(node) != m_open.size();
}

// Searches from the top and gives the stack's size when the node is not open, so callers compare
// with m_open.size() before they use the result.
std::size_t HtmlTreeBuilder::stackIndex(std::uint32_t node) const
{
    for (std::size_t index = m_open.size(); index-- > 0;)
        if (m_open[index] == node)
            return index;
    return m_open.size();
}

// With ul, li and p open, the end tag of li passes "li" as the exception: p is popped, then the
// loop stops at li, which the caller closes itself. Without an exception li would go as well.
void HtmlTreeBuilder::generateImpliedEndTags(TagName except)
{
    while (!m_open.empty() && isHtmlOneOf(current(), ImpliedEndTags) && !isHtml(current(), except))
        pop();
}

void HtmlTreeBuilder::generateAllImpliedEndTags()
{
    while (!m_open.empty() &&
           isHtmlOneOf(current(), {"caption", "colgroup", "dd", "dt", "li", "optgroup", "option", "p", "rb",
                                   "rp", "rt", "rtc", "tbody", "td", "tfoot", "th", "thead", "tr"}))
        pop();
}

void HtmlTreeBuilder::closeP()
{
    // Elements such as li or option that stand open inside the paragraph go first, then everything
    // up to the p. Callers check button scope before, so the p is known to be open.
    generateImpliedEndTags("p");
    popUntil("p");
}

void HtmlTreeBuilder::clearStackBackTo(Names names)
{
    // Ends at the latest at the html element at the bottom of the stack, since each caller has
    // "html" in its list; a list without it could empty the stack. The element found stays open.
    while (!isHtmlOneOf(current(), names))
        pop();
}

// The list of active formatting elements.

bool HtmlTreeBuilder::sameElement(std::uint32_t a, std::uint32_t b) const
{
    // Same name, namespace and attributes, whatever the order of the attributes: <b id=x class=y>
    // equals <b class=y id=x>. Values are compared as stored, with character references decoded.
    const HtmlNode &first = m_tree.m_nodes[a];
    const HtmlNode &second = m_tree.m_nodes[b];
    if (first.name != second.name || first.ns != second.ns)
        return false;
    std::size_t count = 0;
    for (std::uint32_t index = first.firstAttribute; index != NoHtmlNode;
         index = m_tree.m_attributes[index].next) {
        ++count;
        const HtmlAttribute &attribute = m_tree.m_attributes[index];
        bool found = false;
        for (std::uint32_t other = second.firstAttribute; other != NoHtmlNode && !found;
             other = m_tree.m_attributes[other].next) {
            const HtmlAttribute &candidate = m_tree.m_attributes[other];
            found = candidate.ns == attribute.ns &&
                    m_tree.text(candidate.name) == m_tree.text(attribute.name) &&
                    m_tree.text(candidate.value) == m_tree.text(attribute.value);
        }
        if (!found)
            return false;
    }
    // The first element's attributes were counted up and the second's are counted down. Each of
    // the first has been found in the second, so a remainder of 0 means the second holds no
    // others.
    for (std::uint32_t index = second.firstAttribute; index != NoHtmlNode;
         index = m_tree.m_attributes[index].next)
        --count;
    return count == 0;
}

void HtmlTreeBuilder::pushFormatting(std::uint32_t element)
{
    // At most three equal entries since the last marker: a fourth drops the earliest.
    if (element == Marker) {
        m_formatting.push_back(Marker);
        return;
    }
    std::size_t equal = 0;
    std::size_t earliest = m_formatting.size();
    // The walk goes backwards, so earliest ends up as the lowest matching index. In "<b><b><b><b>"
    // the fourth b finds three equal ones and removes the first from the list, though that element
    // stays open on the stack.
    for (std::size_t index = m_formatting.size(); index-- > 0 && m_formatting[index] != Marker;) {
        if (sameElement(m_formatting[index], element)) {
            ++equal;
            earliest = index;
        }
    }
    if (equal >= 3)
        m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(earliest));
    m_formatting.push_back(element);
}

// Reopens formatting that was closed along with a block. In "<p><b>x</p><p>y" the b leaves the
// stack with the first p but stays in the list, so before "y" a clone of it is opened in the
// second p.
void HtmlTreeBuilder::reconstructFormatting()
{
    if (m_formatting.empty() || m_formatting.back() == Marker || isOpen(m_formatting.back()))
        return;
    std::size_t entry = m_formatting.size() - 1;
    // Steps back to the first entry that follows a marker or a still open element. Entries before
    // that point are open already or belong outside the cell or object.
    while (entry > 0 && m_formatting[entry - 1] != Marker && !isOpen(m_formatting[entry - 1]))
        --entry;
    for (; entry < m_formatting.size(); ++entry) {
        const std::uint32_t element = cloneElement(m_formatting[entry]);
        insertAt(elementPlace(), element);
        push(element);
        // The clone replaces the closed element in the list, so that a later end tag and the next
        // reconstruction refer to the element that is open now.
        m_formatting[entry] = element;
    }
}

// Called when a cell, caption, template or object ends: what was formatted inside is not reopened
// after it. The marker goes as well, and the entries before it count again.
void HtmlTreeBuilder::clearFormattingToMarker()
{
    while (!m_formatting.empty()) {
        const std::uint32_t entry = m_formatting.back();
        m_formatting.pop_back();
        if (entry == Marker)
            return;
    }
}

std::size_t HtmlTreeBuilder::formattingIndex(std::uint32_t element) const
{
    for (std::size_t index = m_formatting.size(); index-- > 0;)
        if (m_formatting[index] == element)
            return index;
    return m_formatting.size();
}

// The adoption agency: misnested formatting elements are closed and reopened around the
// block they straddle. False when the tag is to be handled as any other end tag.
bool HtmlTreeBuilder::adoptionAgency(const Token &tag)
{
    const TagName subject = tag.name;
    // The simple case: the current node has the tag's name but is no longer in the list, for
    // instance after a fourth equal element pushed it out. Closing it is all there is to do.
    if (isHtml(current(), subject) && formattingIndex(current()) == m_formatting.size()) {
        setEndTag(current(), tag);
        pop();
        return true;
    }
    // Each pass moves the formatting element around one block. The limit of eight bounds the work
    // on deep misnesting; what is left after that stays open.
    for (int outer = 0; outer < 8; ++outer) {
        std::size_t formattingEntry = m_formatting.size();
        // Only entries after the last marker count, so an end tag inside a table cell cannot close
        // formatting begun outside the cell.
        for (std::size_t index = m_formatting.size(); index-- > 0 && m_formatting[index] != Marker;)
            if (isHtml(m_formatting[index], subject)) {
                formattingEntry = index;
                break;
            }
        if (formattingEntry == m_formatting.size())
            return false;
        const std::uint32_t formattingElement = m_formatting[formattingEntry];
        const std::size_t formattingStack = stackIndex(formattingElement);
        // The element is in the list but was closed with a block around it. Taking it from the
        // list is enough, as it would otherwise be reopened before the next text.
        if (formattingStack == m_open.size()) {
            m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(formattingEntry));
            return true;
        }
        // A cell, object or other boundary above the element keeps it out of scope; the end tag is
        // then ignored and handled, hence true.
        if ([&] {
                for (std::size_t index = m_open.size(); index-- > formattingStack;)
                    if (isBoundary(m_open[index], Scope::Default) && index != formattingStack)
                        return true;
                return false;
            }())
            return true;
        std::size_t furthestStack = m_open.size();
        // The block wanted is the special element nearest above the formatting element on the
        // stack: the outermost block inside it, which is the one the two tags straddle.
        for (std::size_t index = formattingStack + 1; index < m_open.size(); ++index)
            if (isSpecial(m_open[index])) {
                furthestStack = index;
                break;
            }
        // With no block in between, as in "<b><i>x</b>", everything down to the formatting element
        // is popped. The i stays in the list, so that it is reopened for the text that follows.
        if (furthestStack == m_open.size()) {
            setEndTag(formattingElement, tag);
            while (m_open.size() > formattingStack)
                pop();
            m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(formattingEntry));
            return true;
        }
        const std::uint32_t furthestBlock = m_open[furthestStack];
        // The formatting element is not at the bottom, where html stands, so there is an element
        // below it. The block will be moved there, out of the formatting element.
        const std::uint32_t commonAncestor = m_open[formattingStack - 1];
        // Marks the index in m_formatting where the new clone will go, so that its order relative
        // to the other entries is kept.
        std::size_t bookmark = formattingEntry;
        std::uint32_t node = furthestBlock;
        std::uint32_t lastNode = furthestBlock;
        std::size_t nodeStack = furthestStack;
        for (int inner = 1;; ++inner) {
            --nodeStack;
            node = m_open[nodeStack];
            if (node == formattingElement)
                break;
            std::size_t nodeEntry = formattingIndex(node);
            // After three steps down, further formatting elements are dropped from the list and
            // not cloned, which bounds the clones that one pass makes. An entry removed before the
            // bookmark shifts it by one.
            if (inner > 3 && nodeEntry != m_formatting.size()) {
                m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(nodeEntry));
                if (nodeEntry < bookmark)
                    --bookmark;
                nodeEntry = m_formatting.size();
            }
            if (nodeEntry == m_formatting.size()) {
                // Elements that are not in the list just leave the stack. nodeStack then names the
                // element that moved down into the gap, and the decrement at the top of the loop
                // steps to the one below.
                removeFromStack(nodeStack);
                continue;
            }
            const std::uint32_t clone = cloneElement(node);
            // The clone takes the original's place in both the list and the stack. It has the same
            // name, so the counters of open names need no change.
            m_formatting[nodeEntry] = clone;
            m_open[nodeStack] = clone;
            node = clone;
            // The first element cloned stands nearest to the block, and the new formatting clone
            // belongs directly after it in the list.
            if (lastNode == furthestBlock)
                bookmark = nodeEntry + 1;
            // Builds the chain from the inside out: the block goes into the first clone, that one
            // into the next, and so on down to the formatting element.
            appendChild(node, lastNode);
            lastNode = node;
        }
        // In "<b>1<p>2</b>3" this moves the p out of the b and into the body. The p's content then
        // goes into a clone of b inside the p, and the next pass closes that clone, so "3" lands
        // in the p unformatted. Under a table the chain is fostered.
        insertAt(appropriatePlace(commonAncestor), lastNode);
        const std::uint32_t clone = cloneElement(formattingElement);
        moveChildren(furthestBlock, clone);
        appendChild(furthestBlock, clone);
        const std::size_t oldEntry = formattingIndex(formattingElement);
        m_formatting.insert(m_formatting.begin() + static_cast<std::ptrdiff_t>(bookmark), clone);
        // The insertion above moved an old entry at or after the bookmark up by one. With the
        // bookmark 2 and the old entry 0, index 0 is erased; with both at 0, the old entry is at 1
        // by now.
        m_formatting.erase(m_formatting.begin() +
                           static_cast<std::ptrdiff_t>(oldEntry < bookmark ? oldEntry : oldEntry + 1));
        removeFromStack(stackIndex(formattingElement));
        m_open.insert(m_open.begin() + static_cast<std::ptrdiff_t>(stackIndex(furthestBlock) + 1), clone);
        // The clone goes directly above the block and not on top, so push is not used and its
        // counter has to be raised here.
        ++m_openByName[m_tree.m_nodes[clone].name];
    }
    return true;
}

// Closes the nearest element of this name unless a special element stands in between: in
// "<span><div></span>" the div stops the search and the end tag is ignored, while
// "<span><i></span>" closes both.
void HtmlTreeBuilder::anyOtherEndTag(const Token &tag)
{
    for (std::size_t index = m_open.size(); index-- > 0;) {
        const std::uint32_t node = m_open[index];
        if (isHtml(node, tag.name)) {
            generateImpliedEndTags(tag.name);
            setEndTag(node, tag);
            while (m_open.size() > index)
                pop();
            return;
        }
        if (isSpecial(node))
            return;
    }
}

// Works the mode out afresh from the open elements, after a table or template was closed or a
// select-like nesting made the old mode meaningless: the innermost element that tells a mode
// decides.
void HtmlTreeBuilder::resetInsertionMode()
{
    // Elements that set the mode wherever they stand; cells and head only above the bottom.
    struct NamedMode {
        TagName name;
        Mode mode;
    };
    static constexpr NamedMode Fixed[] = {
        {"tr", Mode::InRow},          {"tbody", Mode::InTableBody}, {"thead", Mode::InTableBody},
        {"tfoot", Mode::InTableBody}, {"caption", Mode::InCaption}, {"colgroup", Mode::InColumnGroup},
        {"table", Mode::InTable},     {"body", Mode::InBody},       {"frameset", Mode::InFrameset},
    };
    for (std::size_t index = m_open.size(); index-- > 0;) {
        const std::uint32_t node = m_open[index];
        const bool last = index == 0;
        if (isHtmlOneOf(node, {"td", "th"}) && !last) {
            m_mode = Mode::InCell;
            return;
        }
        for (const NamedMode &fixed : Fixed) {
            if (isHtml(node, fixed.name)) {
                m_mode = fixed.mode;
                return;
            }
        }
        if (isHtml(node, "template")) {
            // The innermost template's mode is on top of m_templateModes, as it is pushed and
            // popped with the template. Callers closing one pop its mode before they come here, or
            // the outer template would get the inner one's.
            m_mode = m_templateModes.back();
            return;
        }
        if (isHtml(node, "head") && !last) {
            m_mode = Mode::InHead;
            return;
        }
        if (isHtml(node, "html")) {
            // Without a head so far, the page is still before it. Otherwise the head has been seen
            // and the body has not begun, as an open body would have been met higher on the stack.
            m_mode = m_head == NoHtmlNode ? Mode::BeforeHead : Mode::AfterHead;
            return;
        }
        if (last) {
            m_mode = Mode::InBody;
            return;
        }
    }
}

bool HtmlTreeBuilder::isMathMlTextIntegrationPoint(std::uint32_t node) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    return element.ns == HtmlNamespace::MathMl &&
           Contains({"mi", "mo", "mn", "ms", "mtext"}, TagName(element.name));
}

// Where HTML content may stand inside foreign content. For annotation-xml it depends on the
// attribute "encoding", whose value is compared without regard to case; the attribute's name is
// stored lowered.
bool HtmlTreeBuilder::isHtmlIntegrationPoint(std::uint32_t node) const
{
    const HtmlNode &element = m_tree.m_nodes[node];
    const TagName name(element.name);
    if (element.ns == HtmlNamespace::Svg)
        return Contains({"foreignObject", "desc", "title"}, name);
    if (element.ns != HtmlNamespace::MathMl || name != "annotation-xml")
        return false;
    for (std::uint32_t index = element.firstAttribute; index != NoHtmlNode;
         index = m_tree.m_attributes[index].next) {
        const HtmlAttribute &attribute = m_tree.m_attributes[index];
        if (attribute.ns == HtmlAttributeNamespace::None && m_tree.text(attribute.name) == "encoding") {
            const std::string_view value = m_tree.text(attribute.value);
            return EqualsLowerAscii(value, "text/html") || EqualsLowerAscii(value, "application/xhtml+xml");
        }
    }
    return false;
}

// The dispatcher: HTML's rules or those of foreign content.

bool HtmlTreeBuilder::useForeignRules(const Token &token) const
{
    // False lets the insertion mode handle the token. That holds for HTML elements and, at an
    // integration point, for start tags and text, but end tags there still go to processForeign,
    // which can close the foreign element itself.
    if (m_open.empty() || token.kind == HtmlTokenKind::End)
        return false;
    const std::uint32_t node = current();
    const HtmlNode &element = m_tree.m_nodes[node];
    if (element.ns == HtmlNamespace::Html)
        return false;
    const bool start = token.kind == HtmlTokenKind::StartTag;
    const bool text = token.kind == HtmlTokenKind::Text;
    // "mglyph" and "malignmark" are the MathML elements that may stand in such text, so their
    // start tags stay foreign while others are read as HTML.
    if (isMathMlTextIntegrationPoint(node) &&
        ((start && token.name != "mglyph" && token.name != "malignmark") || text))
        return false;
    if (element.ns == HtmlNamespace::MathMl && TagName(element.name) == "annotation-xml" && start &&
        token.name == "svg")
        return false;
    return !(isHtmlIntegrationPoint(node) && (start || text));
}

void HtmlTreeBuilder::process(Token &token)
{
    if (useForeignRules(token))
        processForeign(token);
    else
        processInMode(m_mode, token);
}

void HtmlTreeBuilder::processForeign(Token &token)
{
    switch (token.kind) {
    case HtmlTokenKind::Text:
        // Only text that is more than whitespace and NULs rules out a later frameset. The text
        // itself goes into the current node either way.
        if (!token.whitespace && token.text.find_first_not_of('\0') != std::string_view::npos)
            m_framesetOk = false;
        insertText(token.text);
        return;
    case HtmlTokenKind::Comment:
    case HtmlTokenKind::Doctype:
    case HtmlTokenKind::End:
        return;
    case HtmlTokenKind::StartTag: {
        // A font tag leaves foreign content only with one of these three attributes, which mark
        // HTML's element; SVG has a font element of its own, which stays.
        const bool fontBreaksOut =
            token.name == "font" && std::any_of(token.raw->attributes.begin(), token.raw->attributes.end(),
                                                [](const HtmlRawAttribute &attribute) {
                                                    return EqualsLowerAscii(attribute.name, "color") ||
                                                           EqualsLowerAscii(attribute.name, "face") ||
                                                           EqualsLowerAscii(attribute.name, "size");
                                                });
        if (Contains(BreakoutTags, token.name) || fontBreaksOut) {
            // Pops out of the foreign content up to an HTML element or an integration point: in
            // "<svg><g><p>" both g and svg are closed and the p is put beside the svg. The mode
            // then handles the same tag.
            while (!m_open.empty() && m_tree.m_nodes[current()].ns != HtmlNamespace::Html &&
                   !isMathMlTextIntegrationPoint(current()) && !isHtmlIntegrationPoint(current()))
                pop();
            processInMode(m_mode, token);
            return;
        }
        // The new element takes the namespace of the current one, so everything below an svg is
        // SVG until HTML takes over again.
        insertForeign(token, m_tree.m_nodes[current()].ns);
        return;
    }
    case HtmlTokenKind::EndTag: {
        if (token.name == "br" || token.name == "p") {
            while (!m_open.empty() && m_tree.m_nodes[current()].ns != HtmlNamespace::Html &&
                   !isMathMlTextIntegrationPoint(current()) && !isHtmlIntegrationPoint(current()))
                pop();
            processInMode(m_mode, token);
            return;
        }
        // Looks down the stack for the name, as long as the elements are foreign. On meeting an
        // HTML element below the current node, the tag is handed to the insertion mode instead.
        for (std::size_t index = m_open.size(); index-- > 0;) {
            const std::uint32_t node = m_open[index];
            if (index + 1 < m_open.size() && m_tree.m_nodes[node].ns == HtmlNamespace::Html) {
                processInMode(m_mode, token);
                return;
            }
            // The tree may hold "foreignObject" where the token has "foreignobject", so ids would
            // not match and the names are compared without regard to case.
            if (EqualsLowerAscii(m_tree.m_names[m_tree.m_nodes[node].name], token.lowerName)) {
                setEndTag(node, token);
                while (m_open.size() > index)
                    pop();
                return;
            }
            if (index == 0)
                return;
        }
        return;
    }
    }
}

// Calls the handler and leaves m_mode alone. Handlers also call each other directly, which applies
// another mode's rules to one token without entering that mode, as inTable does with inBody.
void HtmlTreeBuilder::processInMode(Mode mode, Token &token)
{
    switch (mode) {
    case Mode::Initial:
        return initial(token);
    case Mode::BeforeHtml:
        return beforeHtml(token);
    case Mode::BeforeHead:
        return beforeHead(token);
    case Mode::InHead:
        return inHead(token);
    case Mode::InHeadNoscript:
        return inHeadNoscript(token);
    case Mode::AfterHead:
        return afterHead(token);
    case Mode::InBody:
        return inBody(token);
    case Mode::Text:
        return textMode(token);
    case Mode::InTable:
        return inTable(token);
    case Mode::InTableText:
        return inTableText(token);
    case Mode::InCaption:
        return inCaption(token);
    case Mode::InColumnGroup:
        return inColumnGroup(token);
    case Mode::InTableBody:
        return inTableBody(token);
    case Mode::InRow:
        return inRow(token);
    case Mode::InCell:
        return inCell(token);
    case Mode::InTemplate:
        return inTemplate(token);
    case Mode::AfterBody:
        return afterBody(token);
    case Mode::InFrameset:
        return inFrameset(token);
    case Mode::AfterFrameset:
        return afterFrameset(token);
    case Mode::AfterAfterBody:
        return afterAfterBody(token);
    case Mode::AfterAfterFrameset:
        return afterAfterFrameset(token);
    }
}

// The modes.

void HtmlTreeBuilder::initial(Token &token)
{
    if (token.kind == HtmlTokenKind::Text && token.whitespace)
        return;
    if (token.kind == HtmlTokenKind::Comment)
        return;
    if (token.kind == HtmlTokenKind::Doctype) {
        m_tree.m_quirks = IsQuirksDoctype(token.raw->name);
        m_mode = Mode::BeforeHtml;
        return;
    }
    // Any content before a doctype means there is none: the page is in quirks mode, which decides
    // whether a table closes an open paragraph. The token itself still has to be handled by the
    // next mode.
    m_tree.m_quirks = true;
    m_mode = Mode::BeforeHtml;
    beforeHtml(token);
}

void HtmlTreeBuilder::beforeHtml(Token &token)
{
    if (token.kind == HtmlTokenKind::Doctype || token.kind == HtmlTokenKind::Comment ||
        (token.kind == HtmlTokenKind::Text && token.whitespace))
        return;
    if (token.kind == HtmlTokenKind::StartTag && token.name == "html") {
        const std::uint32_t html = createElement(token, HtmlNamespace::Html);
        appendChild(HtmlTree::Document, html);
        push(html);
        m_htmlLast = NoHtmlNode;
        // Finds the last attribute once, so that a second <html> tag, met anywhere later, can
        // append to the list through m_htmlLast.
        for (std::uint32_t index = m_tree.m_nodes[html].firstAttribute; index != NoHtmlNode;
             index = m_tree.m_attributes[index].next)
            m_htmlLast = index;
        m_mode = Mode::BeforeHead;
        return;
    }
    // These four end tags imply the html element like any content does; every other end tag is
    // ignored here, and beforeHead repeats the same test.
    if (token.kind == HtmlTokenKind::EndTag && !Contains({"head", "body", "html", "br"}, token.name))
        return;
    const std::uint32_t html = newNode("html", HtmlNamespace::Html);
    appendChild(HtmlTree::Document, html);
    push(html);
    m_mode = Mode::BeforeHead;
    beforeHead(token);
}

// A head that HTML implies is made from a token that is no start tag. Either way m_head is
// remembered, since elements that belong in the head may still come after it was closed.
void HtmlTreeBuilder::insertHead(Token &tag)
{
    if (tag.kind == HtmlTokenKind::StartTag) {
        m_head = insertElement(tag);
        return;
    }
    m_head = newNode("head", HtmlNamespace::Html);
    insertAt(appropriatePlace(), m_head);
    push(m_head);
}

void HtmlTreeBuilder::beforeHead(Token &token)
{
    if (token.kind == HtmlTokenKind::Doctype || token.kind == HtmlTokenKind::Comment ||
        (token.kind == HtmlTokenKind::Text && token.whitespace))
        return;
    if (token.kind == HtmlTokenKind::StartTag && token.name == "html")
        return inBody(token);
    if (token.kind == HtmlTokenKind::StartTag && token.name == "head") {
        insertHead(token);
        m_mode = Mode::InHead;
        return;
    }
    if (token.kind == HtmlTokenKind::EndTag && !Contains({"head", "body", "html", "br"}, token.name))
        return;
    // Anything that does not fit before the head implies an empty one, and the token goes on to
    // inHead, which closes the head again if the token does not belong there either.
    Token implied;
    implied.kind = HtmlTokenKind::End;
    insertHead(implied);
    m_mode = Mode::InHead;
    inHead(token);
}

void HtmlTreeBuilder::startTextElement(Token &tag, HtmlTextMode mode)
{
    insertElement(tag);
    // The tokenizer has to know before the next token is read, or the element's text would be cut
    // into tags. It gets the name whose end tag ends the text.
    m_tokenizer.setTextMode(mode, m_tree.m_names[tag.name.id()]);
    // Text mode returns to m_mode, not to the mode whose rules were applied: a <style> passed on
    // from the body or from a table comes back there.
    m_originalMode = m_mode;
    m_mode = Mode::Text;
}

// Other modes pass tags such as style, script, title and template here to apply the same rules.
// Those are handled in the upper part and never reach the end, which closes the current node as
// the head.
void HtmlTreeBuilder::inHead(Token &token)
{
    if (token.kind == HtmlTokenKind::Text && token.whitespace) {
        insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::StartTag) {
        const TagName name = token.name;
        if (name == "html")
            return inBody(token);
        if (Contains({"base", "basefont", "bgsound", "link", "meta"}, name)) {
            insertElement(token);
            pop();
            return;
        }
        if (name == "title")
            return startTextElement(token, HtmlTextMode::RcData);
        if (name == "noframes" || name == "style")
            return startTextElement(token, HtmlTextMode::RawText);
        if (name == "noscript" && m_scripting == HtmlScripting::On)
            return startTextElement(token, HtmlTextMode::RawText);
        if (name == "noscript") {
            // With scripting off, its content is markup: in the head, only head elements.
            insertElement(token);
            m_mode = Mode::InHeadNoscript;
            return;
        }
        if (name == "script")
            return startTextElement(token, HtmlTextMode::ScriptData);
        if (name == "template") {
            insertElement(token);
            // The marker keeps formatting from outside out of the template, and the mode pushed
            // below says how its content is read until its first tag tells more. The end tag takes
            // back both, so they have to stay in pairs.
            pushFormatting(Marker);
            m_framesetOk = false;
            m_mode = Mode::InTemplate;
            m_templateModes.push_back(Mode::InTemplate);
            return;
        }
        if (name == "head")
            return;
    } else if (token.kind == HtmlTokenKind::EndTag) {
        const TagName name = token.name;
        if (name == "head") {
            setEndTag(current(), token);
            pop();
            m_mode = Mode::AfterHead;
            return;
        }
        if (name == "template") {
            if (!hasOpen("template"))
                return;
            // Table parts are closed here too, because a template may hold a bare row or cell.
            // What else is open inside the template goes with the popUntil below.
            generateAllImpliedEndTags();
            for (std::size_t index = m_open.size(); index-- > 0;)
                if (isHtml(m_open[index], "template")) {
                    setEndTag(m_open[index], token);
                    break;
                }
            popUntil("template");
            clearFormattingToMarker();
            // Before resetInsertionMode, which reads the top of this stack when an outer template
            // is still open.
            m_templateModes.pop_back();
            resetInsertionMode();
            return;
        }
        if (!Contains({"body", "html", "br"}, name))
            return;
    }
    // Whatever else comes closes the head without an end tag: for "<head><p>" the head is popped
    // and afterHead implies the body for the p.
    pop();
    m_mode = Mode::AfterHead;
    afterHead(token);
}

// Reached with scripting off only, for a noscript in the head. What is not allowed there closes
// the noscript and is handed to inHead, which may in turn close the head.
void HtmlTreeBuilder::inHeadNoscript(Token &token)
{
    if (token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::StartTag && token.name == "html")
        return inBody(token);
    if (token.kind == HtmlTokenKind::EndTag && token.name == "noscript") {
        setEndTag(current(), token);
        pop();
        m_mode = Mode::InHead;
        return;
    }
    if ((token.kind == HtmlTokenKind::Text && token.whitespace) || token.kind == HtmlTokenKind::Comment ||
        (token.kind == HtmlTokenKind::StartTag &&
         Contains({"basefont", "bgsound", "link", "meta", "noframes", "style"}, token.name)))
        return inHead(token);
    if ((token.kind == HtmlTokenKind::StartTag && (token.name == "head" || token.name == "noscript")) ||
        (token.kind == HtmlTokenKind::EndTag && token.name != "br"))
        return;
    pop();
    m_mode = Mode::InHead;
    inHead(token);
}

void HtmlTreeBuilder::afterHead(Token &token)
{
    if (token.kind == HtmlTokenKind::Text && token.whitespace) {
        insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::StartTag) {
        const TagName name = token.name;
        if (name == "html")
            return inBody(token);
        if (name == "body") {
            const std::uint32_t body = insertElement(token);
            // Keeps the last attribute for a second <body> tag, as beforeHtml does for html.
            for (std::uint32_t index = m_tree.m_nodes[body].firstAttribute; index != NoHtmlNode;
                 index = m_tree.m_attributes[index].next)
                m_bodyLast = index;
            m_framesetOk = false;
            m_mode = Mode::InBody;
            return;
        }
        if (name == "frameset") {
            insertElement(token);
            m_mode = Mode::InFrameset;
            return;
        }
        if (Contains({"base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style",
                      "template", "title"},
                     name)) {
            // The head is opened again for this one tag, so a <title> after "</head>" still lands
            // in the head.
            push(m_head);
            const std::uint32_t head = m_head;
            inHead(token);
            // The tag may have left its element open on top, as script, style and template do, so
            // the head is taken out by its index and not popped.
            const std::size_t index = stackIndex(head);
            if (index != m_open.size())
                removeFromStack(index);
            return;
        }
        if (name == "head")
            return;
    } else if (token.kind == HtmlTokenKind::EndTag) {
        if (token.name == "template")
            return inHead(token);
        if (!Contains({"body", "html", "br"}, token.name))
            return;
    }
    // An implied body leaves m_framesetOk as it is, unlike a written <body>, so a frameset can
    // still replace the body as long as nothing visible has come.
    const std::uint32_t body = newNode("body", HtmlNamespace::Html);
    insertAt(appropriatePlace(), body);
    push(body);
    m_mode = Mode::InBody;
    inBody(token);
}

void HtmlTreeBuilder::inBody(Token &token)
{
    switch (token.kind) {
    case HtmlTokenKind::Text: {
        if (token.text.find_first_not_of('\0') == std::string_view::npos)
            return;
        // Has to come before the text: formatting closed with an earlier block is opened again,
        // and the text then goes into its innermost clone.
        reconstructFormatting();
        insertText(token.text);
        if (!token.whitespace)
            m_framesetOk = false;
        return;
    }
    case HtmlTokenKind::Comment:
    case HtmlTokenKind::Doctype:
        return;
    case HtmlTokenKind::StartTag:
        return inBodyStartTag(token);
    case HtmlTokenKind::EndTag:
        return inBodyEndTag(token);
    case HtmlTokenKind::End:
        // The end of the page inside a template is left to inTemplate, which closes the templates
        // one after another before parsing stops.
        if (!m_templateModes.empty())
            return inTemplate(token);
        stopParsing();
        return;
    }
}

// The rules are tried in order and the first that fits ends the handling. Tags without a rule of
// their own reach the end, where they are opened as ordinary elements.
void HtmlTreeBuilder::inBodyStartTag(Token &token)
{
    const TagName name = token.name;
    if (name == "html") {
        if (!hasOpen("template"))
            addLaterTag(m_open[0], token, &m_htmlLast);
        return;
    }
    if (Contains({"base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style", "template",
                  "title"},
                 name))
        return inHead(token);
    if (name == "body") {
        if (m_open.size() < 2 || !isHtml(m_open[1], "body") || hasOpen("template"))
            return;
        m_framesetOk = false;
        addLaterTag(m_open[1], token, &m_bodyLast);
        return;
    }
    if (name == "frameset") {
        // A frameset replaces the body only while nothing but whitespace and harmless tags has
        // come. The body's nodes stay in the vector but hang from no parent, and only html is left
        // open.
        if (m_open.size() < 2 || !isHtml(m_open[1], "body") || !m_framesetOk)
            return;
        detach(m_open[1]);
        while (m_open.size() > 1)
            pop();
        insertElement(token);
        m_mode = Mode::InFrameset;
        return;
    }
    if (Contains({"address", "article", "aside",   "blockquote", "center",     "details", "dialog",
                  "dir",     "div",     "dl",      "fieldset",   "figcaption", "figure",  "footer",
                  "header",  "hgroup",  "main",    "menu",       "nav",        "ol",      "p",
                  "search",  "section", "summary", "ul"},
                 name)) {
        // A block ends an open paragraph: in "<p>a<div>" the div becomes the p's sibling. Button
        // scope keeps a paragraph outside a button from being closed by a block inside it.
        if (inScope("p", Scope::Button))
            closeP();
        insertElement(token);
        return;
    }
    if (Contains(Headings, name)) {
        if (inScope("p", Scope::Button))
            closeP();
        // "<h1>a<h2>" makes two siblings rather than an h2 in the h1. Just a heading that is the
        // current node is closed; one further down stays open.
        if (isHtmlOneOf(current(), Headings))
            pop();
        insertElement(token);
        return;
    }
    if (name == "pre" || name == "listing") {
        if (inScope("p", Scope::Button))
            closeP();
        insertElement(token);
        // The first newline after the tag is not content, so that text may begin on a line of its
        // own; build() drops it from the next token.
        m_skipNewline = true;
        m_framesetOk = false;
        return;
    }
    if (name == "form") {
        const bool inTemplate = hasOpen("template");
        // Forms do not nest: while m_form is set, another <form> is ignored, also when the first
        // is no longer on the stack. Inside a template the rule does not hold and m_form is not
        // used.
        if (m_form != NoHtmlNode && !inTemplate)
            return;
        if (inScope("p", Scope::Button))
            closeP();
        const std::uint32_t form = insertElement(token);
        if (!inTemplate)
            m_form = form;
        return;
    }
    if (name == "li" || name == "dd" || name == "dt") {
        m_framesetOk = false;
        // Named lists: a braced list in a conditional would die with the expression.
        static const Names ListItem = {"li"};
        static const Names Definition = {"dd", "dt"};
        const Names closes = name == "li" ? ListItem : Definition;
        // Closes an earlier item of the same list: at the second tag of "<li>a<li>b" the first li
        // is found and popped with its content. dd and dt close each other.
        for (std::size_t index = m_open.size(); index-- > 0;) {
            const std::uint32_t node = m_open[index];
            if (isHtmlOneOf(node, closes)) {
                const TagName closing(m_tree.m_nodes[node].name);
                generateImpliedEndTags(closing);
                popUntil(closing);
                break;
            }
            // Any other special element ends the search, so in "<li><ul><li>" the ul keeps the
            // inner item from closing the outer one; address, div and p are looked past.
            if (isSpecial(node) && !isHtmlOneOf(node, {"address", "div", "p"}))
                break;
        }
        if (inScope("p", Scope::Button))
            closeP();
        insertElement(token);
        return;
    }
    if (name == "plaintext") {
        if (inScope("p", Scope::Button))
            closeP();
        insertElement(token);
        // From here on the rest of the page is one text, so no end tag can close the element.
        m_tokenizer.setTextMode(HtmlTextMode::PlainText, "plaintext");
        return;
    }
    if (name == "button") {
        if (inScope("button", Scope::Default)) {
            generateImpliedEndTags();
            popUntil("button");
        }
        reconstructFormatting();
        insertElement(token);
        m_framesetOk = false;
        return;
    }
    if (name == "a") {
        for (std::size_t index = m_formatting.size(); index-- > 0 && m_formatting[index] != Marker;) {
            if (isHtml(m_formatting[index], "a")) {
                const std::uint32_t open = m_formatting[index];
                // The token is made up and has no raw token behind it, so no end tag is recorded
                // on the link that is closed this way.
                Token end;
                end.kind = HtmlTokenKind::EndTag;
                end.name = "a";
                if (!adoptionAgency(end))
                    anyOtherEndTag(end);
                // The adoption agency may return early and leave the old link in the list or on
                // the stack. It is taken out of both, so that links never nest.
                const std::size_t entry = formattingIndex(open);
                if (entry != m_formatting.size())
                    m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(entry));
                const std::size_t stack = stackIndex(open);
                if (stack != m_open.size())
                    removeFromStack(stack);
                break;
            }
        }
        reconstructFormatting();
        pushFormatting(insertElement(token));
        return;
    }
    if (Contains(Formatting, name) && name != "nobr") {
        reconstructFormatting();
        pushFormatting(insertElement(token));
        return;
    }
    if (name == "nobr") {
        reconstructFormatting();
        if (inScope("nobr", Scope::Default)) {
            Token end;
            end.kind = HtmlTokenKind::EndTag;
            end.name = "nobr";
            if (!adoptionAgency(end))
                anyOtherEndTag(end);
            // Closing the old nobr may have closed other formatting with it, which is opened again
            // before the new one goes in.
            reconstructFormatting();
        }
        pushFormatting(insertElement(token));
        return;
    }
    if (Contains({"applet", "marquee", "object"}, name)) {
        reconstructFormatting();
        insertElement(token);
        // Formatting opened inside the element ends with it: its end tag clears the list back to
        // this marker.
        pushFormatting(Marker);
        m_framesetOk = false;
        return;
    }
    if (name == "table") {
        // In quirks mode the table stays inside the open paragraph; in standards mode it ends it.
        // The quirks flag is set once, from the doctype, before any element exists.
        if (!m_tree.m_quirks && inScope("p", Scope::Button))
            closeP();
        insertElement(token);
        m_framesetOk = false;
        m_mode = Mode::InTable;
        return;
    }
    if (Contains({"area", "br", "embed", "img", "keygen", "wbr"}, name)) {
        reconstructFormatting();
        insertElement(token);
        pop();
        m_framesetOk = false;
        return;
    }
    if (name == "input") {
        if (inScope("select", Scope::Default))
            popUntil("select");
        reconstructFormatting();
        insertElement(token);
        pop();
        const auto type = std::find_if(
            token.raw->attributes.begin(), token.raw->attributes.end(),
            [](const HtmlRawAttribute &attribute) { return EqualsLowerAscii(attribute.name, "type"); });
        // A hidden input shows nothing, so it does not rule out a later frameset; one without a
        // type, or with any other, does. find_if takes the first type attribute, the one that the
        // element keeps too.
        if (type == token.raw->attributes.end() ||
            !EqualsLowerAscii(DecodedAttributeValue(type->value), "hidden"))
            m_framesetOk = false;
        return;
    }
    if (Contains({"param", "source", "track"}, name)) {
        insertElement(token);
        pop();
        return;
    }
    if (name == "hr") {
        if (inScope("p", Scope::Button))
            closeP();
        if (inScope("select", Scope::Default))
            generateImpliedEndTags();
        insertElement(token);
        pop();
        m_framesetOk = false;
        return;
    }
    if (name == "image") {
        // "image" is read as "img" throughout: the name in the token is replaced and the rules are
        // run again, so the tree never holds an HTML element called image.
        token.name = "img";
        return inBodyStartTag(token);
    }
    if (name == "textarea") {
        insertElement(token);
        m_tokenizer.setTextMode(HtmlTextMode::RcData, "textarea");
        m_skipNewline = true;
        // Saved before m_mode changes below. This repeats startTextElement with the newline
        // skipped in addition.
        m_originalMode = m_mode;
        m_framesetOk = false;
        m_mode = Mode::Text;
        return;
    }
    if (name == "xmp") {
        if (inScope("p", Scope::Button))
            closeP();
        reconstructFormatting();
        m_framesetOk = false;
        return startTextElement(token, HtmlTextMode::RawText);
    }
    if (name == "iframe") {
        m_framesetOk = false;
        return startTextElement(token, HtmlTextMode::RawText);
    }
    if (name == "noembed" || (name == "noscript" && m_scripting == HtmlScripting::On))
        return startTextElement(token, HtmlTextMode::RawText);
    // A select holds any content, as Chromium parses it; a select or input inside one closes it.
    if (name == "select") {
        // A select inside a select acts as the end tag of the outer one and opens nothing itself.
        if (inScope("select", Scope::Default)) {
            popUntil("select");
            return;
        }
        reconstructFormatting();
        insertElement(token);
        m_framesetOk = false;
        return;
    }
    if (name == "optgroup" || name == "option") {
        // Inside a select, an option closes an open option but stays in its optgroup, whereas an
        // optgroup closes both. Outside one, only an option that is the current node is closed.
        if (inScope("select", Scope::Default))
            generateImpliedEndTags(name == "option" ? TagName("optgroup") : TagName());
        else if (isHtml(current(), "option"))
            pop();
        reconstructFormatting();
        insertElement(token);
        return;
    }
    if (name == "rb" || name == "rtc") {
        if (inScope("ruby", Scope::Default))
            generateImpliedEndTags();
        insertElement(token);
        return;
    }
    if (name == "rp" || name == "rt") {
        // "rtc" is excepted so that an rt goes into an open rtc; "rb" and "rtc" themselves, above,
        // close it.
        if (inScope("ruby", Scope::Default))
            generateImpliedEndTags("rtc");
        insertElement(token);
        return;
    }
    if (name == "math" || name == "svg") {
        reconstructFormatting();
        insertForeign(token, name == "svg" ? HtmlNamespace::Svg : HtmlNamespace::MathMl);
        return;
    }
    // Parts of a table outside any table are ignored; their content is kept and goes into the
    // current node.
    if (Contains({"caption", "col", "colgroup", "frame", "head", "tbody", "td", "tfoot", "th", "thead", "tr"},
                 name))
        return;
    reconstructFormatting();
    insertElement(token);
}

void HtmlTreeBuilder::inBodyEndTag(Token &token)
{
    const TagName name = token.name;
    if (name == "template")
        return inHead(token);
    if (name == "body" || name == "html") {
        // The tag only changes the mode. Elements stay on the stack, so content that follows
        // "</body>" still finds the body open and is put into it.
        if (!inScope("body", Scope::Default))
            return;
        setEndTag(m_open.size() > 1 ? m_open[1] : m_open[0], token);
        m_mode = Mode::AfterBody;
        if (name == "html")
            afterBody(token);
        return;
    }
    if (Contains({"address", "article", "aside",  "blockquote", "button",   "center",     "details",
                  "dialog",  "dir",     "div",    "dl",         "fieldset", "figcaption", "figure",
                  "footer",  "header",  "hgroup", "listing",    "main",     "menu",       "nav",
                  "ol",      "pre",     "search", "section",    "summary",  "ul"},
                 name)) {
        if (!inScope(name, Scope::Default))
            return;
        // Closes an open p, li and the like inside the element first. The elements in this list
        // are no implied end tags themselves, so the one looked for below is still on the stack.
        generateImpliedEndTags();
        for (std::size_t index = m_open.size(); index-- > 0;)
            if (isHtml(m_open[index], name)) {
                setEndTag(m_open[index], token);
                break;
            }
        popUntil(name);
        return;
    }
    if (name == "select") {
        if (!inScope("select", Scope::Default))
            return;
        for (std::size_t index = m_open.size(); index-- > 0;)
            if (isHtml(m_open[index], "select")) {
                setEndTag(m_open[index], token);
                break;
            }
        popUntil("select");
        return;
    }
    if (name == "form") {
        if (hasOpen("template")) {
            if (!inScope("form", Scope::Default))
                return;
            generateImpliedEndTags();
            popUntil("form");
            return;
        }
        // The form is forgotten in any case, even when it turns out not to be in scope, so that a
        // later <form> is accepted again.
        const std::uint32_t form = m_form;
        m_form = NoHtmlNode;
        if (form == NoHtmlNode)
            return;
        const std::size_t index = stackIndex(form);
        bool scoped = false;
        for (std::size_t at = m_open.size(); at-- > 0;) {
            if (m_open[at] == form) {
                scoped = true;
                break;
            }
            if (isBoundary(m_open[at], Scope::Default))
                break;
        }
        if (!scoped)
            return;
        generateImpliedEndTags();
        setEndTag(form, token);
        // Only the form leaves the stack; elements opened inside and not closed stay open above
        // it. The index is still right, because the implied end tags popped only what stood above
        // the form.
        removeFromStack(index);
        return;
    }
    if (name == "p") {
        // A "</p>" without an open paragraph makes an empty one: the p is inserted from a made-up
        // token and closed by the code below, which also gives it the end tag's range.
        if (!inScope("p", Scope::Button)) {
            Token open;
            open.kind = HtmlTokenKind::StartTag;
            open.name = "p";
            insertElement(open);
        }
        generateImpliedEndTags("p");
        for (std::size_t index = m_open.size(); index-- > 0;)
            if (isHtml(m_open[index], "p")) {
                setEndTag(m_open[index], token);
                break;
            }
        popUntil("p");
        return;
    }
    if (name == "li") {
        if (!inScope("li", Scope::ListItem))
            return;
        generateImpliedEndTags("li");
        popUntil("li");
        return;
    }
    if (name == "dd" || name == "dt") {
        if (!inScope(name, Scope::Default))
            return;
        generateImpliedEndTags(name);
        popUntil(name);
        return;
    }
    if (Contains(Headings, name)) {
        // The scope test asks for any heading, since the one that is open need not have the name
        // of the end tag.
        if (!anyInScope(Headings, Scope::Default))
            return;
        generateImpliedEndTags();
        popUntilOneOf(Headings);
        return;
    }
    if (Contains(Formatting, name)) {
        if (!adoptionAgency(token))
            anyOtherEndTag(token);
        return;
    }
    if (Contains({"applet", "marquee", "object"}, name)) {
        if (!inScope(name, Scope::Default))
            return;
        generateImpliedEndTags();
        popUntil(name);
        // Removes the marker that the start tag put in the list, along with the formatting left
        // open inside the element.
        clearFormattingToMarker();
        return;
    }
    if (name == "br") {
        // "</br>" is read as "<br>": the same token is turned into a start tag and handled as one.
        token.kind = HtmlTokenKind::StartTag;
        token.selfClosing = false;
        inBodyStartTag(token);
        return;
    }
    anyOtherEndTag(token);
}

// While this mode lasts, the tokenizer gives one text and then the element's own end tag, or the
// end of the page. At the end of the page the element is closed without an end tag, and the mode
// it came from handles the end.
void HtmlTreeBuilder::textMode(Token &token)
{
    if (token.kind == HtmlTokenKind::Text) {
        insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::End) {
        pop();
        m_mode = m_originalMode;
        return process(token);
    }
    if (token.kind == HtmlTokenKind::EndTag) {
        setEndTag(current(), token);
        pop();
        m_mode = m_originalMode;
    }
}

void HtmlTreeBuilder::inTable(Token &token)
{
    // Text directly in a table or row is held back until the whole run is known, because
    // whitespace may stay but anything else moves out of the table. The mode saved may be that of
    // a row or table body, whose handlers pass text on to this one.
    if (token.kind == HtmlTokenKind::Text &&
        isHtmlOneOf(current(), {"table", "tbody", "template", "tfoot", "thead", "tr"})) {
        m_pendingText.clear();
        m_pendingNonWhitespace = false;
        m_originalMode = m_mode;
        m_mode = Mode::InTableText;
        return inTableText(token);
    }
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::StartTag) {
        const TagName name = token.name;
        if (name == "caption") {
            clearStackBackTo({"table", "template", "html"});
            // Pushed before the caption is opened and taken back by inCaption, so that formatting
            // inside a caption ends there.
            pushFormatting(Marker);
            insertElement(token);
            m_mode = Mode::InCaption;
            return;
        }
        if (name == "colgroup") {
            clearStackBackTo({"table", "template", "html"});
            insertElement(token);
            m_mode = Mode::InColumnGroup;
            return;
        }
        if (name == "col") {
            clearStackBackTo({"table", "template", "html"});
            // A <col> directly in a table needs a group around it. The implied tag has no raw
            // token, so the colgroup gets no source range; the col itself is then handled in the
            // new mode.
            Token implied;
            implied.kind = HtmlTokenKind::StartTag;
            implied.name = "colgroup";
            insertElement(implied);
            m_mode = Mode::InColumnGroup;
            return inColumnGroup(token);
        }
        if (Contains({"tbody", "tfoot", "thead"}, name)) {
            clearStackBackTo({"table", "template", "html"});
            insertElement(token);
            m_mode = Mode::InTableBody;
            return;
        }
        // "<table><td>" gets the missing levels one at a time: a tbody is implied here,
        // inTableBody implies the tr, and inRow opens the cell. A <tr> needs just the first step.
        if (Contains({"td", "th", "tr"}, name)) {
            clearStackBackTo({"table", "template", "html"});
            Token implied;
            implied.kind = HtmlTokenKind::StartTag;
            implied.name = "tbody";
            insertElement(implied);
            m_mode = Mode::InTableBody;
            return inTableBody(token);
        }
        // Tables nest only through cells. A <table> directly in a table closes that one first, and
        // the tag is then processed again in the mode outside it.
        if (name == "table") {
            if (!inScope("table", Scope::Table))
                return;
            popUntil("table");
            resetInsertionMode();
            return process(token);
        }
        if (Contains({"style", "script", "template"}, name))
            return inHead(token);
        if (name == "input") {
            const auto type = std::find_if(
                token.raw->attributes.begin(), token.raw->attributes.end(),
                [](const HtmlRawAttribute &attribute) { return EqualsLowerAscii(attribute.name, "type"); });
            // A hidden input may stay in the table. Any other falls through to the end of the
            // function and is fostered in front of it.
            if (type != token.raw->attributes.end() &&
                EqualsLowerAscii(DecodedAttributeValue(type->value), "hidden")) {
                insertElement(token);
                pop();
                return;
            }
        }
        if (name == "form") {
            if (hasOpen("template") || m_form != NoHtmlNode)
                return;
            // The form is closed at once and stays empty, but m_form remembers it, so that another
            // <form> is ignored until an end tag clears it.
            m_form = insertElement(token);
            pop();
            return;
        }
    } else if (token.kind == HtmlTokenKind::EndTag) {
        const TagName name = token.name;
        if (name == "table") {
            if (!inScope("table", Scope::Table))
                return;
            for (std::size_t index = m_open.size(); index-- > 0;)
                if (isHtml(m_open[index], "table")) {
                    setEndTag(m_open[index], token);
                    break;
                }
            popUntil("table");
            resetInsertionMode();
            return;
        }
        if (Contains(
                {"body", "caption", "col", "colgroup", "html", "tbody", "td", "tfoot", "th", "thead", "tr"},
                name))
            return;
        if (name == "template")
            return inHead(token);
    } else if (token.kind == HtmlTokenKind::End) {
        return inBody(token);
    }
    // Whatever has no place in a table is handled by the body's rules with foster parenting on, so
    // "<table><b>" puts the b before the table. The flag holds for this one token and is cleared
    // right after.
    m_fosterParenting = true;
    inBody(token);
    m_fosterParenting = false;
}

void HtmlTreeBuilder::inTableText(Token &token)
{
    if (token.kind == HtmlTokenKind::Text) {
        if (token.text.find_first_not_of('\0') == std::string_view::npos)
            return;
        // The pieces are views into the page, so they stay valid over further tokens. Runs
        // consisting of NULs alone are dropped before.
        m_pendingText.push_back(token.text);
        m_pendingNonWhitespace = m_pendingNonWhitespace || !token.whitespace;
        return;
    }
    // One piece that is not whitespace moves them all: for "<table> a " the spaces go in front of
    // the table together with the "a". Whitespace alone stays in the table.
    if (m_pendingNonWhitespace) {
        m_fosterParenting = true;
        for (const std::string_view text : m_pendingText) {
            reconstructFormatting();
            insertText(text);
        }
        m_framesetOk = false;
        m_fosterParenting = false;
    } else {
        for (const std::string_view text : m_pendingText)
            insertText(text);
    }
    m_pendingText.clear();
    // Back to the table's mode first, so that the token that ended the text is handled there and
    // not in this mode again.
    m_mode = m_originalMode;
    process(token);
}

void HtmlTreeBuilder::inCaption(Token &token)
{
    const bool tableStart =
        token.kind == HtmlTokenKind::StartTag &&
        Contains({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"}, token.name);
    if ((token.kind == HtmlTokenKind::EndTag && (token.name == "caption" || token.name == "table")) ||
        tableStart) {
        // In a template's content there may be no caption to close, and the tag is then ignored.
        if (!inScope("caption", Scope::Table))
            return;
        generateImpliedEndTags();
        if (token.kind == HtmlTokenKind::EndTag && token.name == "caption")
            for (std::size_t index = m_open.size(); index-- > 0;)
                if (isHtml(m_open[index], "caption")) {
                    setEndTag(m_open[index], token);
                    break;
                }
        popUntil("caption");
        clearFormattingToMarker();
        m_mode = Mode::InTable;
        if (token.kind == HtmlTokenKind::EndTag && token.name == "caption")
            return;
        // Any tag but the caption's own end tag has closed the caption as a side effect and still
        // has to do its work in the table.
        return inTable(token);
    }
    if (token.kind == HtmlTokenKind::EndTag &&
        Contains({"body", "col", "colgroup", "html", "tbody", "td", "tfoot", "th", "thead", "tr"},
                 token.name))
        return;
    inBody(token);
}

void HtmlTreeBuilder::inColumnGroup(Token &token)
{
    if (token.kind == HtmlTokenKind::Text && token.whitespace) {
        insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::StartTag && token.name == "html")
        return inBody(token);
    if (token.kind == HtmlTokenKind::StartTag && token.name == "col") {
        insertElement(token);
        pop();
        return;
    }
    if (token.kind == HtmlTokenKind::EndTag && token.name == "colgroup") {
        // A template can be in this mode without a colgroup, after a bare <col>; there is nothing
        // to close then, and the same test below drops other content.
        if (!isHtml(current(), "colgroup"))
            return;
        setEndTag(current(), token);
        pop();
        m_mode = Mode::InTable;
        return;
    }
    if (token.kind == HtmlTokenKind::EndTag && token.name == "col")
        return;
    if ((token.kind == HtmlTokenKind::StartTag || token.kind == HtmlTokenKind::EndTag) &&
        token.name == "template")
        return inHead(token);
    if (token.kind == HtmlTokenKind::End)
        return inBody(token);
    if (!isHtml(current(), "colgroup"))
        return;
    // Other content ends the group without an end tag, and the table's rules decide what becomes
    // of it.
    pop();
    m_mode = Mode::InTable;
    inTable(token);
}

void HtmlTreeBuilder::inTableBody(Token &token)
{
    if (token.kind == HtmlTokenKind::StartTag && token.name == "tr") {
        clearStackBackTo({"tbody", "tfoot", "thead", "template", "html"});
        insertElement(token);
        m_mode = Mode::InRow;
        return;
    }
    if (token.kind == HtmlTokenKind::StartTag && (token.name == "th" || token.name == "td")) {
        clearStackBackTo({"tbody", "tfoot", "thead", "template", "html"});
        // A cell directly in a table body gets a row around it, made from a token without a raw
        // one; inRow then opens the cell.
        Token implied;
        implied.kind = HtmlTokenKind::StartTag;
        implied.name = "tr";
        insertElement(implied);
        m_mode = Mode::InRow;
        return inRow(token);
    }
    if (token.kind == HtmlTokenKind::EndTag && Contains({"tbody", "tfoot", "thead"}, token.name)) {
        if (!inScope(token.name, Scope::Table))
            return;
        clearStackBackTo({"tbody", "tfoot", "thead", "template", "html"});
        setEndTag(current(), token);
        pop();
        m_mode = Mode::InTable;
        return;
    }
    if ((token.kind == HtmlTokenKind::StartTag &&
         Contains({"caption", "col", "colgroup", "tbody", "tfoot", "thead"}, token.name)) ||
        (token.kind == HtmlTokenKind::EndTag && token.name == "table")) {
        // Without a table body in scope, as in a template that holds bare rows, the tag has
        // nothing to close and is ignored.
        if (!anyInScope({"tbody", "thead", "tfoot"}, Scope::Table))
            return;
        clearStackBackTo({"tbody", "tfoot", "thead", "template", "html"});
        // After the clearing the body is the current node, so this pop closes it; the table's
        // rules then take the same tag.
        pop();
        m_mode = Mode::InTable;
        return inTable(token);
    }
    if (token.kind == HtmlTokenKind::EndTag &&
        Contains({"body", "caption", "col", "colgroup", "html", "td", "th", "tr"}, token.name))
        return;
    inTable(token);
}

void HtmlTreeBuilder::inRow(Token &token)
{
    if (token.kind == HtmlTokenKind::StartTag && (token.name == "th" || token.name == "td")) {
        clearStackBackTo({"tr", "template", "html"});
        insertElement(token);
        m_mode = Mode::InCell;
        // Inner formatting ends with the cell: both inCell and closeCell clear the list back to
        // this marker.
        pushFormatting(Marker);
        return;
    }
    if (token.kind == HtmlTokenKind::EndTag && token.name == "tr") {
        if (!inScope("tr", Scope::Table))
            return;
        // Brings the row to the top, closing whatever is still open inside it, so that the lines
        // below record the end tag on the row itself.
        clearStackBackTo({"tr", "template", "html"});
        setEndTag(current(), token);
        pop();
        m_mode = Mode::InTableBody;
        return;
    }
    if ((token.kind == HtmlTokenKind::StartTag &&
         Contains({"caption", "col", "colgroup", "tbody", "tfoot", "thead", "tr"}, token.name)) ||
        (token.kind == HtmlTokenKind::EndTag && token.name == "table")) {
        if (!inScope("tr", Scope::Table))
            return;
        clearStackBackTo({"tr", "template", "html"});
        pop();
        m_mode = Mode::InTableBody;
        // "<tr>" after an open row comes this way: the old row is closed and the table body opens
        // the new one, making them siblings.
        return inTableBody(token);
    }
    if (token.kind == HtmlTokenKind::EndTag && Contains({"tbody", "tfoot", "thead"}, token.name)) {
        // The end tag of a section counts only when a section of that very name is open; a
        // "</thead>" inside a tbody is ignored and the row goes on.
        if (!inScope(token.name, Scope::Table) || !inScope("tr", Scope::Table))
            return;
        clearStackBackTo({"tr", "template", "html"});
        pop();
        m_mode = Mode::InTableBody;
        return inTableBody(token);
    }
    if (token.kind == HtmlTokenKind::EndTag &&
        Contains({"body", "caption", "col", "colgroup", "html", "td", "th"}, token.name))
        return;
    inTable(token);
}

// Closes a cell that has no end tag of its own, whichever of the two names it has. It leaves the
// mode at InRow, so callers hand the tag straight to inRow.
void HtmlTreeBuilder::closeCell()
{
    generateImpliedEndTags();
    popUntilOneOf({"td", "th"});
    clearFormattingToMarker();
    m_mode = Mode::InRow;
}

void HtmlTreeBuilder::inCell(Token &token)
{
    if (token.kind == HtmlTokenKind::EndTag && (token.name == "td" || token.name == "th")) {
        if (!inScope(token.name, Scope::Table))
            return;
        generateImpliedEndTags();
        for (std::size_t index = m_open.size(); index-- > 0;)
            if (isHtml(m_open[index], token.name)) {
                setEndTag(m_open[index], token);
                break;
            }
        popUntil(token.name);
        clearFormattingToMarker();
        m_mode = Mode::InRow;
        return;
    }
    if (token.kind == HtmlTokenKind::StartTag &&
        Contains({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"}, token.name)) {
        // The tag belongs to the row or further out and first ends the cell: in "<td>a<td>b" the
        // second cell becomes a sibling of the first.
        if (!anyInScope({"td", "th"}, Scope::Table))
            return;
        closeCell();
        return inRow(token);
    }
    if (token.kind == HtmlTokenKind::EndTag &&
        Contains({"body", "caption", "col", "colgroup", "html"}, token.name))
        return;
    if (token.kind == HtmlTokenKind::EndTag &&
        Contains({"table", "tbody", "tfoot", "thead", "tr"}, token.name)) {
        // An end tag for a table part that is not open around this cell is ignored, so the cell
        // stays open.
        if (!inScope(token.name, Scope::Table))
            return;
        closeCell();
        return inRow(token);
    }
    inBody(token);
}

void HtmlTreeBuilder::inTemplate(Token &token)
{
    if (token.kind == HtmlTokenKind::Text || token.kind == HtmlTokenKind::Comment ||
        token.kind == HtmlTokenKind::Doctype)
        return inBody(token);
    if (token.kind == HtmlTokenKind::StartTag) {
        const TagName name = token.name;
        if (Contains({"base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style",
                      "template", "title"},
                     name))
            return inHead(token);
        // The first tag shows what the template holds: "<template><td>" switches to InRow, where
        // the cell is accepted without a table or row around it, and "<template><div>" to InBody.
        Mode next = Mode::InBody;
        if (Contains({"caption", "colgroup", "tbody", "tfoot", "thead"}, name))
            next = Mode::InTable;
        else if (name == "col")
            next = Mode::InColumnGroup;
        else if (name == "tr")
            next = Mode::InTableBody;
        else if (name == "td" || name == "th")
            next = Mode::InRow;
        // Replaced in the stack as well, so that resetInsertionMode finds the same mode again
        // after something nested in the template was closed.
        m_templateModes.back() = next;
        m_mode = next;
        return process(token);
    }
    if (token.kind == HtmlTokenKind::EndTag) {
        if (token.name == "template")
            return inHead(token);
        return;
    }
    // The end of the page: each round closes the innermost template and processes the same token
    // again, until none is open and parsing stops.
    if (!hasOpen("template")) {
        stopParsing();
        return;
    }
    popUntil("template");
    clearFormattingToMarker();
    m_templateModes.pop_back();
    resetInsertionMode();
    process(token);
}

void HtmlTreeBuilder::afterBody(Token &token)
{
    if ((token.kind == HtmlTokenKind::Text && token.whitespace) ||
        (token.kind == HtmlTokenKind::StartTag && token.name == "html"))
        return inBody(token);
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype)
        return;
    if (token.kind == HtmlTokenKind::EndTag && token.name == "html") {
        setEndTag(m_open[0], token);
        m_mode = Mode::AfterAfterBody;
        return;
    }
    if (token.kind == HtmlTokenKind::End) {
        stopParsing();
        return;
    }
    // Content after the body's end is put back into it: the body and the elements left open in it
    // are still on the stack, so the body's rules go on as if it had not ended.
    m_mode = Mode::InBody;
    inBody(token);
}

void HtmlTreeBuilder::inFrameset(Token &token)
{
    if (token.kind == HtmlTokenKind::Text) {
        if (token.whitespace)
            insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::StartTag) {
        if (token.name == "html")
            return inBody(token);
        if (token.name == "frameset") {
            insertElement(token);
            return;
        }
        if (token.name == "frame") {
            insertElement(token);
            pop();
            return;
        }
        if (token.name == "noframes")
            return inHead(token);
        return;
    }
    if (token.kind == HtmlTokenKind::EndTag && token.name == "frameset") {
        // Just html is open, so there is no frameset to close; popping would empty the stack.
        if (m_open.size() == 1)
            return;
        setEndTag(current(), token);
        pop();
        // Framesets nest, and the mode is left only with the outermost one.
        if (!isHtml(current(), "frameset"))
            m_mode = Mode::AfterFrameset;
        return;
    }
    if (token.kind == HtmlTokenKind::End)
        stopParsing();
}

// After the outermost frameset only whitespace, a later <html> tag, <noframes> and the closing
// </html> have an effect; other text and tags are dropped.
void HtmlTreeBuilder::afterFrameset(Token &token)
{
    if (token.kind == HtmlTokenKind::Text) {
        if (token.whitespace)
            insertText(token.text);
        return;
    }
    if (token.kind == HtmlTokenKind::StartTag && token.name == "html")
        return inBody(token);
    if (token.kind == HtmlTokenKind::StartTag && token.name == "noframes")
        return inHead(token);
    if (token.kind == HtmlTokenKind::EndTag && token.name == "html") {
        m_mode = Mode::AfterAfterFrameset;
        return;
    }
    if (token.kind == HtmlTokenKind::End)
        stopParsing();
}

void HtmlTreeBuilder::afterAfterBody(Token &token)
{
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype ||
        (token.kind == HtmlTokenKind::Text && token.whitespace) ||
        (token.kind == HtmlTokenKind::StartTag && token.name == "html"))
        return inBody(token);
    if (token.kind == HtmlTokenKind::End) {
        stopParsing();
        return;
    }
    // As in afterBody, late content returns to the body, which is still open. This also holds
    // after "</html>".
    m_mode = Mode::InBody;
    inBody(token);
}

// Unlike afterAfterBody, this mode never goes back: apart from <noframes> and the attributes of a
// later <html> tag, content after the frameset page is dropped.
void HtmlTreeBuilder::afterAfterFrameset(Token &token)
{
    if (token.kind == HtmlTokenKind::Comment || token.kind == HtmlTokenKind::Doctype ||
        (token.kind == HtmlTokenKind::Text && token.whitespace) ||
        (token.kind == HtmlTokenKind::StartTag && token.name == "html"))
        return inBody(token);
    if (token.kind == HtmlTokenKind::StartTag && token.name == "noframes")
        return inHead(token);
    if (token.kind == HtmlTokenKind::End)
        stopParsing();
}
