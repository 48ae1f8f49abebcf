/*
 * Cuts a page into tokens that are views into it, without copying its text. next() first takes the
 * text setTextMode announced, then any run of text before the next '<' that opens markup, and
 * otherwise hands that '<' to readTag, readBogusComment or readMarkupDeclaration. Whichever runs
 * moves m_position past what it read and fills the one m_token that later calls reuse. The reader
 * has to call setTextMode between a start tag's token and the following next(), or the element's
 * text is read as markup. Character references stay as written until DecodedAttributeValue is
 * asked for them.
 */
#include "document/htmltokenizer.h"

#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The first entry that matches is taken, so the table lists a form with ';' before the same name
// without it: "&amp;" has to consume its semicolon, which "amp" would leave behind in the text.
struct NamedReference {
    std::string_view name; // with its ';' where HTML requires one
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

// What each byte may end inside a tag, looked up once rather than compared up to seven times.
enum TagByte : std::uint8_t {
    Space = 1,
    EndsName = 2,
    EndsAttributeName = 4,
    EndsUnquotedValue = 8,
    NotLower = 16, // an upper-case letter or NUL, which a name is lowered for
};

// '/' ends a tag name and an attribute name but not an unquoted value, so href=a/b stays whole;
// '=' ends an attribute name alone, so a tag name may hold one.
constexpr std::array<std::uint8_t, 256> TagBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (const char c : {' ', '\t', '\n', '\r', '\f'})
        bytes[static_cast<unsigned char>(c)] = Space | EndsName | EndsAttributeName | EndsUnquotedValue;
    bytes['/'] = EndsName | EndsAttributeName;
    bytes['>'] = EndsName | EndsAttributeName | EndsUnquotedValue;
    bytes['='] = EndsAttributeName;
    bytes[0] = NotLower;
    for (char c = 'A'; c <= 'Z'; ++c)
        bytes[static_cast<unsigned char>(c)] = NotLower;
    return bytes;
}();

constexpr bool Is(char c, TagByte kind)
{
    // The cast keeps bytes from 0x80 up, negative where char is signed, inside the table's 256
    // entries.
    return (TagBytes[static_cast<unsigned char>(c)] & kind) != 0;
}

constexpr bool EndsTagName(char c)
{
    return Is(c, EndsName);
}

} // namespace

