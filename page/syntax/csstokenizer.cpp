/*
 * Turns CSS text into tokens one at a time and, on top of them, finds where a block closes or
 * where a given character next stands outside nested blocks. Next() skips comments, chooses a
 * token kind from the characters at m_position and hands over to a reader such as numeric(),
 * identLike() or string(), which moves m_position past what it took. That position is the state
 * the readers share, so each relies on being called at the right character. Malformed input never
 * stops the reading: it becomes a bad-string, bad-url or single-character token. The free
 * functions at the end run their own tokenizer over the whole text, so their results are offsets
 * into it.
 */
#include "syntax/csstokenizer.h"

#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace {

// CSS reads carriage returns, form feeds and CRLF as line feeds.
bool IsNewline(char c)
{
    return c == '\n' || c == '\r' || c == '\f';
}

bool IsNameStart(char c)
{
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so such characters pass byte by
    // byte without decoding. NUL counts because name() replaces it with U+FFFD, which CSS allows
    // in names.
    return IsAsciiAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80 || c == '\0';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsAsciiDigit(c) || c == '-';
}

bool IsNonPrintable(char c)
{
    const auto code = static_cast<unsigned char>(c);
    // Tab, line feed, form feed and carriage return are left out of these ranges; url() tests for
    // whitespace before it asks this.
    return code <= 0x08 || code == 0x0B || (code >= 0x0E && code <= 0x1F) || code == 0x7F;
}

// The value of the digits, clamped as CSS clamps a number too large for a double.
double NumberValue(std::string_view digits)
{
    // std::from_chars takes a leading minus but not a plus.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On this error from_chars leaves `value` untouched, so the sign of the exponent tells too
    // small from too large: 1e-999 gives 0, 1e999 the largest double and -1e999 its negative.
    if (error == std::errc::result_out_of_range) {
        const std::size_t exponent = digits.find_first_of("eE");
        if (exponent != std::string_view::npos && digits[exponent + 1] == '-')
            return 0.0;
        return digits.front() == '-' ? -std::numeric_limits<double>::max()
                                     : std::numeric_limits<double>::max();
    }
    // Digits that are not read to their end count as 0 rather than as the part that was read.
    return end == digits.data() + digits.size() ? value : 0.0;
}

} // namespace

bool CssTokenizer::startsEscape(std::size_t position) const
{
    // A backslash before a line break is no escape; string() treats that pair as a line
    // continuation, and elsewhere the backslash becomes a Delim.
    return at(position) == '\\' && !atEnd(position) && !IsNewline(at(position + 1));
}

bool CssTokenizer::startsIdentifier(std::size_t position) const
{
    if (atEnd(position))
        return false;
    const char c = at(position);
    // A hyphen needs a name start, a second hyphen or an escape after it: -a and --x are
    // identifiers, while -1 and a lone hyphen are not.
    if (c == '-')
        return (!atEnd(position + 1) && (IsNameStart(at(position + 1)) || at(position + 1) == '-')) ||
               startsEscape(position + 1);
    return IsNameStart(c) || startsEscape(position);
}

bool CssTokenizer::startsNumber(std::size_t position) const
{
    // Only looks ahead, on its own copy of the position. For +.5 it steps over the sign, then
    // needs both the dot and the digit after it.
    char c = at(position);
    if (c == '+' || c == '-')
        c = at(++position);
    if (atEnd(position))
        return false;
    return IsAsciiDigit(c) || (c == '.' && IsAsciiDigit(at(position + 1)));
}

// Takes the longest run of name characters and escapes from m_position. It does not check that the
// run may start an identifier, which is left to the caller; this lets the hash #123 use it too.
std::string CssTokenizer::name()
{
    // Most names are plain: taken in one piece up to the first byte that is not.
    const std::size_t start = m_position;
    while (!atEnd(m_position) && m_text[m_position] != '\0' && IsNameChar(m_text[m_position]))
        ++m_position;
    std::string result(m_text.substr(start, m_position - start));
    // Goes on from where the plain run stopped, now also replacing NULs and resolving escapes,
    // until a character that belongs to no name.
    while (!atEnd(m_position)) {
        const char c = m_text[m_position];
        if (c == '\0') {
            AppendUtf8(result, U'\uFFFD');
            ++m_position;
        } else if (IsNameChar(c)) {
            result += c;
            ++m_position;
        } else if (startsEscape(m_position)) {
            m_position = AppendCssEscape(m_text, m_position, result);
        } else {
            break;
        }
    }
    return result;
}

