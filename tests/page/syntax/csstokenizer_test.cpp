/*
 * Checks the CSS tokenizer by writing its whole output as one line of text and comparing that with
 * an expected line. Tokens pulls tokens until the end token, and TypeName supplies the word for
 * each type. Since types, values, numbers and byte ranges all land in the same string, a row fails
 * on a wrong split as well as on a wrong value.
 */
#include "syntax/csstokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// These words are part of the expected strings in the table, so changing one means changing the
// rows that use it.
const char *TypeName(CssTokenType type)
{
    switch (type) {
    case CssTokenType::Ident:
        return "ident";
    case CssTokenType::Function:
        return "function";
    case CssTokenType::AtKeyword:
        return "at";
    case CssTokenType::Hash:
        return "hash";
    case CssTokenType::String:
        return "string";
    case CssTokenType::BadString:
        return "bad-string";
    case CssTokenType::Url:
        return "url";
    case CssTokenType::BadUrl:
        return "bad-url";
    case CssTokenType::Delim:
        return "delim";
    case CssTokenType::Number:
        return "number";
    case CssTokenType::Percentage:
        return "percentage";
    case CssTokenType::Dimension:
        return "dimension";
    case CssTokenType::Whitespace:
        return "ws";
    case CssTokenType::Cdo:
        return "<!--";
    case CssTokenType::Cdc:
        return "-->";
    case CssTokenType::Colon:
        return ":";
    case CssTokenType::Semicolon:
        return ";";
    case CssTokenType::Comma:
        return ",";
    case CssTokenType::OpenSquare:
        return "[";
    case CssTokenType::CloseSquare:
        return "]";
    case CssTokenType::OpenParen:
        return "(";
    case CssTokenType::CloseParen:
        return ")";
    case CssTokenType::OpenCurly:
        return "{";
    case CssTokenType::CloseCurly:
        return "}";
    case CssTokenType::End:
        return "end";
    }
    // Reached only by a value that matches no case above. The switch has no default, which lets a
    // compiler warn when a new token type is left out.
    return "?";
}

// The tokens one to a word: type, then the value in brackets and the number where they have
// them, and the bytes each covers.
std::string Tokens(std::string_view text)
{
    std::string result;
    CssTokenizer tokenizer(text);
    // The end token stops the loop and is not printed, so an empty text gives an empty string.
    for (CssToken token = tokenizer.Next(); token.type != CssTokenType::End; token = tokenizer.Next()) {
        if (!result.empty())
            result += ' ';
        result += TypeName(token.type);
        // An empty value prints no brackets, as in "string@6-7" for a lone quote. A delimiter's
        // character follows its word directly, so an at sign at byte 16 reads "delim@@16-17",
        // where the second @ starts the range.
        if (!token.value.empty() && token.type != CssTokenType::Delim)
            result += "[" + token.value + "]";
        else if (token.type == CssTokenType::Delim)
            result += token.value;
        if (token.type == CssTokenType::Number || token.type == CssTokenType::Percentage ||
            token.type == CssTokenType::Dimension) {
            char number[32];
            // %g drops trailing zeros, so 7.0 prints as 7. The "f" suffix is what still tells it
            // from the integer 7.
            std::snprintf(number, sizeof number, "=%g%s", token.number, token.integer ? "" : "f");
            result += number;
        }
        // "#fff" gets the mark because fff could be an identifier; "#1a" starts with a digit and
        // doesn't.
        if (token.type == CssTokenType::Hash && token.idLike)
            result += "!id";
        // The end is exclusive and both places count bytes of the source, escapes included: "\72
        // ed" has the value red but covers 0-6.
        result += "@" + std::to_string(token.begin) + "-" + std::to_string(token.end);
    }
    return result;
}

struct TokenCase {
    const char *name;
    std::string text;
    std::string tokens;
};

void PrintTo(const TokenCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class CssTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(CssTokens, AreReadWithTheirPlaces)
{
    EXPECT_EQ(Tokens(GetParam().text), GetParam().tokens);
}

// A space ending a hex escape belongs to the escape. Escapes for zero, for a surrogate and at the
// end of the text each become U+FFFD; that expected literal is split before "b" because C++ would
// otherwise read the b as another hex digit. A line break cuts a string and remains as whitespace,
// whereas the end of the text simply closes it. A bad url runs on to its closing bracket, and a
// quoted url is an ordinary function token.
INSTANTIATE_TEST_SUITE_P(
    Syntax, CssTokens,
    testing::Values(
        TokenCase{"rule", "body{color:red}",
                  "ident[body]@0-4 {@4-5 ident[color]@5-10 :@10-11 ident[red]@11-14 }@14-15"},
        TokenCase{"comments_are_skipped_and_left_out_of_ranges", "/* a */red/**/ /* open",
                  "ident[red]@7-10 ws@14-15"},
        TokenCase{"escapes_resolved_in_names", R"(\72 ed \000067old .caf\e9)",
                  "ident[red]@0-6 ws@6-7 ident[gold]@7-17 ws@17-18 delim.@18-19 ident[café]@19-25"},
        TokenCase{"escape_of_nothing_and_of_a_surrogate", "a\\0 b\\D800 \\",
                  "ident[a\xEF\xBF\xBD"
                  "b\xEF\xBF\xBD\xEF\xBF\xBD]@0-12"},
        TokenCase{"strings_keep_brackets", R"("a)b" 'c\'d')", "string[a)b]@0-5 ws@5-6 string[c'd]@6-12"},
        TokenCase{"string_cut_by_a_line_break", "\"ab\ncd\"",
                  "bad-string[ab]@0-3 ws@3-4 ident[cd]@4-6 string@6-7"},
        TokenCase{"escaped_line_break_in_a_string_continues_it", "\"a\\\r\nb\"", "string[ab]@0-7"},
        TokenCase{"numbers", "+.5 -1e3 1e 10px 5% 7.0",
                  "number=0.5f@0-3 ws@3-4 number=-1000f@4-8 ws@8-9 dimension[e]=1@9-11 ws@11-12 "
                  "dimension[px]=10@12-16 ws@16-17 percentage=5@17-19 ws@19-20 number=7f@20-23"},
        TokenCase{"minus_before_names_and_numbers", "-x --y - -1 -->",
                  "ident[-x]@0-2 ws@2-3 ident[--y]@3-6 ws@6-7 delim-@7-8 ws@8-9 number=-1@9-11 ws@11-12 "
                  "-->@12-15"},
        TokenCase{"hashes_and_at_keywords", "#fff #1a @media @1",
                  "hash[fff]!id@0-4 ws@4-5 hash[1a]@5-8 ws@8-9 at[media]@9-15 ws@15-16 delim@@16-17 "
                  "number=1@17-18"},
        TokenCase{"urls", "url(a b.png) url( x ) url(\"q\") url(a\"b)",
                  "bad-url@0-12 ws@12-13 url[x]@13-21 ws@21-22 function[url]@22-26 string[q]@26-29 )@29-30 "
                  "ws@30-31 bad-url@31-39"},
        TokenCase{"markup_comment_delimiters", "<!-- a -->", "<!--@0-4 ws@4-5 ident[a]@5-6 ws@6-7 -->@7-10"},
        TokenCase{"function_and_blocks", "rgb(1,2)[x]",
                  "function[rgb]@0-4 number=1@4-5 ,@5-6 number=2@6-7 )@7-8 [@8-9 ident[x]@9-10 ]@10-11"},
        TokenCase{"backslash_before_a_line_break_is_a_delim", "\\\n", "delim\\@0-1 ws@1-2"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

} // namespace
