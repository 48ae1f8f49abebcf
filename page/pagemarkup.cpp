/*
 * Walks a page's text from front to back and gathers what bears on its colours: the attributes of
 * the html and body tags, the style sheets in document order, the colour scheme, the base address,
 * quirks mode and whether the body holds elements. ScanMarkup gives the text to a MarkupScanner,
 * whose loop jumps from one '<' to the next and picks a handler by the character after it. The
 * handlers share one position, which they move forward, and a flag that tells whether the body has
 * begun. No tree is built, so nesting is not tracked, and where an attribute is repeated the first
 * one wins.
 */
#include "pagemarkup.h"

#include "csskeywords.h"
#include "pagetext.h"
#include "utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace {

// Elements whose text the tokenizer does not read as markup, up to their end tag. The
// content of a template is markup, but inert: it is passed over the same way.
constexpr std::string_view RawTextElements[] = {"script", "style",   "title",    "textarea", "xmp",
                                                "iframe", "noembed", "noframes", "noscript", "template"};

// Elements HTML puts in the head while the body has not begun; any other begins the body.
constexpr std::string_view HeadElements[] = {"base",  "basefont", "bgsound",  "link",
                                             "meta",  "noframes", "noscript", "script",
                                             "style", "title",    "template"};

// Start tags the body passes over without an element: they belong to tables and frames.
constexpr std::string_view IgnoredInBody[] = {"caption", "col",   "colgroup", "frame", "frameset", "tbody",
                                              "td",      "tfoot", "th",       "thead", "tr"};

// DecodedAttribute tries the entries in table order and takes the first that the text starts with,
// so a form with ';' has to stand before the same name without it; otherwise "&amp;" would leave
// its ';' behind.
struct NamedReference {
    std::string_view name; // with its ';' where HTML requires one
    // Written out as UTF-8, so 0xA0 becomes two bytes in the decoded value.
    char32_t codePoint;
};

// The named references a colour or a class name can plausibly hold; the rest of HTML's
// table names letters and symbols no colour is written with.
constexpr NamedReference NamedReferences[] = {
    {"amp;", '&'},       {"amp", '&'},     {"lt;", '<'},   {"lt", '<'},        {"gt;", '>'},
    {"gt", '>'},         {"quot;", '"'},   {"quot", '"'},  {"apos;", '\''},    {"nbsp;", 0xA0},
    {"nbsp", 0xA0},      {"num;", '#'},    {"lpar;", '('}, {"rpar;", ')'},     {"comma;", ','},
    {"period;", '.'},    {"colon;", ':'},  {"semi;", ';'}, {"percnt;", '%'},   {"excl;", '!'},
    {"sol;", '/'},       {"equals;", '='}, {"Tab;", '\t'}, {"NewLine;", '\n'}, {"lowbar;", '_'},
    {"hyphen;", 0x2010}, {"plus;", '+'}};