std::string DecodedAttributeValue(std::string_view value)
{
    if (value.find('&') == std::string_view::npos)
        return std::string(value);
    std::string text;
    // Decoding keeps or shortens the length, as the shortest reference, "&#0", is three bytes and
    // gives the three of U+FFFD, so this room suffices.
    text.reserve(value.size());
    for (std::size_t position = 0; position < value.size();) {
        const char c = value[position];
        if (c != '&') {
            text += c;
            ++position;
            continue;
        }
        const std::string_view rest = value.substr(position + 1);
        if (!rest.empty() && rest[0] == '#') {
            const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
            std::size_t digits = hex ? 2 : 1;
            std::uint32_t number = 0;
            const std::size_t first = digits;
            for (; digits < rest.size(); ++digits) {
                const int digit = hex ? HexDigitValue(static_cast<unsigned char>(rest[digits]))
                                      : (IsAsciiDigit(rest[digits]) ? rest[digits] - '0' : -1);
                if (digit < 0)
                    break;
                // Clamping at one past the last code point lets any number of digits pass without
                // overflow: 0x110000 * 16 + 15 still fits 32 bits, and a clamped number ends up as
                // U+FFFD below.
                number = std::min<std::uint32_t>(number * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                                 0x110000);
            }
            // "&#" or "&#x" without a digit is no reference: the '&' is copied and the rest is
            // read as ordinary characters.
            if (digits == first) {
                text += c;
                ++position;
                continue;
            }
            char32_t codePoint = number;
            if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
                codePoint = U'\uFFFD';
            AppendUtf8(text, codePoint);
            // For "&#x41;" digits stops at 4 within "#x41;", so position moves by 1 + 4 + 1 = 6
            // bytes; a missing ';' is tolerated.
            position += 1 + digits + (digits < rest.size() && rest[digits] == ';' ? 1 : 0);
            continue;
        }
        bool found = false;
        for (const NamedReference &reference : NamedReferences) {
            if (!rest.starts_with(reference.name))
                continue;
            const std::size_t after = reference.name.size();
            // This keeps "?a=1&lt=2" as written, while "&lt" before a space or at the end of the
            // value becomes '<'.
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

// The mode lasts for one text: the following next() reads up to the end tag and returns to Markup.
// The element's name is copied, so the caller's view need not live on.
void HtmlTokenizer::setTextMode(HtmlTextMode mode, std::string_view element)
{
    m_mode = mode;
    m_element = element;
}

void HtmlTokenizer::emit(HtmlTokenKind kind, std::size_t begin, std::size_t end)
{
    m_token.kind = kind;
    m_token.source = m_text.substr(begin, end - begin);
}

// Whether the '<' at `open` begins a tag, a comment or a doctype rather than text.
bool HtmlTokenizer::startsMarkup(std::size_t open) const
{
    const char c = at(open + 1);
    if (IsAsciiAlpha(c) || c == '!' || c == '?')
        return true;
    // "</" counts as markup whatever follows it, but at the very end of the page both characters
    // are text.
    return c == '/' && open + 2 < m_text.size();
}

// Whether "</element" followed by whitespace, '/' or '>' stands at `position`.
bool HtmlTokenizer::isEndTagOf(std::size_t position) const
{
    // For "</title>" at 10, after is 10 + 2 + 5 = 17, the place of '>'. A page that ends right
    // after the name holds no end tag, and the bound also keeps the substr below within the page.
    const std::size_t after = position + 2 + m_element.size();
    return at(position + 1) == '/' && after < m_text.size() &&
           EqualsLowerAscii(m_text.substr(position + 2, m_element.size()), m_element) &&
           EndsTagName(m_text[after]);
}

// Where the text of a raw text, RCDATA or script element ends: at its end tag, or the end.
std::size_t HtmlTokenizer::endOfElementText() const
{
    if (m_mode == HtmlTextMode::PlainText)
        return m_text.size();
    if (m_mode != HtmlTextMode::ScriptData) {
        for (std::size_t position = m_position;;) {
            const std::size_t found = m_text.find("</", position);
            if (found == std::string_view::npos)
                return m_text.size();
            if (isEndTagOf(found))
                return found;
            position = found + 1;
        }
    }
    // In a script, "<!--" opens an escape in which "<script" opens a second one, where
    // "</script" does not end the text; "-->" closes both.
    enum class Escape { None, Escaped, DoubleEscaped } escape = Escape::None;
    for (std::size_t position = m_position; position < m_text.size(); ++position) {
        const char c = m_text[position];
        if (c == '-' && escape != Escape::None && m_text.substr(position, 3) == "-->") {
            escape = Escape::None;
            position += 2;
        } else if (c == '<') {
            if (escape == Escape::None && m_text.substr(position, 4) == "<!--") {
                escape = Escape::Escaped;
                // Stops on the last '-' of "<!--", so the checks below see what follows it:
                // "<!-->" and "<!--->" leave the escape as soon as it opens.
                position += 3;
                while (at(position + 1) == '-')
                    ++position;
                if (at(position + 1) == '>')
                    escape = Escape::None;
            } else if (isEndTagOf(position)) {
                // In a double escape "</script" closes just the inner script, and a second one is
                // needed to end the text.
                if (escape != Escape::DoubleEscaped)
                    return position;
                escape = Escape::Escaped;
            } else if (escape == Escape::Escaped &&
                       EqualsLowerAscii(m_text.substr(position + 1, 6), "script") &&
                       EndsTagName(at(position + 7))) {
                escape = Escape::DoubleEscaped;
            }
        }
    }
    return m_text.size();
}

const HtmlToken &HtmlTokenizer::next()
{
    m_token.attributes.clear();
    m_token.selfClosing = false;
    m_token.nameLowered = true;
    m_token.name = {};
    if (m_mode != HtmlTextMode::Markup) {
        const std::size_t start = m_position;
        m_position = endOfElementText();
        // The mode is left before the text is returned. Empty text, as in "<title></title>", gives
        // no token, and the end tag is read below in the same call.
        m_mode = HtmlTextMode::Markup;
        if (m_position > start) {
            emit(HtmlTokenKind::Text, start, m_position);
            return m_token;
        }
    }
    const std::size_t start = m_position;
    std::size_t open = m_position;
    while (true) {
        const void *found = std::memchr(m_text.data() + open, '<', m_text.size() - open);
        if (!found) {
            // Once the page is used up, start equals m_position, so each further call gives End
            // again.
            m_position = m_text.size();
            emit(start < m_position ? HtmlTokenKind::Text : HtmlTokenKind::End, start, m_position);
            return m_token;
        }
        open = static_cast<std::size_t>(static_cast<const char *>(found) - m_text.data());
        if (startsMarkup(open))
            break;
        ++open;
    }
    if (open > start) {
        m_position = open;
        emit(HtmlTokenKind::Text, start, open);
        return m_token;
    }
    const char c = at(open + 1);
    if (IsAsciiAlpha(c)) {
        // readTag has moved m_position to the page's end, so the cut-off tag is dropped and End
        // takes its place.
        if (!readTag(open, HtmlTokenKind::StartTag))
            emit(HtmlTokenKind::End, m_text.size(), m_text.size());
        return m_token;
    }
    if (c == '/') {
        if (IsAsciiAlpha(at(open + 2))) {
            if (!readTag(open, HtmlTokenKind::EndTag))
                emit(HtmlTokenKind::End, m_text.size(), m_text.size());
            m_token.attributes.clear();
            return m_token;
        }
        if (at(open + 2) == '>') { // "</>" is dropped
            m_position = open + 3;
            return next();
        }
        readBogusComment(open, open + 2);
        return m_token;
    }
    if (c == '?') {
        readBogusComment(open, open + 1);
        return m_token;
    }
    readMarkupDeclaration(open);
    return m_token;
}

// A tag from its '<'; false when the page ends inside it.
bool HtmlTokenizer::readTag(std::size_t open, HtmlTokenKind kind)
{
    std::size_t position = open + (kind == HtmlTokenKind::EndTag ? 2 : 1);
    const std::size_t nameStart = position;
    // Collects the classes of the name's bytes, so that whether it needs lowering is known without
    // a second pass.
    std::uint8_t seen = 0;
    for (; position < m_text.size(); ++position) {
        const std::uint8_t byte = TagBytes[static_cast<unsigned char>(m_text[position])];
        if ((byte & EndsName) != 0)
            break;
        seen |= byte;
    }
    m_token.name = m_text.substr(nameStart, position - nameStart);
    m_token.nameLowered = (seen & NotLower) == 0;
    while (true) {
        while (position < m_text.size() && Is(m_text[position], Space))
            ++position;
        if (position >= m_text.size()) {
            m_position = m_text.size();
            return false;
        }
        const char c = m_text[position];
        if (c == '>') {
            m_position = position + 1;
            emit(kind, open, m_position);
            return true;
        }
        if (c == '/') {
            ++position;
            // Just a '/' directly before '>' counts: "<br/>" is self-closing, "<br / >" is not.
            m_token.selfClosing = at(position) == '>';
            continue;
        }
        m_token.selfClosing = false;
        // A name may begin with '=', and takes '"', '\'' and '<' as any other character.
        const std::size_t attributeStart = position++;
        while (position < m_text.size() && !Is(m_text[position], EndsAttributeName))
            ++position;
        const std::string_view name = m_text.substr(attributeStart, position - attributeStart);
        while (position < m_text.size() && Is(m_text[position], Space))
            ++position;
        // An empty value still points into the page, since its place in the source is taken from
        // its view.
        std::string_view value = m_text.substr(position, 0);
        if (at(position) == '=') {
            ++position;
            while (position < m_text.size() && Is(m_text[position], Space))
                ++position;
            if (position >= m_text.size()) {
                m_position = m_text.size();
                return false;
            }
            const char quote = m_text[position];
            if (quote == '"' || quote == '\'') {
                const std::size_t end = m_text.find(quote, position + 1);
                if (end == std::string_view::npos) {
                    m_position = m_text.size();
                    return false;
                }
                value = m_text.substr(position + 1, end - position - 1);
                position = end + 1;
            } else if (quote != '>') {
                const std::size_t valueStart = position;
                // '/' belongs to the value here: in "<a href=x/>" it is "x/", and the tag is not
                // self-closing.
                while (position < m_text.size() && !Is(m_text[position], EndsUnquotedValue))
                    ++position;
                value = m_text.substr(valueStart, position - valueStart);
            }
        }
        m_token.attributes.push_back({name, value});
    }
}

// From '<' up to the next '>' or the end: what "<?" and "</" followed by no letter open.
void HtmlTokenizer::readBogusComment(std::size_t open, std::size_t from)
{
    const std::size_t close = m_text.find('>', from);
    m_position = close == std::string_view::npos ? m_text.size() : close + 1;
    emit(HtmlTokenKind::Comment, open, m_position);
}

// From "<!": a comment, a doctype, a CDATA section in foreign content or a bogus comment.
void HtmlTokenizer::readMarkupDeclaration(std::size_t open)
{
    const std::size_t start = open + 2;
    constexpr std::string_view Doctype = "doctype";
    constexpr std::string_view Cdata = "[CDATA[";
    // The reader is asked at this very moment because the answer depends on the element that is
    // open now; without a query set, the section is read as a bogus comment.
    if (m_text.substr(start, Cdata.size()) == Cdata && m_cdataAllowed && m_cdataAllowed(m_reader)) {
        const std::size_t close = m_text.find("]]>", start + Cdata.size());
        const std::size_t textStart = start + Cdata.size();
        m_position = close == std::string_view::npos ? m_text.size() : close + 3;
        const std::size_t textEnd = close == std::string_view::npos ? m_text.size() : close;
        emit(HtmlTokenKind::Text, textStart, textEnd);
        return;
    }
    if (m_text.substr(start, 2) != "--") {
        readBogusComment(open, start);
        if (EqualsLowerAscii(m_text.substr(start, Doctype.size()), Doctype)) {
            m_token.kind = HtmlTokenKind::Doctype;
            // For "<!DOCTYPE html>" the name becomes " html", its space included; without a
            // closing '>' it runs to the page's end.
            const std::size_t end = m_text[m_position - 1] == '>' ? m_position - 1 : m_position;
            const std::size_t nameStart = std::min(start + Doctype.size(), end);
            m_token.name = m_text.substr(nameStart, end - nameStart);
        }
        return;
    }
    std::size_t position = start + 2;
    // "<!-->" and "<!--->" close at once; otherwise "-->" or "--!>" does.
    if (at(position) == '>') {
        m_position = position + 1;
    } else if (m_text.substr(position, 2) == "->") {
        m_position = position + 2;
    } else {
        while (true) {
            const std::size_t dashes = m_text.find("--", position);
            if (dashes == std::string_view::npos) {
                m_position = m_text.size();
                break;
            }
            if (at(dashes + 2) == '>') {
                m_position = dashes + 3;
                break;
            }
            if (at(dashes + 2) == '!' && at(dashes + 3) == '>') {
                m_position = dashes + 4;
                break;
            }
            // Moving on by one dash rather than two finds the end in "a--->", where the first two
            // dashes are followed by a third.
            position = dashes + 1;
        }
    }
    emit(HtmlTokenKind::Comment, open, m_position);
}