void CssTokenizer::number(CssToken &token)
{
    const std::size_t start = m_position;
    if (at(m_position) == '+' || at(m_position) == '-')
        ++m_position;
    while (IsAsciiDigit(at(m_position)) && !atEnd(m_position))
        ++m_position;
    // A dot without a digit after it is not part of the number: "1." gives 1 and leaves the dot
    // for the next token.
    if (at(m_position) == '.' && IsAsciiDigit(at(m_position + 1)) && !atEnd(m_position + 1)) {
        token.integer = false;
        m_position += 2;
        while (IsAsciiDigit(at(m_position)) && !atEnd(m_position))
            ++m_position;
    }
    const char e = at(m_position);
    const char after = at(m_position + 1);
    const bool signedExponent =
        (after == '+' || after == '-') && IsAsciiDigit(at(m_position + 2)) && !atEnd(m_position + 2);
    // The e belongs to the number only if digits follow, with or without a sign. 1e3 is read
    // whole, but in 1em the number ends after 1 and "em" is left for numeric() to take as the
    // unit.
    if ((e == 'e' || e == 'E') && !atEnd(m_position) &&
        ((IsAsciiDigit(after) && !atEnd(m_position + 1)) || signedExponent)) {
        token.integer = false;
        // Steps over the e, the sign if there is one, and the first digit, which were all checked
        // above.
        m_position += signedExponent ? 3 : 2;
        while (IsAsciiDigit(at(m_position)) && !atEnd(m_position))
            ++m_position;
    }
    token.number = NumberValue(m_text.substr(start, m_position - start));
}

void CssTokenizer::numeric(CssToken &token)
{
    number(token);
    // What follows directly decides the kind: 12px is a dimension with the value "px", and 10-x
    // one with the unit "-x". In 10-5 the hyphen starts no identifier, so 10 is a plain number and
    // -5 the next token.
    if (startsIdentifier(m_position)) {
        token.type = CssTokenType::Dimension;
        token.value = name();
    } else if (at(m_position) == '%' && !atEnd(m_position)) {
        ++m_position;
        token.type = CssTokenType::Percentage;
    } else {
        token.type = CssTokenType::Number;
    }
}

void CssTokenizer::identLike(CssToken &token)
{
    token.value = name();
    if (at(m_position) != '(' || atEnd(m_position)) {
        token.type = CssTokenType::Ident;
        return;
    }
    ++m_position;
    if (EqualsLowerAscii(token.value, "url")) {
        // Looks past the whitespace without moving m_position, so that for a quoted address the
        // whitespace and the string still come out as tokens of their own after the function.
        std::size_t ahead = m_position;
        while (IsAsciiWhitespace(at(ahead)) && !atEnd(ahead))
            ++ahead;
        if (at(ahead) != '"' && at(ahead) != '\'') {
            url(token);
            return;
        }
        // A quoted address: url( is a function whose argument is a string.
    }
    token.type = CssTokenType::Function;
}

// Reads from the opening quote and leaves the contents, without quotes and with escapes resolved,
// in token.value. A string cut off by the end of the text is still a String, not a BadString.
void CssTokenizer::string(CssToken &token, char quote)
{
    token.type = CssTokenType::String;
    ++m_position;
    while (!atEnd(m_position)) {
        const char c = m_text[m_position];
        if (c == quote) {
            ++m_position;
            return;
        }
        if (IsNewline(c)) {
            // The line break is not consumed, so the next token starts at it.
            token.type = CssTokenType::BadString;
            return;
        }
        if (c == '\\') {
            if (atEnd(m_position + 1)) {
                // A backslash as the last character adds nothing to the value.
                ++m_position;
            } else if (IsNewline(m_text[m_position + 1])) {
                // An escaped line break is dropped from the value. CRLF counts as one break, so
                // three characters go with the backslash instead of two.
                m_position += m_text.substr(m_position + 1, 2) == "\r\n" ? std::size_t{3} : std::size_t{2};
            } else {
                m_position = AppendCssEscape(m_text, m_position, token.value);
            }
        } else if (c == '\0') {
            AppendUtf8(token.value, U'\uFFFD');
            ++m_position;
        } else {
            token.value += c;
            ++m_position;
        }
    }
}

