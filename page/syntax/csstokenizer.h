#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tokens of CSS, as CSS Syntax Level 3 defines them.
enum class CssTokenType {
    Ident,
    Function,  // a name and its '(': `value` is the name
    AtKeyword, // `value` is the name without '@'
    Hash,      // `value` is the name without '#'; `idLike` when it could be an id
    String,    // `value` is the text between the quotes
    BadString, // a string cut by a line break
    Url,       // url(…) without quotes: `value` is the address
    BadUrl,
    Delim, // `value` is the one character
    Number,
    Percentage,
    Dimension, // `value` is the unit
    Whitespace,
    Cdo, // <!--
    Cdc, // -->
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
    End,
};

struct CssToken {
    CssTokenType type = CssTokenType::End;
    // Where the token stands in the text, comments before it not included.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string value;   // names, strings and addresses with their escapes resolved
    double number = 0;   // of a number, percentage or dimension
    bool integer = true; // a number written without '.' or exponent
    bool idLike = false; // a hash whose name could start an identifier
};

// Reads CSS text one token at a time. Comments are skipped; line breaks of every kind and
// NUL are read as CSS reads them without copying the text, so that every token's range is
// the bytes it was written in.
class CssTokenizer {
public:
    explicit CssTokenizer(std::string_view text)
        : m_text(text)
    {}

    CssToken Next();
    // The next token that is not whitespace (comments are passed over by every token).
    CssToken NextNonWhitespace();

    std::size_t Position() const { return m_position; }
    // Reads on from `position`, where a token starts or comments or whitespace do.
    void Seek(std::size_t position) { m_position = position; }
    std::string_view Text() const { return m_text; }

private:
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }
    bool atEnd(std::size_t position) const { return position >= m_text.size(); }
    bool startsEscape(std::size_t position) const;
    bool startsIdentifier(std::size_t position) const;
    bool startsNumber(std::size_t position) const;
    std::string name();
    void number(CssToken &token);
    void numeric(CssToken &token);
    void identLike(CssToken &token);
    void string(CssToken &token, char quote);
    void url(CssToken &token);
    void skipBadUrl(CssToken &token);
    void skipComments();

    std::string_view m_text;
    std::size_t m_position = 0;
};

// '(', '[', '{' or a function's name and '(': a token that opens a block.
bool OpensCssBlock(const CssToken &token);

// The character of a token that is one: punctuation and a delim; '\0' for any other.
char CssTokenCharacter(const CssToken &token);

// From where a token that opens a block starts: where the token that closes it starts, or
// the text's size when the text ends first, where CSS closes the block. What the block holds
// is passed over whole: blocks inside, strings, comments, escapes and url()s.
std::size_t CssBlockClose(std::string_view text, std::size_t open);

// From a token's start: where the next token that is one of the characters `stops` starts,
// at the same depth, with blocks passed over whole; the text's size when none comes. A
// closing bracket without its opener is a token like any other.
std::size_t SeekCssToken(std::string_view text, std::size_t position, std::string_view stops);