// An attribute value with its character references decoded, as the tokenizer decodes them
// in an attribute: a name without ';' followed by '=' or an alphanumeric stays as written.
std::string DecodedAttribute(std::string_view value)
{
    // Without a '&' there is nothing to decode, and the value is copied as it is.
    if (value.find('&') == std::string_view::npos)
        return std::string(value);
    std::string text;
    text.reserve(value.size());
    for (std::size_t position = 0; position < value.size();) {
        const char c = value[position];
        if (c != '&') {
            text += c;
            ++position;
            continue;
        }
        // What follows the '&'. The lengths below are counted in it, so each step forward adds 1
        // for the '&' itself.
        const std::string_view rest = value.substr(position + 1);
        if (!rest.empty() && rest[0] == '#') {
            const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
            // Index of the first digit in rest: after "#x" or after "#".
            std::size_t digits = hex ? 2 : 1;
            std::uint32_t number = 0;
            const std::size_t first = digits;
            for (; digits < rest.size(); ++digits) {
                const int digit = hex ? HexDigitValue(static_cast<unsigned char>(rest[digits]))
                                      : (IsAsciiDigit(rest[digits]) ? rest[digits] - '0' : -1);
                if (digit < 0)
                    break;
                // Capped just above the last code point, so a long run of digits can neither
                // overflow nor wrap round to a valid character; the cap itself fails the range
                // check below.
                number = std::min<std::uint32_t>(number * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                                 0x110000);
            }
            // No digit followed, as in "&#;" or "&#xg": the '&' is kept as text and reading goes
            // on right after it.
            if (digits == first) {
                text += c;
                ++position;
                continue;
            }
            char32_t codePoint = number;
            // Zero, surrogates and numbers past U+10FFFF are no characters that can be written, so
            // the replacement character stands for them.
            if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
                codePoint = U'\uFFFD';
            AppendUtf8(text, codePoint);
            // The closing ';' is optional and is swallowed when present. "&#35;fff" has rest
            // "#35;fff" and digits 3, so the position moves on by 1 + 3 + 1 = 5 and the result is
            // "#fff".
            position += 1 + digits + (digits < rest.size() && rest[digits] == ';' ? 1 : 0);
            continue;
        }
        bool found = false;
        for (const NamedReference &reference : NamedReferences) {
            if (!rest.starts_with(reference.name))
                continue;
            const std::size_t after = reference.name.size();
            // Keeps a query string such as "?a=1&lt=2" whole: "lt" matches but '=' follows, so the
            // '&' stays. Leaving the loop is enough, as no later entry begins with the same name.
            if (reference.name.back() != ';' && after < rest.size() &&
                (rest[after] == '=' || IsAsciiAlpha(rest[after]) || IsAsciiDigit(rest[after])))
                break;
            AppendUtf8(text, reference.codePoint);
            position += 1 + after;
            found = true;
            break;
        }
        if (!found) {
            text += c;
            ++position;
        }
    }
    return text;
}

// Whether rel names a style sheet that applies: "stylesheet", not "alternate stylesheet".
bool IsStyleSheetRelation(std::string_view relation)
{
    bool styleSheet = false;
    bool alternate = false;
    std::size_t position = 0;
    // Words may come in any order and any letter case. Whitespace at the end yields one empty
    // word, which matches neither name.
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
    // Nothing is trimmed here, so " text/css" with a leading space is refused, unlike for a link.
    return !type || type->empty() || EqualsLowerAscii(*type, "text/css");
}

// A linked sheet's type is a MIME type: text/css, with parameters and spaces around.
bool IsCssLinkType(const TagAttributes &attributes)
{
    const std::optional<std::string_view> type = FindAttribute(attributes, "type");
    // Without a ';' find gives npos and substr keeps the whole value. "text/css; charset=utf-8" is
    // cut to "text/css", and a value of nothing but whitespace counts as no type.
    return !type || Trimmed(*type).empty() ||
           EqualsLowerAscii(Trimmed(type->substr(0, type->find(';'))), "text/css");
}

// The public identifiers, in lower case, of the doctypes that keep a page in quirks mode, as
// HTML lists them; every one of IETF's HTML DTDs is among them.
constexpr std::string_view QuirksPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 ",
    "-//microsoft//dtd internet explorer 3.0 ",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