// Reads an unquoted address, with m_position just after the opening bracket. It takes the closing
// bracket too, so a Url token opens no block for the functions below. The end of the text closes
// the address as a bracket would.
void CssTokenizer::url(CssToken &token)
{
    token.type = CssTokenType::Url;
    // identLike() left the name "url" here.
    token.value.clear();
    while (IsAsciiWhitespace(at(m_position)) && !atEnd(m_position))
        ++m_position;
    while (!atEnd(m_position)) {
        const char c = m_text[m_position];
        if (c == ')') {
            ++m_position;
            return;
        }
        if (IsAsciiWhitespace(c)) {
            while (IsAsciiWhitespace(at(m_position)) && !atEnd(m_position))
                ++m_position;
            // Whitespace may only trail the address: "url(a.png )" is accepted, while "url(a b)"
            // is a bad url.
            if (atEnd(m_position) || at(m_position) == ')') {
                m_position += atEnd(m_position) ? std::size_t{0} : std::size_t{1};
                return;
            }
            skipBadUrl(token);
            return;
        }
        if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
            skipBadUrl(token);
            return;
        }
        if (c == '\\') {
            if (!startsEscape(m_position)) {
                skipBadUrl(token);
                return;
            }
            m_position = AppendCssEscape(m_text, m_position, token.value);
        } else {
            token.value += c;
            ++m_position;
        }
    }
}

// Drops what was read and moves past the next closing bracket, or to the end, so that the remains
// of the address are not read as tokens.
void CssTokenizer::skipBadUrl(CssToken &token)
{
    token.type = CssTokenType::BadUrl;
    token.value.clear();
    std::string ignored;
    while (!atEnd(m_position)) {
        if (m_text[m_position] == ')') {
            ++m_position;
            return;
        }
        // Escapes are passed over whole so that an escaped closing bracket does not end the url;
        // their text is thrown away.
        if (startsEscape(m_position))
            m_position = AppendCssEscape(m_text, m_position, ignored);
        else
            ++m_position;
    }
}

void CssTokenizer::skipComments()
{
    while (at(m_position) == '/' && at(m_position + 1) == '*' && !atEnd(m_position + 1)) {
        const std::size_t close = m_text.find("*/", m_position + 2);
        m_position = close == std::string_view::npos ? m_text.size() : close + 2;
    }
}

CssToken CssTokenizer::NextNonWhitespace()
{
    CssToken token = Next();
    while (token.type == CssTokenType::Whitespace)
        token = Next();
    return token;
}

CssToken CssTokenizer::Next()
{
    skipComments();
    CssToken token;
    // Set after the comments are skipped, so a token's range does not include those before it.
    token.begin = m_position;
    // At the end the position stays put, so further calls give the same empty token again.
    if (atEnd(m_position)) {
        token.end = m_position;
        return token;
    }
    const char c = m_text[m_position];
    const auto single = [&](CssTokenType type) {
        ++m_position;
        token.type = type;
    };
    if (IsAsciiWhitespace(c)) {
        while (IsAsciiWhitespace(at(m_position)) && !atEnd(m_position))
            ++m_position;
        token.type = CssTokenType::Whitespace;
    } else if (c == '"' || c == '\'') {
        string(token, c);
    } else if (c == '#' && (IsNameChar(at(m_position + 1)) || startsEscape(m_position + 1)) &&
               !atEnd(m_position + 1)) {
        ++m_position;
        token.type = CssTokenType::Hash;
        // Judged after the # is passed: true for #fff, false for #123, whose name could not stand
        // as an identifier.
        token.idLike = startsIdentifier(m_position);
        token.value = name();
    } else if (c == '(') {
        single(CssTokenType::OpenParen);
    } else if (c == ')') {
        single(CssTokenType::CloseParen);
    } else if (c == ',') {
        single(CssTokenType::Comma);
    } else if (c == ':') {
        single(CssTokenType::Colon);
    } else if (c == ';') {
        single(CssTokenType::Semicolon);
    } else if (c == '[') {
        single(CssTokenType::OpenSquare);
    } else if (c == ']') {
        single(CssTokenType::CloseSquare);
    } else if (c == '{') {
        single(CssTokenType::OpenCurly);
    } else if (c == '}') {
        single(CssTokenType::CloseCurly);
    } else if (startsNumber(m_position)) {
        // The order of these tests matters. Numbers come before identifiers and single characters,
        // so that -5 and .5 are read whole, and "-->" must be tried before identifiers because two
        // hyphens also start one.
        numeric(token);
    } else if (c == '-' && m_text.substr(m_position, 3) == "-->") {
        m_position += 3;
        token.type = CssTokenType::Cdc;
    } else if (c == '<' && m_text.substr(m_position, 4) == "<!--") {
        m_position += 4;
        token.type = CssTokenType::Cdo;
    } else if (c == '@' && startsIdentifier(m_position + 1)) {
        ++m_position;
        token.type = CssTokenType::AtKeyword;
        token.value = name();
    } else if (startsIdentifier(m_position)) {
        identLike(token);
    } else {
        single(CssTokenType::Delim);
        // Keeps the character for CssTokenCharacter(). Consuming one even when nothing else fits
        // means each call before the end moves forward.
        token.value = std::string(1, c);
    }
    token.end = m_position;
    return token;
}

