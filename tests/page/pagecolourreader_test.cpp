#include "bodytag.h"
#include "pagecolourreader.h"
#include "problemtext.h"
#include "rgbtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Per attribute, in attribute order: "RRGGBB", the problem, or "" when nothing is there.
using Summary = std::array<std::string, 5>;

Summary Summarise(const PageColours &page)
{
    Summary summary;
    for (std::size_t index = 0; index < summary.size(); ++index) {
        const FoundColour &found = page.attributes[index];
        EXPECT_TRUE(!found.colour || !found.problem)
            << "a colour with a problem: " << ProblemText(*found.problem);
        summary[index] = found.colour    ? RgbText(found.colour)
                         : found.problem ? ProblemText(*found.problem)
                                         : "";
    }
    return summary;
}

struct PageCase {
    const char *name;
    std::string text;
    Summary expected; // BGCOLOR, TEXT, LINK, ALINK, VLINK
};

void PrintTo(const PageCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class PageColourCases : public testing::TestWithParam<PageCase> {};

TEST_P(PageColourCases, ReadsTheFiveColours)
{
    const PageColours page = ReadPageColours(GetParam().text);
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page), GetParam().expected);
}

const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

const std::string Transparent = "transparent";
const std::string Empty = "empty";

} // namespace

INSTANTIATE_TEST_SUITE_P(
    BodyTagSyntax, PageColourCases,
    testing::Values(
        PageCase{"quotes_of_each_kind",
                 R"(<body bgcolor="#fff" text='red' link=blue alink=#0f0 vlink="purple">)",
                 {"FFFFFF", "FF0000", "0000FF", "00FF00", "800080"}},
        PageCase{
            "upper_case_tag_and_names", "<BODY BGCOLOR=RED Text=Lime>", {"FF0000", "00FF00", "", "", ""}},
        PageCase{"angle_bracket_inside_quotes",
                 R"(<body text="a>b" bgcolor=red>)",
                 {"FF0000", "0A000B", "", "", ""}},
        PageCase{"first_of_a_repeated_attribute_counts",
                 "<body bgcolor=red BGCOLOR=blue>",
                 {"FF0000", "", "", "", ""}},
        PageCase{"later_body_tags_add_what_the_first_lacks",
                 "<body bgcolor=red><body bgcolor=blue text=lime>",
                 {"FF0000", "00FF00", "", "", ""}},
        PageCase{"spaces_around_equals",
                 "<body\n  bgcolor = \"red\"\ttext\f=\rblue>",
                 {"FF0000", "0000FF", "", "", ""}},
        PageCase{"no_space_between_attributes",
                 R"(<body text="red"bgcolor="blue">)",
                 {"0000FF", "FF0000", "", "", ""}},
        PageCase{"slash_after_the_name", "<body/bgcolor=red>", {"FF0000", "", "", "", ""}},
        PageCase{"slash_ends_no_unquoted_value", "<body bgcolor=red/>", {"0ED000", "", "", "", ""}},
        PageCase{
            "character_reference_decoded", R"(<body bgcolor="&#35;ff0000">)", {"FF0000", "", "", "", ""}},
        PageCase{"nul_in_a_value", std::string("<body bgcolor=\"f\0f\">", 20), {"0F000F", "", "", "", ""}},
        PageCase{"legacy_rules_apply",
                 R"(<body bgcolor="chucknorris" text=" #0f0 ">)",
                 {"C00000", "00FF00", "", "", ""}},
        PageCase{
            "empty_and_valueless", R"(<body bgcolor="" text link=red>)", {Empty, Empty, "FF0000", "", ""}},
        PageCase{"transparent", "<body bgcolor=transparent>", {Transparent, "", "", "", ""}},
        PageCase{"value_without_name", "<body =red bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{"longer_tag_name", "<bodyx bgcolor=red><body bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{"tag_cut_off_by_the_end", "<body bgcolor=red", {"", "", "", "", ""}},
        PageCase{"quote_open_at_the_end", "<body bgcolor=\"red>", {"", "", "", "", ""}},
        PageCase{
            "in_a_comment", "<!-- <body bgcolor=red> --><body bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{
            "comment_closed_by_dash_dash_bang", "<!-- x --!><body bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{"empty_comment_closes_at_once", "<!--><body bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{"in_a_script",
                 R"(<script>x = "<body bgcolor=red>";</script><body bgcolor=blue>)",
                 {"0000FF", "", "", "", ""}},
        PageCase{"script_end_tag_needs_its_full_name",
                 "<script>a</scripty><body bgcolor=red></script>",
                 {"", "", "", "", ""}},
        PageCase{
            "in_a_title", "<TITLE><body bgcolor=red></Title><body bgcolor=blue>", {"0000FF", "", "", "", ""}},
        PageCase{"in_a_doctype_and_processing_instruction",
                 "<!DOCTYPE html><?xml <body bgcolor=red>?><body bgcolor=blue>",
                 {"0000FF", "", "", "", ""}},
        PageCase{"quoted_bracket_in_an_earlier_tag",
                 R"(<a title="<body bgcolor=red>"><body bgcolor=blue>)",
                 {"0000FF", "", "", "", ""}},
        PageCase{"after_nul_and_stray_bytes",
                 std::string("\0\xFF\xFE<body bgcolor=red>", 21),
                 {"FF0000", "", "", "", ""}},
        PageCase{"nul_in_the_tag_name", std::string("<body\0 bgcolor=red>", 19), {"", "", "", "", ""}}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    Css, PageColourCases,
    testing::Values(
        PageCase{"body_rule",
                 "<style>body{background-color:#123456;color:#abcdef}</style><body>",
                 {"123456", "ABCDEF", "", "", ""}},
        PageCase{"overrides_the_attributes",
                 "<style>body { color: red }</style><body text=blue bgcolor=lime>",
                 {"00FF00", "FF0000", "", "", ""}},
        PageCase{
            "a_sets_every_link", "<style>a { color: green }</style>", {"", "", "008000", "008000", "008000"}},
        PageCase{"pseudo_class_over_a_written_later",
                 "<style>a:visited { color: red } a { color: green }</style>",
                 {"", "", "008000", "008000", "FF0000"}},
        PageCase{"selector_list",
                 "<style>a:link, a:visited { color: red }</style>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"selector_list_with_strangers",
                 "<style>p, a:active, div > a { color: red }</style>",
                 {"", "", "", "FF0000", ""}},
        PageCase{"later_over_earlier",
                 "<style>body { color: red } body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"later_style_element",
                 "<style>body{color:red}</style><style>body{color:blue}</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"important_over_later",
                 "<style>body { color: red ! IMPORTANT } body { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"important_before_a_comment",
                 "<style>body { color: red !important /* why */ } body { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"style_attribute_over_a_later_sheet",
                 R"(<body style="background-color: blue"><style>body { background-color: red }</style>)",
                 {"0000FF", "", "", "", ""}},
        PageCase{"important_sheet_over_style_attribute",
                 R"(<body style="color: blue"><style>body { color: red !important }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"style_attribute",
                 R"html(<body bgcolor=red style="color: red; background: #00f url(x.png)">)html",
                 {"0000FF", "FF0000", "", "", ""}},
        PageCase{"transparent_over_an_attribute",
                 "<style>body { background-color: transparent }</style><body bgcolor=red>",
                 {Transparent, "", "", "", ""}},
        PageCase{"translucent",
                 "<style>a:link { color: rgba(0, 0, 255, 0) }</style>",
                 {"", "", Transparent, Transparent, ""}},
        PageCase{"background_without_colour_clears_an_attribute",
                 "<style>body { background: url(x.png) }</style><body bgcolor=red>",
                 {Transparent, "", "", "", ""}},
        PageCase{"unreadable_passed_over",
                 "<style>body { color: red; color: var(--ink) }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"unreadable_alone",
                 "<style>body { color: var(--ink) }</style>",
                 {"", "cannot read \"var(--ink)\", a variable in it is undefined or circular", "", "", ""}},
        PageCase{"unreadable_quoted_on_one_line",
                 "<style>body { color: var(\n--ink,\x01\xFF) }</style>",
                 {"",
                  "cannot read \"var( --ink,?"
                  "?)\"",
                  "", "", ""}},
        PageCase{"unreadable_quoted_short",
                 "<style>body { color: " + std::string(50, 'x') + " }</style>",
                 {"", "cannot read \"" + std::string(40, 'x') + "…\"", "", "", ""}},
        PageCase{
            "empty_value", "<style>body { color: ; background-color: }</style>", {Empty, Empty, "", "", ""}},
        PageCase{
            "at_rules_skipped",
            "<style>@import url(x.css); @media print { body { color: red } } body { color: blue }</style>",
            {"", "0000FF", "", "", ""}},
        PageCase{"comments_anywhere",
                 "<style>/* body { color: red } */ body /* x */ { color /* y */ : blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"selectors_that_do_not_match_skipped",
                 "<style>body.dark { color: red } a:hover { color: red } p body { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"brace_in_a_string",
                 "<style>a::before { content: \"}\" } body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"nested_rule_skipped",
                 "<style>body { & p { color: red } color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"block_open_at_the_end", "<style>body { color: blue", {"", "0000FF", "", "", ""}},
        PageCase{"names_any_case",
                 "<style>BODY { COLOR: RED; Background-Color: Lime } A:Link { Color: Red }</style>",
                 {"00FF00", "FF0000", "FF0000", "FF0000", ""}},
        PageCase{"background_of_links_ignored", "<style>a { background: red }</style>", {"", "", "", "", ""}},
        PageCase{
            "old_comment_markers", "<style><!-- body { color: red } --></style>", {"", "FF0000", "", "", ""}},
        PageCase{"style_in_a_textarea_ignored",
                 "<textarea><style>body{color:red}</style></textarea><body>",
                 {"", "", "", "", ""}},
        PageCase{"garbage_before_a_rule", "<style>}}} ;; body { color: blue }</style>", {"", "", "", "", ""}},
        PageCase{"sheet_without_html",
                 "a:link { color: #00f }\nbody { background: white }",
                 {"FFFFFF", "", "0000FF", "0000FF", ""}},
        PageCase{"sheet_after_a_byte_order_mark",
                 "\xEF\xBB\xBF"
                 "body { color: red }",
                 {"", "FF0000", "", "", ""}},
        PageCase{"no_body_tag_but_a_style_element",
                 "<html><style>body { color: red }</style></html>",
                 {"", "FF0000", "", "", ""}}),
    Name);

TEST(ReadPageColours, ARealisticPage)
{
    const std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <title>Our <b>club</b> &amp; friends</title>
  <link rel="stylesheet" href="site.css">
  <script>
    if (a < b && "<body bgcolor=red>") { document.write("</scr" + "ipt>"); }
  </script>
  <style type="text/css">
    /* Colours of the club */
    @charset "utf-8";
    html, body { margin: 0 }
    body {
      font: 16px/1.4 Georgia, serif;
      background: #F5F0E6 url("paper.png") repeat;
    }
    a { color: hsl(210, 60%, 40%); text-decoration: none }
    a:visited { color: rgb(102 51 153) }
    a:hover, a:focus { color: red }
    @media (max-width: 600px) { body { background: white } }
  </style>
</head>
<!-- the body tag below was made by hand -->
<body bgcolor="#ffffff" text="#333333" link="blue" alink="red" vlink="purple" style="color: #222">
  <p>Welcome! See <a href="news.html">the news</a>.</p>
</body>
</html>
)";
    // hsl(210, 60%, 40%) is rgb(41, 102, 163).
    EXPECT_EQ(Summarise(ReadPageColours(page)), (Summary{"F5F0E6", "222222", "2966A3", "2966A3", "663399"}));
}

TEST(ReadPageColours, RefusesTextOver16MiB)
{
    std::string text(LargestPage + 1, ' ');
    text.replace(0, 20, "<body bgcolor=red>  ");
    const PageColours page = ReadPageColours(text);
    ASSERT_TRUE(page.refusal);
    EXPECT_EQ(ProblemText(*page.refusal), "larger than 16 MiB");
    EXPECT_EQ(Summarise(page), (Summary{"", "", "", "", ""}));
}

TEST(ReadPageColours, ReadsTextOfExactly16MiBToItsEnd)
{
    std::string text(LargestPage, 'x');
    const std::string tag = "<body bgcolor=red>";
    text.replace(text.size() - tag.size(), tag.size(), tag);
    const PageColours page = ReadPageColours(text);
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page), (Summary{"FF0000", "", "", "", ""}));
}

TEST(ReadPageColours, BinaryJunkGivesNothing)
{
    std::mt19937 generator(20261213);
    std::string junk(1 << 20, '\0');
    for (char &c : junk)
        c = static_cast<char>(generator() & 0xFF);
    const PageColours page = ReadPageColours(junk);
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page), (Summary{"", "", "", "", ""}));
}

// Shapes that a careless reader takes quadratic time or deep recursion on, each a few MiB
// and then a body tag: such a reader would not finish within the test's time-out. The text
// is made in the test, not when the tests are listed.
struct HostileCase {
    const char *name;
    const char *prefix;
    const char *piece; // repeated `count` times
    std::size_t count;
    const char *suffix;
    const char *bgcolor; // as Summarise writes it
};

void PrintTo(const HostileCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class HostileText : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileText, IsReadToTheEnd)
{
    const HostileCase &hostile = GetParam();
    std::string text = hostile.prefix;
    text.reserve(std::strlen(hostile.piece) * hostile.count + 64);
    for (std::size_t index = 0; index < hostile.count; ++index)
        text += hostile.piece;
    text += hostile.suffix;
    text += "<body bgcolor=red>";
    const PageColours page = ReadPageColours(text);
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page)[0], hostile.bgcolor);
}

