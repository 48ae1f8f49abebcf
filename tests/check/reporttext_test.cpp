/*
 * Runs a single table of file names through JsonString, HtmlText and PlainText, so that a row
 * shows how the same bytes come out in three report formats. The formats differ most for control
 * characters and for bytes that are not valid UTF-8. A separate test pins the form HexCode gives a
 * colour.
 */
#include "reporttext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EscapeCase {
    const char *name;
    std::string text;
    std::string json; // without its quotes
    std::string html;
    std::string plain;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure message instead of its raw content.
void PrintTo(const EscapeCase &row, std::ostream *out)
{
    *out << row.name;
}

class FileNameEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(FileNameEscaping, IsSafeInEveryReport)
{
    const EscapeCase &row = GetParam();
    EXPECT_EQ(JsonString(row.text), "\"" + row.json + "\"");
    EXPECT_EQ(HtmlText(row.text), row.html);
    EXPECT_EQ(PlainText(row.text), row.plain);
}

// JSON and HTML turn malformed UTF-8 into U+FFFD, while plain text passes those bytes through.
// Control characters split differently: JSON and plain text escape a line feed as \n, HTML
// replaces it, and 0x7F stays as it is in JSON alone. The control character row gives its length,
// 8, explicitly.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameEscaping,
    testing::Values(EscapeCase{"plain_ascii", "site/index.html", "site/index.html", "site/index.html",
                               "site/index.html"},
                    EscapeCase{"quotes_and_backslash", R"(a "b" c\d.html)", R"(a \"b\" c\\d.html)",
                               "a &quot;b&quot; c\\d.html", R"(a "b" c\\d.html)"},
                    EscapeCase{"markup", "<b>&'x'.html", "<b>&'x'.html", "&lt;b&gt;&amp;&#39;x&#39;.html",
                               "<b>&'x'.html"},
                    EscapeCase{"line_breaks_and_tab", "a\nb\r\tc", "a\\nb\\r\\tc", "a\uFFFDb\uFFFD\uFFFDc",
                               "a\\nb\\x0D\\tc"},
                    EscapeCase{"other_control_characters", std::string("a\x01\x1B[31m\x7F", 8),
                               "a\\u0001\\u001B[31m\x7F", "a\uFFFD\uFFFD[31m\uFFFD", "a\\x01\\x1B[31m\\x7F"},
                    EscapeCase{"utf8_is_kept", "caf\u00E9/\u65E5\u672C.html", "caf\u00E9/\u65E5\u672C.html",
                               "caf\u00E9/\u65E5\u672C.html", "caf\u00E9/\u65E5\u672C.html"},
                    EscapeCase{"latin1_bytes_become_replacement_characters", "caf\xE9-\xFF.html",
                               "caf\uFFFD-\uFFFD.html", "caf\uFFFD-\uFFFD.html", "caf\xE9-\xFF.html"},
                    EscapeCase{"a_cut_sequence_is_one_replacement_character", "\xE6\x97.html", "\uFFFD.html",
                               "\uFFFD.html", "\xE6\x97.html"},
                    EscapeCase{"an_encoded_surrogate_is_no_utf8", "\xED\xA0\x80.html",
                               "\uFFFD\uFFFD\uFFFD.html", "\uFFFD\uFFFD\uFFFD.html", "\xED\xA0\x80.html"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(HexCode, IsUpperCaseWithLeadingZeros)
{
    // The components 0x0A and 0x05 must keep their leading zero, or the code would have fewer than
    // six digits.
    EXPECT_EQ(HexCode({0x0A, 0xB0, 0x05}), "#0AB005");
    EXPECT_EQ(HexCode({255, 255, 255}), "#FFFFFF");
}

} // namespace
