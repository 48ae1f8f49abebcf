#include "pagecolourreader.h"

#include "attribute.h"
#include "csscolour.h"
#include "csskeywords.h"
#include "legacycolour.h"
#include "pagemarkup.h"
#include "stylesheet.h"
#include "utf8.h"

#include <tuple>

namespace {

const std::string NotTakenTransparent = "not taken (transparent)";
const std::string NotTakenEmpty = "not taken (empty)";

// The value as the problem quotes it, fit for one line of a window: valid UTF-8, line breaks
// as spaces, other control characters and broken bytes as '?', at most 40 characters.
std::string Quoted(std::string_view value)
{
    constexpr std::size_t Longest = 40;
    std::string text = "\"";
    std::size_t count = 0;
    for (std::size_t position = 0; position < value.size(); ++count) {
        if (count == Longest) {
            text += "…";
            break;
        }
        const DecodedCodePoint decoded = DecodeUtf8(value, position);
        if (decoded.codePoint == '\t' || decoded.codePoint == '\n' || decoded.codePoint == '\r' ||
            decoded.codePoint == '\f')
            text += ' ';
        else if (decoded.codePoint == U'\uFFFD' || decoded.codePoint < 0x20 || decoded.codePoint == 0x7F)
            text += '?';
        else
            text += value.substr(position, decoded.length);
        position += decoded.length;
    }
    return text + "\"";
}

// Where a declaration stands in the cascade: !important first, then the style attribute
// over style sheets, then specificity (a:link over a), then the later one.
using Precedence = std::tuple<bool, bool, int, std::size_t>;

class Cascade {
public:
    void offer(Attribute attribute, const CssColour &value, std::string_view text, Precedence precedence)
    {
        Entry &entry = m_entries[IndexOf(attribute)];
        if (value.kind != CssColourKind::Colour) {
            // Passed over as a browser passes over an invalid declaration, but remembered in
            // case nothing else gives the attribute a colour. currentcolor and the CSS-wide
            // keywords need the cascade of the elements around, which is not read.
            entry.unreadable =
                Trimmed(text).empty() ? NotTakenEmpty : "not taken (cannot read " + Quoted(text) + ")";
            return;
        }
        if (!entry.winner || precedence >= entry.precedence) {
            entry.winner = value;
            entry.precedence = precedence;
        }
    }

    FoundColour result(Attribute attribute, const std::optional<std::string_view> &tagValue) const
    {
        const Entry &entry = m_entries[IndexOf(attribute)];
        if (entry.winner) {
            if (entry.winner->colour.alpha >= 1)
                return {Displayed(entry.winner->colour), {}};
            return {std::nullopt, NotTakenTransparent};
        }
        std::optional<Rgb> fromTag;
        if (tagValue)
            fromTag = ParseLegacyColour(*tagValue);
        if (fromTag)
            return {fromTag, {}};
        if (!entry.unreadable.empty())
            return {std::nullopt, entry.unreadable};
        if (tagValue)
            return {std::nullopt, tagValue->empty() ? NotTakenEmpty : NotTakenTransparent};
        return {};
    }

private:
    static std::string_view Trimmed(std::string_view text)
    {
        const std::size_t first = text.find_first_not_of(" \t\n\r\f");
        return first == std::string_view::npos ? std::string_view() : text.substr(first);
    }

    struct Entry {
        std::optional<CssColour> winner;
        Precedence precedence;
        std::string unreadable;
    };
    std::array<Entry, 5> m_entries;
};

class DeclarationReader {
public:
    explicit DeclarationReader(Cascade &cascade)
        : m_cascade(cascade)
    {}

    void readSheet(std::string_view sheet)
    {
        m_inline = false;
        ReadStyleSheet(sheet, [this](unsigned selectors, const StyleDeclaration &declaration) {
            take(selectors, declaration);
        });
    }

    void readStyleAttribute(std::string_view declarations)
    {
        m_inline = true;
        ReadDeclarations(declarations, BodySelector,
                         [this](unsigned selectors, const StyleDeclaration &declaration) {
                             take(selectors, declaration);
                         });
    }

private:
    void take(unsigned selectors, const StyleDeclaration &declaration)
    {
        const std::size_t order = m_order++;
        const auto offer = [&](Attribute attribute, const CssColour &value, int specificity) {
            m_cascade.offer(attribute, value, declaration.value,
                            Precedence{declaration.important, m_inline, specificity, order});
        };
        if (EqualsLowerAscii(declaration.property, "color")) {
            const CssColour value = ParseCssColour(declaration.value);
            if (selectors & BodySelector)
                offer(Attribute::TEXT, value, 1);
            if (selectors & LinkSelector) {
                offer(Attribute::LINK, value, 1);
                offer(Attribute::VLINK, value, 1);
                offer(Attribute::ALINK, value, 1);
            }
            if (selectors & UnvisitedSelector)
                offer(Attribute::LINK, value, 11);
            if (selectors & VisitedSelector)
                offer(Attribute::VLINK, value, 11);
            if (selectors & ActiveSelector)
                offer(Attribute::ALINK, value, 11);
        } else if (selectors & BodySelector) {
            if (EqualsLowerAscii(declaration.property, "background-color"))
                offer(Attribute::BGCOLOR, ParseCssColour(declaration.value), 1);
            else if (EqualsLowerAscii(declaration.property, "background"))
                offer(Attribute::BGCOLOR, ParseCssBackgroundColour(declaration.value), 1);
        }
    }

    Cascade &m_cascade;
    bool m_inline = false;
    std::size_t m_order = 0; // across every sheet of the page
};

} // namespace

PageColours ReadPageColours(std::string_view text)
{
    PageColours page;
    if (text.size() > LargestPage) {
        page.refusal = "larger than 16 MiB";
        return page;
    }
    // A byte order mark is no part of the text, as decoding it drops it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const PageMarkup markup = ScanMarkup(text);
    Cascade cascade;
    DeclarationReader reader(cascade);
    if (!markup.hasBody && markup.styleSheets.empty())
        reader.readSheet(text);
    for (std::string_view sheet : markup.styleSheets)
        reader.readSheet(sheet);
    if (markup.style)
        reader.readStyleAttribute(*markup.style);
    for (Attribute attribute : AllAttributes)
        page.attributes[IndexOf(attribute)] =
            cascade.result(attribute, markup.colourAttributes[IndexOf(attribute)]);
    return page;
}
