#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One attribute of a tag as written: views into the page, so that each one's place in the
// source is where its view begins. The name keeps its case and the value its character
// references; a value-less attribute has an empty value.
struct HtmlRawAttribute {
    std::string_view name;
    std::string_view value;
};

enum class HtmlTokenKind { StartTag, EndTag, Text, Comment, Doctype, End };

// A token of the page, read as HTML's tokenizer reads it. `source` is all of it as written:
// the tag from '<' to '>', the run of text, the comment or doctype with its brackets.
struct HtmlToken {
    HtmlTokenKind kind = HtmlTokenKind::End;
    std::string_view source;
    std::string_view name;                    // a tag's name as written; a doctype's text after "<!doctype"
    std::vector<HtmlRawAttribute> attributes; // a start tag's, repeated names included
    bool selfClosing = false;
    bool nameLowered = true; // a tag's name holds no upper-case letter and no NUL
};

// How the text after a start tag is read: as markup, or as text up to the element's end tag
// (with character references for RCDATA, with the "<!--" escapes of scripts for ScriptData),
// or as text to the end of the page.
enum class HtmlTextMode { Markup, RcData, RawText, ScriptData, PlainText };

// Reads a page token by token. Its reader tells it when an element's text is not markup
// (setTextMode after that element's start tag), and is asked whether "<![CDATA[" opens text
// (in foreign content) when one is met, which few pages hold. A tag cut off by the end of
// the page is no tag.
class HtmlTokenizer {
public:
    explicit HtmlTokenizer(std::string_view text)
        : m_text(text)
    {}

    // The next token; its views stay valid as long as the page, its attribute list only until
    // the next call.
    const HtmlToken &next();

    // For the text from here up to the end tag of `element` (its lower-case name).
    void setTextMode(HtmlTextMode mode, std::string_view element);
    using CdataQuery = bool (*)(const void *reader);
    void setCdataQuery(CdataQuery query, const void *reader)
    {
        m_cdataAllowed = query;
        m_reader = reader;
    }

    std::string_view text() const { return m_text; }
    std::size_t position() const { return m_position; } // how far the page is read

private:
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }
    bool startsMarkup(std::size_t open) const;
    std::size_t endOfElementText() const;
    bool isEndTagOf(std::size_t position) const;
    bool readTag(std::size_t open, HtmlTokenKind kind);
    void readMarkupDeclaration(std::size_t open);
    void readBogusComment(std::size_t open, std::size_t from);
    void emit(HtmlTokenKind kind, std::size_t begin, std::size_t end);

    std::string_view m_text;
    std::size_t m_position = 0;
    HtmlTextMode m_mode = HtmlTextMode::Markup;
    std::string m_element; // whose end tag ends the text not read as markup
    CdataQuery m_cdataAllowed = nullptr;
    const void *m_reader = nullptr;
    HtmlToken m_token;
};

// An attribute value with its character references decoded, as the tokenizer decodes them
// in an attribute: a name without ';' followed by '=' or an alphanumeric stays as written.
std::string DecodedAttributeValue(std::string_view value);
