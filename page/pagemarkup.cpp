#include "pagemarkup.h"

#include "csskeywords.h"

#include <cstring>

namespace {

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements whose text the tokenizer does not read as markup, up to their end tag.
constexpr std::string_view RawTextElements[] = {"script", "style",   "title",    "textarea", "xmp",
                                                "iframe", "noembed", "noframes", "noscript"};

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
            m_position = static_cast<std::size_t>(static_cast<const char *>(found) - m_text.data()) + 1;
            const char c = at(m_position);
            if (IsAsciiAlpha(c))
                startTag();
            else if (c == '/')
                endTag();
            else if (c == '!')
                markupDeclaration();
            else if (c == '?')
                skipPast('>');
        }
        return m_markup;
    }

private:
    struct Attributes {
        std::array<std::optional<std::string_view>, 5> colours;
        std::optional<std::string_view> style;
    };

    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }
    bool atEnd() const { return m_position >= m_text.size(); }

    void skipPast(char c)
    {
        const std::size_t found = m_text.find(c, m_position);
        m_position = found == std::string_view::npos ? m_text.size() : found + 1;
    }

    void skipWhitespace()
    {
        while (!atEnd() && IsWhitespace(m_text[m_position]))
            ++m_position;
    }

    std::string_view tagName()
    {
        const std::size_t start = m_position;
        while (!atEnd() && !IsWhitespace(m_text[m_position]) && m_text[m_position] != '/' &&
               m_text[m_position] != '>')
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    static void Keep(Attributes &attributes, std::string_view name, std::string_view value)
    {
        static constexpr std::string_view ColourNames[] = {"bgcolor", "text", "link", "alink", "vlink"};
        // The tokenizer drops a repeated attribute: the first one counts.
        for (std::size_t index = 0; index < attributes.colours.size(); ++index)
            if (!attributes.colours[index] && EqualsLowerAscii(name, ColourNames[index]))
                attributes.colours[index] = value;
        if (!attributes.style && EqualsLowerAscii(name, "style"))
            attributes.style = value;
    }

    // From after the tag name to after its '>'; false when the text ends first.
    bool readAttributes(Attributes *keep)
    {
        while (true) {
            skipWhitespace();
            if (atEnd())
                return false;
            const char c = m_text[m_position];
            if (c == '>') {
                ++m_position;
                return true;
            }
            if (c == '/') {
                ++m_position;
                continue;
            }
            // A name may begin with '=', and takes '"', '\'' and '<' as any other character.
            const std::size_t nameStart = m_position++;
            while (!atEnd() && !IsWhitespace(m_text[m_position]) && m_text[m_position] != '/' &&
                   m_text[m_position] != '>' && m_text[m_position] != '=')
                ++m_position;
            const std::string_view name = m_text.substr(nameStart, m_position - nameStart);
            skipWhitespace();
            std::string_view value;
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
                    value = m_text.substr(m_position + 1, end - m_position - 1);
                    m_position = end + 1;
                } else if (quote != '>') {
                    const std::size_t valueStart = m_position;
                    while (!atEnd() && !IsWhitespace(m_text[m_position]) && m_text[m_position] != '>')
                        ++m_position;
                    value = m_text.substr(valueStart, m_position - valueStart);
                }
            }
            if (keep)
                Keep(*keep, name, value);
        }
    }

    // Past the rest of a tag whose attributes do not matter. Most tags hold no quote and end
    // at the first '>'; only a quoted value can hide one, so a quote hands over to the
    // attribute reader.
    bool skipTagRest()
    {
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

    static bool OpensRawText(std::string_view name)
    {
        if (name.size() < 3 || name.size() > 9)
            return false;
        for (std::string_view element : RawTextElements)
            if (EqualsLowerAscii(name, element))
                return true;
        return EqualsLowerAscii(name, "plaintext");
    }

    // From '<' + letter: the tag, then the text of a raw text element.
    void startTag()
    {
        const std::string_view name = tagName();
        const bool firstBody = !m_markup.hasBody && EqualsLowerAscii(name, "body");
        if (!firstBody && !OpensRawText(name)) {
            skipTagRest();
            return;
        }
        Attributes attributes;
        if (!readAttributes(firstBody ? &attributes : nullptr))
            return; // cut off: no tag
        if (firstBody) {
            m_markup.hasBody = true;
            m_markup.colourAttributes = attributes.colours;
            m_markup.style = attributes.style;
            return;
        }
        if (EqualsLowerAscii(name, "plaintext")) {
            m_position = m_text.size();
            return;
        }
        for (std::string_view element : RawTextElements) {
            if (EqualsLowerAscii(name, element)) {
                const std::size_t start = m_position;
                skipToEndTag(element);
                if (element == "style")
                    m_markup.styleSheets.push_back(m_text.substr(start, m_position - start));
                return;
            }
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
            if (EqualsLowerAscii(m_text.substr(found + 2, element.size()), element) &&
                (IsWhitespace(at(after)) || at(after) == '/' || at(after) == '>'))
                return;
            m_position = found + 1;
        }
    }

    // From after "</".
    void endTag()
    {
        ++m_position;
        if (IsAsciiAlpha(at(m_position))) {
            tagName();
            skipTagRest();
        } else if (at(m_position) == '>') {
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
            skipPast('>');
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
            m_position = dashes + 1;
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    PageMarkup m_markup;
};

} // namespace

PageMarkup ScanMarkup(std::string_view text)
{
    return MarkupScanner(text).scan();
}