bool OpensCssBlock(const CssToken &token)
{
    // A Function token counts because identLike() has already consumed its opening bracket.
    return token.type == CssTokenType::OpenParen || token.type == CssTokenType::OpenSquare ||
           token.type == CssTokenType::OpenCurly || token.type == CssTokenType::Function;
}

// Gives the character a single-character token stands for, and NUL for the others. A Function
// gives NUL as well, so its bracket is not seen as an opening parenthesis.
char CssTokenCharacter(const CssToken &token)
{
    switch (token.type) {
    case CssTokenType::Delim:
        return token.value.size() == 1 ? token.value[0] : '\0';
    case CssTokenType::Colon:
        return ':';
    case CssTokenType::Semicolon:
        return ';';
    case CssTokenType::Comma:
        return ',';
    case CssTokenType::OpenSquare:
        return '[';
    case CssTokenType::CloseSquare:
        return ']';
    case CssTokenType::OpenParen:
        return '(';
    case CssTokenType::CloseParen:
        return ')';
    case CssTokenType::OpenCurly:
        return '{';
    case CssTokenType::CloseCurly:
        return '}';
    default:
        return '\0';
    }
}

namespace {

CssTokenType CloserOf(const CssToken &opener)
{
    // Expects a token that OpensCssBlock() accepts; parentheses and functions share the last case.
    return opener.type == CssTokenType::OpenSquare  ? CssTokenType::CloseSquare
           : opener.type == CssTokenType::OpenCurly ? CssTokenType::CloseCurly
                                                    : CssTokenType::CloseParen;
}

} // namespace

std::size_t CssBlockClose(std::string_view text, std::size_t open)
{
    CssTokenizer tokens(text);
    tokens.Seek(open);
    // `open` must be where an opening token begins, which for a function is the start of its name,
    // since the first token is taken as the opener unchecked.
    std::vector<CssTokenType> closers{CloserOf(tokens.Next())};
    for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next()) {
        // Only the closer of the innermost open block counts; others are passed over. In "([)])"
        // the first ")" is ignored because "]" is awaited, and the result is 4, the last bracket.
        if (token.type == closers.back()) {
            closers.pop_back();
            if (closers.empty())
                return token.begin;
        } else if (OpensCssBlock(token)) {
            closers.push_back(CloserOf(token));
        }
    }
    // An unclosed block runs to the end of the text, as CSS has it.
    return text.size();
}

// Returns the offset of the first stop outside nested blocks, or the text's size if there is none.
// Stops within strings, comments and urls are not seen, as the tokenizer passes those whole. For
// "a(;) b;" and the stop ";" the result is 6, not 2.
std::size_t SeekCssToken(std::string_view text, std::size_t position, std::string_view stops)
{
    CssTokenizer tokens(text);
    tokens.Seek(position);
    for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next()) {
        const char character = CssTokenCharacter(token);
        // Tested before blocks are skipped, so an opening bracket can itself be a stop.
        if (character != '\0' && stops.find(character) != std::string_view::npos)
            return token.begin;
        if (OpensCssBlock(token)) {
            const std::size_t close = CssBlockClose(text, token.begin);
            // A closing token always begins before the end of the text, so this value can only
            // mean that the block is unclosed and nothing is left to search.
            if (close >= text.size())
                return text.size();
            // Every closer is one character long, so the search resumes right after it.
            tokens.Seek(close + 1);
        }
    }
    return text.size();
}
