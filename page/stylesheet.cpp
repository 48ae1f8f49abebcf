#include "stylesheet.h"

#include "csskeywords.h"

#include <string>

namespace {

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Walks CSS text a character at a time while keeping comments, strings and bracket
// nesting out of the way of the caller, who only sees characters at the current depth.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {}

    bool atEnd() const { return m_position >= m_text.size(); }
    std::size_t position() const { return m_position; }
    char peek() const { return m_text[m_position]; }
    std::string_view slice(std::size_t from, std::size_t to) const { return m_text.substr(from, to - from); }
    bool startsWith(std::string_view text) const { return m_text.substr(m_position, text.size()) == text; }
    void advance(std::size_t count = 1) { m_position += count; }

    void skipComment()
    {
        const std::size_t end = m_text.find("*/", m_position + 2);
        m_position = end == std::string_view::npos ? m_text.size() : end + 2;
    }

    void skipWhitespaceAndComments()
    {
        while (!atEnd()) {
            if (IsWhitespace(peek()))
                advance();
            else if (startsWith("/*"))
                skipComment();
            else
                break;
        }
    }

    // Moves to the next character at depth zero that is one of `stops`, or to the end.
    // Blocks opened on the way are passed over whole, strings and comments too; a closing
    // bracket without its opener is an ordinary character.
    void seek(std::string_view stops)
    {
        while (!atEnd()) {
            const char c = peek();
            if (stops.find(c) != std::string_view::npos)
                return;
            if (!skipConstruct())
                advance();
        }
    }

    // From an opening bracket: past its closing one (true), or to the end (false).
    bool skipBlock()
    {
        std::string closers(1, Closer(peek()));
        advance();
        while (!atEnd() && !closers.empty()) {
            const char c = peek();
            if (c == closers.back()) {
                closers.pop_back();
                advance();
            } else if (c == '{' || c == '(' || c == '[') {
                closers += Closer(c);
                advance();
            } else if (!skipConstruct(false)) {
                advance();
            }
        }
        return closers.empty();
    }

private:
    static char Closer(char opener) { return opener == '{' ? '}' : opener == '(' ? ')' : ']'; }

    // Passes over a comment, a string or (with `blocks`) a bracketed block.
    bool skipConstruct(bool blocks = true)
    {
        const char c = peek();
        if (c == '/' && startsWith("/*")) {
            skipComment();
            return true;
        }
        if (c == '"' || c == '\'') {
            skipString(c);
            return true;
        }
        if (c == '\\') {
            advance(m_position + 1 < m_text.size() ? 2 : 1);
            return true;
        }
        if (blocks && (c == '{' || c == '(' || c == '[')) {
            skipBlock();
            return true;
        }
        return false;
    }