INSTANTIATE_TEST_SUITE_P(
    FewMebibytes, HostileText,
    testing::Values(
        // Style and script text runs to the end when nothing closes it, and hides the tag.
        HostileCase{"open_brackets_in_a_sheet", "<style>", "{([", 1 << 20, "", ""},
        HostileCase{"comment_openers_in_a_sheet", "<style>", "/*", 1 << 20, "", ""},
        HostileCase{"open_strings_in_a_sheet", "<style>body{color:", "\"\\", 1 << 20, "", ""},
        HostileCase{"one_long_value", "<style>body{color:", "rgb(", 1 << 20, "", ""},
        HostileCase{"many_declarations", "<style>body{", "color:red;", 1 << 18, "", ""},
        HostileCase{"end_tag_starts_in_a_script", "<script>", "</scrip", 1 << 19, "", ""},
        HostileCase{"dashes_in_an_open_comment", "<!--", "-", 4 << 20, "", ""},
        // Quotes pair up across the pieces, so all of it is one tag that the body tag ends.
        HostileCase{"quoted_values_in_one_tag", "", "<a b='", 1 << 19, "", ""},
        HostileCase{"open_brackets_before_the_tag", "", "a{(", 1 << 20, "", "FF0000"},
        HostileCase{"less_than_signs", "", "<", 4 << 20, "", "FF0000"},
        HostileCase{"long_selector_list", "", "a,", 1 << 20, "{color:red}", "FF0000"},
        HostileCase{"long_attribute_value", "<body bgcolor=\"", "f", 4 << 20, "\">", "FFFFFF"}),
    Name);

// Writing the codes out as a tag or as CSS and reading them back gives the same colours.
TEST(ReadPageColours, ReadsBackWhatComposeBodyTagAndComposeCssWrite)
{
    std::mt19937 generator(1);
    for (int round = 0; round < 200; ++round) {
        std::array<std::string, 5> codes;
        Summary expected;
        for (std::size_t index = 0; index < codes.size(); ++index) {
            const std::uint32_t value = generator() & 0xFFFFFF;
            expected[index] =
                RgbText(Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                            static_cast<std::uint8_t>(value)});
            codes[index] = expected[index];
        }
        EXPECT_EQ(Summarise(ReadPageColours(ComposeBodyTag(codes))), expected) << ComposeBodyTag(codes);
        EXPECT_EQ(Summarise(ReadPageColours(ComposeCss(codes))), expected) << ComposeCss(codes);
    }
}