// Whether a doctype, the text between "<!doctype" and its '>', puts the page in quirks mode.
bool IsQuirksDoctype(std::string_view doctype)
{
    // The lambdas below all read from this one position, so the order in which they are called is
    // the order of the doctype's parts.
    std::size_t position = 0;
    const auto skipWhitespace = [&] {
        while (position < doctype.size() && IsAsciiWhitespace(doctype[position]))
            ++position;
    };
    const auto word = [&] {
        skipWhitespace();
        const std::size_t start = position;
        // A quote ends a word as well, so PUBLIC"..." without a space between still splits into
        // keyword and identifier.
        while (position < doctype.size() && !IsAsciiWhitespace(doctype[position]) &&
               doctype[position] != '"' && doctype[position] != '\'')
            ++position;
        return LowerAscii(doctype.substr(start, position - start));
    };
    // A quoted identifier; nothing when it is missing, and a quote left open forces quirks.
    bool unclosed = false;
    const auto identifier = [&]() -> std::optional<std::string> {
        skipWhitespace();
        if (position >= doctype.size() || (doctype[position] != '"' && doctype[position] != '\''))
            return std::nullopt;
        // The closing quote must be the same character as the opening one, so an identifier in
        // double quotes may hold an apostrophe.
        const std::size_t end = doctype.find(doctype[position], position + 1);
        if (end == std::string_view::npos) {
            unclosed = true;
            return std::nullopt;
        }
        // Lowered so that it can be compared with the lower-case identifiers in the table and
        // below.
        std::string text = LowerAscii(doctype.substr(position + 1, end - position - 1));
        position = end + 1;
        return text;
    };
    // An empty doctype gives an empty word and so quirks mode too.
    if (word() != "html")
        return true;
    const std::string keyword = word();
    std::optional<std::string> publicId;
    std::optional<std::string> systemId;
    if (keyword == "public") {
        publicId = identifier();
        if (!publicId)
            return true;
        // May be missing after a public identifier without forcing quirks by itself; unclosed
        // tells a missing one from one cut short.
        systemId = identifier();
    } else if (keyword == "system") {
        systemId = identifier();
        if (!systemId)
            return true;
    } else if (!keyword.empty()) {
        return true;
    }
    // Reached with unclosed set when the public identifier was complete but the system
    // identifier's quote never closed; the other cases have returned above.
    if (unclosed)
        return true;
    if (systemId == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd")
        return true;
    // The plain "<!doctype html>" ends here: its keyword is empty, there are no identifiers, and
    // the page is not in quirks mode.
    if (!publicId)
        return false;
    if (*publicId == "-//w3o//dtd w3 html strict 3.0//en//" ||
        *publicId == "-/w3c/dtd html 4.0 transitional/en" || *publicId == "html")
        return true;
    // Chromium takes an empty system identifier for none.
    if ((!systemId || systemId->empty()) && (publicId->starts_with("-//w3c//dtd html 4.01 frameset//") ||
                                             publicId->starts_with("-//w3c//dtd html 4.01 transitional//")))
        return true;
    // Prefixes leave the language at the end open: "-//w3c//dtd html 3.2 final//en" matches the
    // entry that stops after "final//". The 4.01 doctypes above are not in the table, so with a
    // system identifier they do not give quirks.
    return std::any_of(std::begin(QuirksPublicPrefixes), std::end(QuirksPublicPrefixes),
                       [&](std::string_view prefix) { return publicId->starts_with(prefix); });
}

// Good for one scan: the position, the body flag and the sets of names build up as it runs and are
// not reset. Handlers are entered with the position just after the '<' and have to leave it no
// further back, which is what makes the loop end.
class MarkupScanner {
public:
    explicit MarkupScanner(std::string_view text)
        : m_text(text)
    {}

    PageMarkup scan()
    {
        while (m_position < m_text.size()) {
            const void *found = std::memchr(m_text.data() + m_position, '<', m_text.size() - m_position);
            if (!found)
                break;
            const std::size_t open =
                static_cast<std::size_t>(static_cast<const char *>(found) - m_text.data());
            // Text matters only until the body begins. Text after the last '<' is not looked at,
            // since no tag follows it that the flag could affect.
            if (!m_inBody)
                noteText(m_text.substr(m_position, open - m_position));
            // Moved on before a handler is chosen, so even a '<' that opens nothing brings the
            // scan forward.
            m_position = open + 1;
            const char c = at(m_position);
            if (IsAsciiAlpha(c))
                startTag();
            else if (c == '/')
                endTag();
            else if (c == '!')
                markupDeclaration();
            else if (c == '?')
                skipPast('>');
            else
                m_inBody = true; // a '<' of text
        }
        return m_markup;
    }

private:
    // Lets the handlers look ahead without a bounds check. The '\0' past the end is no letter,
    // '/', '>' or '-', so those tests fail there; where the end itself matters, atEnd is asked.
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }
    bool atEnd() const { return m_position >= m_text.size(); }

    void skipPast(char c)
    {
        // A missing character takes the position to the end of the text, which ends the scan.
        const std::size_t found = m_text.find(c, m_position);
        m_position = found == std::string_view::npos ? m_text.size() : found + 1;
    }

    void skipWhitespace()
    {
        while (!atEnd() && IsAsciiWhitespace(m_text[m_position]))
            ++m_position;
    }

    std::string_view tagName()
    {
        // Stops at whitespace, '/' or '>' alone, so "a<b" is one name. The view keeps the page's
        // letter case, and callers compare it ignoring case.
        const std::size_t start = m_position;
        while (!atEnd() && !IsAsciiWhitespace(m_text[m_position]) && m_text[m_position] != '/' &&
               m_text[m_position] != '>')
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // From after the tag name to after its '>'; false when the text ends first.
    bool readAttributes(TagAttributes *keep)
    {
        std::unordered_set<std::string> names; // a tag may hold millions of attributes
        while (true) {
            skipWhitespace();
            if (atEnd())
                return false;
            const char c = m_text[m_position];
            if (c == '>') {
                ++m_position;
                return true;
            }
            // A '/' between attributes only separates them: "<body/text=red>" still has its text
            // attribute.
            if (c == '/') {
                ++m_position;
                continue;
            }
            // A name may begin with '=', and takes '"', '\'' and '<' as any other character.
            const std::size_t nameStart = m_position++;
            while (!atEnd() && !IsAsciiWhitespace(m_text[m_position]) && m_text[m_position] != '/' &&
                   m_text[m_position] != '>' && m_text[m_position] != '=')
                ++m_position;
            const std::string_view name = m_text.substr(nameStart, m_position - nameStart);
            skipWhitespace();
            std::string_view value;
            // Whitespace may stand on both sides of the '='. Without a '=' the value is empty and
            // the character found here begins the next attribute.
            if (at(m_position) == '=') {
                ++m_position;
                skipWhitespace();
                if (atEnd())
                    return false;
                const char quote = m_text[m_position];
                if (quote == '"' || quote == '\'') {
                    const std::size_t end = m_text.find(quote, m_position + 1);
                    if (end == std::string_view::npos)
                        return false;
                    // Whatever stands between the quotes belongs to the value, a '>' or a line
                    // break too.
                    value = m_text.substr(m_position + 1, end - m_position - 1);
                    // "<a href=>" takes neither branch: the value stays empty, and the next round
                    // sees the '>' and ends the tag.
                    m_position = end + 1;
                } else if (quote != '>') {
                    const std::size_t valueStart = m_position;
                    // A '/' does not end an unquoted value: in "<a href=x/>" the value is "x/".
                    while (!atEnd() && !IsAsciiWhitespace(m_text[m_position]) && m_text[m_position] != '>')
                        ++m_position;
                    value = m_text.substr(valueStart, m_position - valueStart);
                }
            }
            // The first of several attributes with the same name is kept. The name is lowered
            // because FindAttribute compares exactly.
            if (keep && names.insert(LowerAscii(name)).second)
                keep->push_back({LowerAscii(name), DecodedAttribute(value)});
        }
    }

    // Past the rest of a tag whose attributes do not matter. Most tags hold no quote and end
    // at the first '>'; only a quoted value can hide one, so a quote hands over to the
    // attribute reader.
    bool skipTagRest()
    {
        // Looks ahead with a position of its own. When a quote comes first, m_position still
        // stands after the tag name, so the attribute reader starts from there and can tell a
        // quoted value, as in title="a>b", from a quote inside a name or an unquoted value.
        for (std::size_t position = m_position; position < m_text.size(); ++position) {
            const char c = m_text[position];
            if (c == '>') {
                m_position = position + 1;
                return true;
            }
            if (c == '"' || c == '\'')
                return readAttributes(nullptr);
        }
        m_position = m_text.size();
        return false;
    }

    static const std::string_view *RawTextElement(std::string_view name)
    {
        // Turns away names too short or too long to match before any comparison. An element added
        // to the table with a length outside these bounds would never be found unless they are
        // widened.
        if (name.size() < 3 || name.size() > 9)
            return nullptr;
        for (const std::string_view &element : RawTextElements)
            if (EqualsLowerAscii(name, element))
                return &element;
        return nullptr;
    }

    // `names` holds those of `into`, kept apart so that many repeated tags stay linear.
    static void AddMissing(TagAttributes &into, std::unordered_set<std::string> &names, TagAttributes &from)
    {
        // A second tag adds what the first lacked and overrides nothing: "<body text=red><body
        // text=blue link=green>" gives text red and link green. The attributes are moved out, so
        // from is not to be used afterwards.
        for (TagAttribute &attribute : from)
            if (names.insert(attribute.name).second)
                into.push_back(std::move(attribute));
    }

    // Text that is not all whitespace begins the body.
    void noteText(std::string_view text)
    {
        // Assigns instead of adding to the flag, so it may be called only while the flag is false,
        // as scan does; later, whitespace between tags would clear it.
        m_inBody = std::any_of(text.begin(), text.end(), [](char c) { return !IsAsciiWhitespace(c); });
    }

    // Where HTML puts the element a start tag opens.
    void noteElement(std::string_view name)
    {
        // These two leave the flag alone: an html or head tag neither begins the body nor counts
        // as an element in it.
        if (EqualsLowerAscii(name, "html") || EqualsLowerAscii(name, "head"))
            return;
        // The body begins, but nothing is counted as an element inside it.
        if (EqualsLowerAscii(name, "body") || IsOneOf(name, IgnoredInBody)) {
            m_inBody = true;
            return;
        }
        // Depends on the flag: a style or link tag before the body is passed over here, while the
        // same tag later counts as an element of the body.
        if (!m_inBody && IsOneOf(name, HeadElements))
            return;
        m_inBody = true;
        m_markup.bodyHasElements = true;
        m_markup.bodyHasA = m_markup.bodyHasA || EqualsLowerAscii(name, "a");
    }

    // From '<' + letter: the tag, then the text of a raw text element.
    void startTag()
    {
        // Set before the tag is known to be complete, so a doctype after even a cut-off tag is
        // ignored.
        m_elementSeen = true;
        const std::string_view name = tagName();
        const bool body = EqualsLowerAscii(name, "body");
        const bool html = EqualsLowerAscii(name, "html");
        const bool link = EqualsLowerAscii(name, "link");
        // False once a colour scheme is stored, so the first meta that gives one wins and later
        // ones take the short path below. The base address on the next line works the same way.
        const bool meta = EqualsLowerAscii(name, "meta") && !m_markup.colourScheme;
        const bool base = EqualsLowerAscii(name, "base") && !m_markup.base;
        const bool plainText = EqualsLowerAscii(name, "plaintext");
        const std::string_view *rawText = RawTextElement(name);
        // The path for tags that carry nothing to collect; they still have to be noted, since they
        // may begin the body.
        if (!body && !html && !link && !meta && !base && !plainText && !rawText) {
            if (skipTagRest())
                noteElement(name);
            return;
        }
        TagAttributes attributes;
        // Other raw text elements and plaintext have their attributes read past but not stored.
        const bool keep = body || html || link || meta || base || (rawText && *rawText == "style");
        if (!readAttributes(keep ? &attributes : nullptr))
            return; // cut off: no tag
        // Called only once the whole tag has been read, so a tag cut off by the end of the text
        // does not begin the body.
        noteElement(name);
        if (body) {
            m_markup.hasBody = true;
            AddMissing(m_markup.body, m_bodyNames, attributes);
        } else if (html) {
            AddMissing(m_markup.html, m_htmlNames, attributes);
        } else if (link) {
            // FindAttribute tells a missing attribute from an empty one, which is why "disabled"
            // counts without a value.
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
            // A base tag without href stores nothing, so a later one that has it is still taken.
            if (const std::optional<std::string_view> address = FindAttribute(attributes, "href"))
                m_markup.base = std::string(Trimmed(*address));
        } else if (plainText) {
            // Nothing after this tag is markup any more, as plaintext has no end tag.
            m_position = m_text.size();
        } else {
            const std::size_t start = m_position;
            // Leaves the position on the '<' of the end tag, so the text from start up to it is
            // the element's content and scan then reads the end tag as usual. Without an end tag
            // the content runs to the end of the text.
            skipToEndTag(*rawText);
            if (*rawText == "style" && IsCssStyleType(attributes))
                m_markup.sheets.push_back({false,
                                           m_text.substr(start, m_position - start),
                                           {},
                                           std::string(FindAttribute(attributes, "media").value_or(""))});
        }
    }

    // To the '<' of "</element" followed by whitespace, '/' or '>', or to the end.
    void skipToEndTag(std::string_view element)
    {
        while (true) {
            const std::size_t found = m_text.find("</", m_position);
            if (found == std::string_view::npos) {
                m_position = m_text.size();
                return;
            }
            m_position = found;
            const std::size_t after = found + 2 + element.size();
            // The character after the name is checked so that "</styles>" does not end a style
            // element. At the end of the text at gives '\0', so "</style" with nothing behind it
            // does not match either.
            if (EqualsLowerAscii(m_text.substr(found + 2, element.size()), element) &&
                (IsAsciiWhitespace(at(after)) || at(after) == '/' || at(after) == '>'))
                return;
            m_position = found + 1;
        }
    }

    // From after "</".
    void endTag()
    {
        // Past the '/' on which scan chose this handler. End tags record nothing: they neither
        // begin the body nor end it.
        ++m_position;
        if (IsAsciiAlpha(at(m_position))) {
            tagName();
            // End tags may carry attributes too, and a quoted '>' in one must not end the tag
            // early.
            skipTagRest();
        } else if (at(m_position) == '>') {
            // "</>" is dropped whole. With any other character, as in "</3>", the text up to the
            // next '>' is passed over like a comment.
            ++m_position;
        } else if (!atEnd()) {
            skipPast('>');
        }
    }

    // From after "<!": a comment, a doctype or a bogus comment.
    void markupDeclaration()
    {
        ++m_position;
        if (m_text.substr(m_position, 2) != "--") {
            const std::size_t start = m_position;
            // Stops at the first '>' even inside quotes, so an identifier that holds one reaches
            // IsQuirksDoctype with its quote open.
            skipPast('>');
            // Only a doctype before every element sets the mode; later ones are ignored.
            constexpr std::string_view Doctype = "doctype";
            if (!m_elementSeen && !m_doctypeSeen &&
                EqualsLowerAscii(m_text.substr(start, Doctype.size()), Doctype)) {
                m_doctypeSeen = true;
                // Leaves out the '>' when there was one; at the end of the text there may be none.
                // The name "doctype" holds no '>', so end is never before the end of that word and
                // the length below cannot go negative.
                const std::size_t end = m_text[m_position - 1] == '>' ? m_position - 1 : m_position;
                m_markup.quirks =
                    IsQuirksDoctype(m_text.substr(start + Doctype.size(), end - start - Doctype.size()));
            }
            return;
        }
        m_position += 2;
        // "<!-->" and "<!--->" close at once; otherwise "-->" or "--!>" does.
        if (at(m_position) == '>') {
            ++m_position;
            return;
        }
        if (m_text.substr(m_position, 2) == "->") {
            m_position += 2;
            return;
        }
        while (true) {
            const std::size_t dashes = m_text.find("--", m_position);
            if (dashes == std::string_view::npos) {
                m_position = m_text.size();
                return;
            }
            if (at(dashes + 2) == '>') {
                m_position = dashes + 3;
                return;
            }
            if (at(dashes + 2) == '!' && at(dashes + 3) == '>') {
                m_position = dashes + 4;
                return;
            }
            // Moves on by one dash, not two, so that a longer run still closes: in "a--->" the
            // first pair is followed by '-', and the pair one further on by '>'.
            m_position = dashes + 1;
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    PageMarkup m_markup;
    bool m_inBody = false; // what comes next belongs to the body
    // The names already in m_markup.body, and below those in m_markup.html; AddMissing keeps each
    // set in step with its list.
    std::unordered_set<std::string> m_bodyNames;
    std::unordered_set<std::string> m_htmlNames;
    bool m_elementSeen = false;
    bool m_doctypeSeen = false;
};

} // namespace

// The name has to be given in lower case. An attribute written without a value is found with an
// empty one. The view points into the attributes, so it must not outlive them.
std::optional<std::string_view> FindAttribute(const TagAttributes &attributes, std::string_view lowerName)
{
    for (const TagAttribute &attribute : attributes)
        if (attribute.name == lowerName)
            return attribute.value;
    return std::nullopt;
}

PageMarkup ScanMarkup(std::string_view text)
{
    return MarkupScanner(text).scan();
}