    // A string ends at its quote, or unfinished at a line break or the end.
    void skipString(char quote)
    {
        advance();
        while (!atEnd()) {
            const char c = peek();
            if (c == quote || c == '\n') {
                advance();
                return;
            }
            advance(c == '\\' && m_position + 1 < m_text.size() ? 2 : 1);
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

std::string WithoutComments(std::string_view text)
{
    std::string result;
    for (std::size_t position = 0; position < text.size();) {
        if (text.substr(position, 2) == "/*") {
            const std::size_t end = text.find("*/", position + 2);
            position = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            result += text[position++];
        }
    }
    return result;
}

unsigned SelectorOf(std::string_view selector)
{
    selector = Trimmed(selector);
    if (EqualsLowerAscii(selector, "body"))
        return BodySelector;
    if (EqualsLowerAscii(selector, "a"))
        return LinkSelector;
    if (EqualsLowerAscii(selector, "a:link"))
        return UnvisitedSelector;
    if (EqualsLowerAscii(selector, "a:visited"))
        return VisitedSelector;
    if (EqualsLowerAscii(selector, "a:active"))
        return ActiveSelector;
    return 0;
}

// The selectors of a selector list, each of a comma-separated entry that is one of ours.
unsigned SelectorsOf(std::string_view prelude)
{
    const std::string list = WithoutComments(prelude);
    unsigned selectors = 0;
    std::size_t start = 0;
    for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        selectors |= SelectorOf(std::string_view(list).substr(start, comma - start));
    return selectors | SelectorOf(std::string_view(list).substr(start));
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Trimmed, and without comments at its end, so that "!important" is found before them.
std::string_view WithoutTrailingComments(std::string_view value)
{
    value = Trimmed(value);
    while (value.size() >= 4 && value.substr(value.size() - 2) == "*/") {
        const std::size_t opening = value.rfind("/*", value.size() - 3);
        if (opening == std::string_view::npos)
            break;
        value = Trimmed(value.substr(0, opening));
    }
    return value;
}

// "name: value !important", with whatever whitespace and comments CSS allows around the
// name and the colon.
void ReadDeclaration(std::string_view text, unsigned selectors, const DeclarationHandler &handle)
{
    Scanner scanner(text);
    scanner.skipWhitespaceAndComments();
    const std::size_t nameStart = scanner.position();
    while (!scanner.atEnd() && IsNameChar(scanner.peek()))
        scanner.advance();
    StyleDeclaration declaration;
    declaration.property = scanner.slice(nameStart, scanner.position());
    scanner.skipWhitespaceAndComments();
    if (declaration.property.empty() || scanner.atEnd() || scanner.peek() != ':')
        return;
    std::string_view value = WithoutTrailingComments(text.substr(scanner.position() + 1));
    constexpr std::string_view Important = "important";
    if (value.size() >= Important.size() &&
        EqualsLowerAscii(value.substr(value.size() - Important.size()), Important)) {
        std::string_view before = Trimmed(value.substr(0, value.size() - Important.size()));
        if (!before.empty() && before.back() == '!') {
            declaration.important = true;
            value = Trimmed(before.substr(0, before.size() - 1));
        }
    }
    declaration.value = value;
    handle(selectors, declaration);
}

} // namespace

void ReadDeclarations(std::string_view declarations, unsigned selectors, const DeclarationHandler &handle)
{
    Scanner scanner(declarations);
    while (true) {
        scanner.skipWhitespaceAndComments();
        if (scanner.atEnd())
            return;
        if (scanner.peek() == ';') {
            scanner.advance();
            continue;
        }
        const bool atRule = scanner.peek() == '@';
        const std::size_t start = scanner.position();
        scanner.seek(";{");
        if (!scanner.atEnd() && scanner.peek() == '{') {
            scanner.skipBlock(); // a nested rule: not ours to read
            continue;
        }
        if (!atRule)
            ReadDeclaration(scanner.slice(start, scanner.position()), selectors, handle);
    }
}

void ReadStyleSheet(std::string_view sheet, const DeclarationHandler &handle)
{
    Scanner scanner(sheet);
    while (true) {
        scanner.skipWhitespaceAndComments();
        if (scanner.atEnd())
            return;
        // The markers that hide a sheet from very old browsers are no part of it.
        if (scanner.startsWith("<!--")) {
            scanner.advance(4);
            continue;
        }
        if (scanner.startsWith("-->")) {
            scanner.advance(3);
            continue;
        }
        const bool atRule = scanner.peek() == '@';
        const std::size_t start = scanner.position();
        scanner.seek(atRule ? ";{" : "{");
        if (scanner.atEnd())
            return;
        if (scanner.peek() == ';') {
            scanner.advance();
            continue;
        }
        const std::string_view prelude = scanner.slice(start, scanner.position());
        const std::size_t blockStart = scanner.position() + 1;
        const bool closed = scanner.skipBlock();
        if (atRule)
            continue;
        const unsigned selectors = SelectorsOf(prelude);
        if (selectors == 0)
            continue;
        const std::size_t blockEnd = scanner.position() - (closed ? 1 : 0);
        ReadDeclarations(sheet.substr(blockStart, blockEnd - blockStart), selectors, handle);
    }
}
