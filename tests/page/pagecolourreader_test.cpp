#include "bodytag.h"
#include "pagesummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>

namespace {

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

std::string Unread(const std::string &value)
{
    return "cannot read \"" + value + "\"";
}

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
        PageCase{"hexadecimal_reference_with_capital_x_decoded",
                 R"(<body bgcolor="&#X23;ff0000">)",
                 {"FF0000", "", "", "", ""}},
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
                 "<style>body { color: red; color: nonsense }</style>",
                 {"", "FF0000", "", "", ""}},
        // Valid when read, a var() fails only once substituted: the property is then unset,
        // and the text inherits the browser's black.
        PageCase{"undefined_variable_unsets_an_earlier_colour",
                 "<style>body { color: red; color: var(--ink) }</style>",
                 {"", "000000", "", "", ""}},
        PageCase{"later_declaration_in_a_rule_wins",
                 "<style>body { background-color: currentcolor; background-color: #F3E5F5 }</style>",
                 {"F3E5F5", "", "", "", ""}},
        PageCase{"unreadable_background_alone",
                 "<style>body { background-color: var(--ink) }</style>",
                 {"cannot read \"var(--ink)\", a variable in it is undefined, circular or too long", "", "",
                  "", ""}},
        PageCase{"unreadable_quoted_on_one_line",
                 "<style>body { background-color: var(\n--ink,\x01\xFF) }</style>",
                 {"cannot read \"var( --ink,?"
                  "?)\"",
                  "", "", "", ""}},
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
        HostileCase{"long_attribute_value", "<body bgcolor=\"", "f", 4 << 20, "\">", "FFFFFF"},
        HostileCase{"many_attributes", "<body ", "a ", 1 << 20, ">", "FF0000"},
        HostileCase{"many_body_tags", "<body a b c>", "<body a>", 1 << 19, "", "FF0000"},
        HostileCase{"many_links", "", "<link rel=stylesheet href=x.css>", 1 << 17, "", "FF0000"},
        HostileCase{"deeply_nested_media", "<style>", "@media screen{", 1 << 18, "</style>", "FF0000"},
        HostileCase{"deeply_nested_rules", "<style>", "body{", 1 << 18, "</style>", "FF0000"},
        HostileCase{"deeply_nested_is", "<style>", ":is(", 1 << 18, "{color:red}</style>", "FF0000"},
        HostileCase{"deeply_nested_fallbacks", "<style>body{color:", "var(--a,", 1 << 18, "red}</style>",
                    "FF0000"},
        HostileCase{"many_custom_properties", "<style>:root{", "--a:var(--a) var(--b);--b:var(--a);", 1 << 16,
                    "}body{color:var(--a);background:var(--b,red)}</style>", "FF0000"},
        HostileCase{"many_layers", "<style>", "@layer a{@layer b{", 1 << 17, "</style>", "FF0000"},
        HostileCase{"many_media_queries", "<style>@media ", "(min-width:1px) and ", 1 << 17, "x{}</style>",
                    "FF0000"}),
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

// Rows that each catch a fault once planted in the reader and missed by every other test.
INSTANTIATE_TEST_SUITE_P(
    Faults, PageColourCases,
    testing::Values(
        PageCase{
            "keyword_inside_spaces_in_an_attribute", R"(<body text=" red ">)", {"", "FF0000", "", "", ""}},
        // 60% is 153 of 255 but 154 of 256; 90% rounds the other way.
        PageCase{"rgb_percentages_of_255",
                 "<style>body { color: rgb(60%, 30%, 90%) }</style>",
                 {"", "994DE6", "", "", ""}},
        PageCase{"order_runs_on_across_style_elements",
                 "<style>p { color: red } body { color: red }</style><style>body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"comment_of_three_dashes_closes_at_once",
                 "<!---><body bgcolor=red><!-- x -->",
                 {"FF0000", "", "", "", ""}},
        PageCase{"selector_list_weighs_its_most_specific_match",
                 "<style>body, #x { color: #112233 } body.c { color: #445566 }</style><body class=c id=x>",
                 {"", "112233", "", "", ""}},
        PageCase{"not_weighs_only_its_argument",
                 "<style>body:not(.q) { color: #112233 } body.c { color: #445566 }</style><body class=c>",
                 {"", "445566", "", "", ""}},
        PageCase{"webkit_min_device_pixel_ratio_is_a_minimum",
                 "<style>@media (-webkit-min-device-pixel-ratio: 1) { body { color: #112233 } } "
                 "@media (-webkit-min-device-pixel-ratio: 2) { body { color: #445566 } }</style>",
                 {"", "112233", "", "", ""}},
        PageCase{"property_syntax_in_single_quotes",
                 "<style>@property --ink { syntax: '*'; inherits: true; initial-value: #112233 } "
                 "body { color: var(--ink) }</style>",
                 {"", "112233", "", "", ""}},
        PageCase{"quirks_class_on_html_ignores_case",
                 "<html class=Night><style>.night body { color: #112233 }</style><body>",
                 {"", "112233", "", "", ""}},
        PageCase{"capital_x_character_reference_in_an_attribute",
                 R"(<body style="color: &#X23;112233">)",
                 {"", "112233", "", "", ""}},
        PageCase{"var_fallback_unused_while_the_variable_is_defined",
                 "<style>body { --ink: #112233; color: var(--ink, #445566) }</style>",
                 {"", "112233", "", "", ""}},
        PageCase{"descendant_combinator_looks_past_the_parent",
                 "<style>html a { color: #112233 }</style>",
                 {"", "", "112233", "112233", "112233"}},
        PageCase{"last_of_type_is_the_added_link",
                 "<!doctype html><style>a:last-of-type { color: #112233 } a:first-of-type { color: #445566 "
                 "}</style><body><a href=#>own</a>",
                 {"", "", "112233", "112233", "112233"}},
        PageCase{"translucent_body_over_the_html_background",
                 "<style>html { background: #000080 } body { background: rgba(255, 0, 0, 0.5) }</style>",
                 {"800040", "", "", "", ""}}),
    Name);

// Pages where Chromium was seen to show colours the reader once missed.
INSTANTIATE_TEST_SUITE_P(
    AsChromiumShows, PageColourCases,
    testing::Values(
        PageCase{"supports_condition_with_a_bracket_in_a_string",
                 R"page(<style>@supports (content: ")") { body { color: #803030 } }</style>)page",
                 {"", "803030", "", "", ""}},
        PageCase{"escapes_in_colour_keywords",
                 R"(<style>body { color: \72 ed; background-color: \67 old }</style>)",
                 {"FFD700", "FF0000", "", "", ""}},
        PageCase{"escaped_non_ascii_in_a_class",
                 "<meta charset=utf-8><style>.caf\\e9 { color: #112233 }</style><body class=\"caf\u00e9\">",
                 {"", "112233", "", "", ""}},
        PageCase{"attribute_values_html_compares_without_case",
                 R"(<html lang=en><style>html[lang="EN"] body { color: #112233 } body[bgcolor="#FFFFFF"] )"
                 R"({ background: #445566 }</style><body bgcolor="#ffffff">)",
                 {"445566", "112233", "", "", ""}},
        PageCase{"attribute_values_compared_with_case_when_asked",
                 R"(<html lang=en><style>html[lang="EN" s] body { color: #112233 }</style><body>)",
                 {"", "", "", "", ""}},
        PageCase{
            "lang_range_and_inherited_direction",
            "<html lang=en-GB dir=rtl><style>body:lang(en) { color: #112233 } body:lang(\"en\") { color: "
            "#445566 } body:lang(en-g) { color: #445566 } body:dir(rtl) a { color: #778899 }</style><body>",
            {"", "112233", "778899", "778899", "778899"}},
        PageCase{
            "unknown_language_and_auto_direction",
            "<html lang=\"\"><style>body:lang(en) { color: #112233 } body:dir(ltr) { background: #445566 "
            "}</style><body dir=auto>",
            {"445566", "", "", "", ""}},
        PageCase{"defined_and_scope_outside_a_scope_rule",
                 "<style>body:defined { color: #112233 } :scope > body { background: #445566 }</style>",
                 {"445566", "112233", "", "", ""}},
        PageCase{"has_sees_body_below_html_and_the_link_below_body",
                 "<style>html:has(> body) body { color: #112233 } body:has(a) a { color: #445566 } "
                 "body:has(p.none) { background: #778899 } head:has(+ body) ~ body a:active { color: "
                 "#AABBCC }</style>",
                 {"", "112233", "445566", "AABBCC", "445566"}},
        PageCase{"has_weighs_its_most_specific_argument",
                 "<style>body:has(#none, a) { color: #112233 } body.c { color: #445566 } body:not(:has(a)) "
                 "{ background: #778899 }</style><body class=c>",
                 {"", "112233", "", "", ""}},
        PageCase{"has_inside_has_is_invalid",
                 "<style>html:has(:has(body)) body, body { color: #112233 }</style>",
                 {"", "", "", "", ""}},
        PageCase{"container_style_queries_ask_the_parent",
                 "<style>html { --theme: warm } body { --ink: a  b } @container style(--theme: warm) { body "
                 "{ color: #112233 } } @container style(--ink: a b) { a { color: #445566 } } @container "
                 "style(--ink: a  b) and style(--theme) { a:visited { color: #778899 } }</style>",
                 {"", "112233", "", "", "778899"}},
        PageCase{"container_sizes_from_a_container_of_sizes_by_name",
                 "<style>html { container: page / inline-size } @container page (min-width: 1000px) { body "
                 "{ color: #112233 } } @container (width < 1000px) { body { background: #445566 } } "
                 "@container other (min-width: 1px) { a { color: #778899 } } @container (height > 1px) { "
                 "a:active { color: #AABBCC } }</style>",
                 {"", "112233", "", "", ""}},
        PageCase{"container_without_a_container_of_sizes_holds_nowhere",
                 "<style>@container (min-width: 1px) { body { color: #112233 } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"body_is_read_only",
                 "<style>body:read-only { color: #112233 } a:read-write { color: #445566 }</style><body>",
                 {"", "112233", "", "", ""}},
        PageCase{"editable_body_and_its_links_are_read_write",
                 "<style>body:read-write { color: #112233 } a:read-write { color: #778899 } a:read-only { "
                 "color: #445566 }</style><body contenteditable=TRUE>",
                 {"", "112233", "778899", "778899", "778899"}}),
    Name);

const std::string Undefined(const std::string &value)
{
    return Unread(value) + ", a variable in it is undefined, circular or too long";
}

INSTANTIATE_TEST_SUITE_P(
    CustomProperties, PageColourCases,
    testing::Values(
        PageCase{"declared_on_root",
                 "<style>:root { --paper: #123456 } body { background: var(--paper) }</style><body>",
                 {"123456", "", "", "", ""}},
        PageCase{"inherited_by_the_link",
                 "<style>body { --link: red } a { color: var(--link) }</style><body>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"fallback", "<style>body { color: var(--none, blue) }</style>", {"", "0000FF", "", "", ""}},
        PageCase{"nested_fallbacks",
                 "<style>body { color: var(--a, var(--b, lime)) }</style>",
                 {"", "00FF00", "", "", ""}},
        PageCase{"reference_to_a_reference",
                 "<style>:root { --a: var(--b); --b: navy } body { color: var(--a) }</style>",
                 {"", "000080", "", "", ""}},
        PageCase{"cycle_makes_every_member_invalid",
                 "<style>body { --a: var(--b); --b: var(--a, green); color: var(--b, blue) }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"undefined_inherits_the_parents_colour",
                 "<style>html { color: red } body { color: var(--none) }</style>",
                 {"", "FF0000", "", "", ""}},
        // Unset by the failing var(), the link inherits the body's text, the browser's black.
        PageCase{"undefined_on_links_takes_the_body_text",
                 "<style>a { color: var(--link) }</style><body>",
                 {"", "", "000000", "000000", "000000"}},
        PageCase{"inherit_on_links_takes_the_body_text",
                 "<style>a { color: inherit }</style><body>",
                 {"", "", "000000", "000000", "000000"}},
        PageCase{"undefined_on_links_takes_the_pages_body_text",
                 "<style>body { color: teal } a:visited { color: var(--link) }</style><body>",
                 {"", "008080", "", "", "008080"}},
        PageCase{"initial_is_no_value",
                 "<style>:root { --c: initial } body { color: var(--c, teal) }</style>",
                 {"", "008080", "", "", ""}},
        PageCase{"names_are_case_sensitive",
                 "<style>:root { --Ink: red } body { color: var(--ink, blue) }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"later_declaration_wins",
                 "<style>:root { --c: red } :root { --c: blue } body { color: var(--c) }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"important_declaration_wins",
                 "<style>:root { --c: red !important } :root { --c: blue } body { color: var(--c) }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"visited_rules_set_no_variables",
                 "<style>a { --c: red; color: var(--c) } a:visited { --c: blue }</style>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"in_the_background_shorthand",
                 "<style>body { background: var(--bg, #abcdef) url(x.png) no-repeat }</style>",
                 {"ABCDEF", "", "", "", ""}},
        PageCase{"in_a_style_attribute",
                 R"html(<style>:root { --ink: maroon }</style><body style="color: var(--ink)">)html",
                 {"", "800000", "", "", ""}},
        PageCase{"registered_initial_value_where_none_is_declared",
                 "<style>@property --brand { syntax: '<color>'; inherits: false; initial-value: #abcdef } "
                 "body { background-color: var(--brand) }</style>",
                 {"ABCDEF", "", "", "", ""}},
        PageCase{
            "registered_without_inheritance_takes_its_initial_value",
            "<style>@property --ink { syntax: '<color>'; inherits: false; initial-value: navy } "
            ":root { --ink: red } body { color: var(--ink) } a { --ink: lime; color: var(--ink) }</style>",
            {"", "000080", "00FF00", "00FF00", "00FF00"}},
        PageCase{
            "registered_with_inheritance",
            "<style>@property --ink { syntax: '<color>'; inherits: true; initial-value: navy } "
            ":root { --ink: red } body { color: var(--ink) } a { --ink: initial; color: var(--ink) }</style>",
            {"", "FF0000", "000080", "000080", "000080"}},
        PageCase{"registration_without_inherits_is_invalid",
                 "<style>@property --ink { syntax: '<color>'; initial-value: navy } "
                 "body { color: var(--ink, green) }</style>",
                 {"", "008000", "", "", ""}},
        PageCase{"background_with_undefined_variable_is_transparent",
                 "<style>body { background: var(--none) }</style><body bgcolor=red>",
                 {Undefined("var(--none)"), "", "", "", ""}}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    Selectors, PageColourCases,
    testing::Values(
        PageCase{"class_of_the_body",
                 R"(<body class="page dark"><style>body.dark { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"id_of_html_with_its_background_shown",
                 "<html id=top><style>#top { background: navy }</style><body>",
                 {"000080", "", "", "", ""}},
        PageCase{"attribute_of_html",
                 R"(<html data-theme="dark"><style>[data-theme=dark] body { color: white }</style><body>)",
                 {"", "FFFFFF", "", "", ""}},
        PageCase{"attribute_word",
                 R"(<body class="a b"><style>[class~=b] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"attribute_dash_prefix",
                 R"(<html lang="en-GB"><style>[lang|=en] { color: red }</style><body>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "attribute_start_end_and_part",
            R"(<body data-x="abcdef"><style>[data-x^=ab][data-x$=ef][data-x*=cd] { color: red }</style>)",
            {"", "FF0000", "", "", ""}},
        PageCase{"attribute_case_flag",
                 R"(<body data-x="Dark"><style>[data-x=dark i] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"class_is_case_sensitive",
                 R"(<!DOCTYPE html><body class="Dark"><style>.dark { color: red }</style>)",
                 {"", "", "", "", ""}},
        PageCase{
            "root_colour_inherited", "<style>:root { color: red }</style><body>", {"", "FF0000", "", "", ""}},
        PageCase{"child_and_descendant",
                 "<style>html > body { color: red } body a { color: blue } html > a { color: lime }</style>",
                 {"", "FF0000", "0000FF", "0000FF", "0000FF"}},
        PageCase{"where_counts_nothing",
                 "<body id=x><style>:where(body#x) { color: red } body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"is_counts_its_highest",
                 "<body id=x><style>:is(#x, p) { color: red } body.c { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"not", "<style>body:not(.dark) { color: red }</style><body>", {"", "FF0000", "", "", ""}},
        PageCase{
            "link_states",
            "<style>a:any-link { color: red } a:visited { color: blue } a:active { color: lime }</style>",
            {"", "", "FF0000", "00FF00", "0000FF"}},
        PageCase{"link_colours_an_active_link",
                 "<style>a:link { color: red }</style>",
                 {"", "", "FF0000", "FF0000", ""}},
        PageCase{"active_rule_after_link_wins",
                 "<style>a:link { color: red } a:active { color: blue }</style>",
                 {"", "", "FF0000", "0000FF", ""}},
        PageCase{"link_rule_after_active_wins",
                 "<style>a:active { color: blue } a:link { color: red }</style>",
                 {"", "", "FF0000", "FF0000", ""}},
        PageCase{"specificity_over_order",
                 R"(<body class="c"><style>body.c { color: red } body { color: blue }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"unknown_pseudo_class_drops_the_rule",
                 "<style>body, a:-moz-any-link { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"is_forgives_what_it_does_not_know",
                 "<style>:is(body, :unknown) { color: red }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"pseudo_element_is_not_the_element",
                 "<style>body::before { color: red } a::after { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{
            "universal", "<style>* { color: red }</style>", {"", "FF0000", "FF0000", "FF0000", "FF0000"}},
        PageCase{"escaped_class",
                 R"(<body class="md:dark"><style>.md\:dark { color: red }</style>)",
                 {"", "FF0000", "", "", ""}}),
    Name);

// The link is added at the end of the body, as a browser's probe adds it.
INSTANTIATE_TEST_SUITE_P(
    SiblingsAndPositions, PageColourCases,
    testing::Values(
        PageCase{"link_first_child_of_an_empty_body",
                 "<style>body > a:first-child { color: red }</style><body>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_first_child_of_a_style_sheet_page",
                 "body > a:only-child:nth-child(1) { color: red }",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"head_elements_leave_the_body_empty",
                 "<link rel=icon href=i.png><meta charset=utf-8><title>t</title><style>a:first-child "
                 "{ color: red }</style><body>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"text_alone_leaves_the_link_first",
                 "<title>t</title><style>a:first-child { color: red }</style>Only text",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"table_tags_outside_a_table_make_no_element",
                 "<style>a:first-child { color: red }</style><body><td>cell</td><tr><caption>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{
            "noscript_in_the_head_is_text",
            "<title>t</title><style>a:first-child { color: red }</style><noscript><p>x</p></noscript><body>",
            {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_after_the_bodys_elements",
                 "<style>a:first-child, a:only-child, a:nth-child(1) { color: red }</style><body><p>text</p>",
                 {"", "", "", "", ""}},
        PageCase{"style_element_in_the_body_comes_first",
                 "<body><style>a:first-child { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"element_before_any_body_tag_begins_the_body",
                 "<div></div><style>a:first-child { color: red }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{
            "link_always_last",
            "<style>a:last-child:last-of-type:nth-last-child(1):nth-last-of-type(odd) { color: red }</style>"
            "<body><p>text</p>",
            {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_first_of_type_without_an_a_in_the_body",
                 "<style>a:first-of-type:only-of-type { color: red }</style><body><p>text</p>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"a_of_the_body_comes_before_the_link",
                 "<style>a:first-of-type, a:nth-of-type(1) { color: red }</style><body><a href=x>x</a>",
                 {"", "", "", "", ""}},
        PageCase{"link_without_siblings_before_it",
                 "<style>head + a, body ~ a, * + a, * ~ a { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"body_after_head",
                 "<style>head + body { background: navy } head ~ body { color: red } "
                 "body:last-child:nth-child(2):first-of-type:only-of-type a { color: lime }</style>",
                 {"000080", "FF0000", "00FF00", "00FF00", "00FF00"}},
        PageCase{"body_not_first",
                 "<style>body:first-child, body:only-child, body:nth-child(1), html + body, html ~ body "
                 "{ color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"root_first_last_and_only",
                 "<style>html:first-child:last-child:only-child:first-of-type body { color: red }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "forms_that_hold_the_second",
            "<style>body:nth-child(even):nth-child(2N):nth-child(-n+3):nth-child(n + 2):nth-child( 3n - 1 )"
            ":nth-child(+2):nth-child(-2n+4) { color: red }</style>",
            {"", "FF0000", "", "", ""}},
        PageCase{"forms_that_miss_the_second",
                 "<style>body:nth-child(odd), body:nth-child(3n), body:nth-child(-n+1), body:nth-child(n+3), "
                 "body:nth-child(0n+1), body:nth-last-child(2) { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"malformed_forms_drop_the_rule",
                 "<style>body, a:nth-child(2 n) { color: red } body, a:nth-child(+ 2) { color: red } "
                 "body, a:nth-child(n5) { color: red } body, a:nth-child(2n+) { color: red } "
                 "body, a:nth-child(1 of) { color: red } body, a:nth-of-type(1 of a) { color: red } "
                 "body, a:nth-child(1of a) { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"of_counts_only_what_it_names",
                 "<style>body:nth-child(1 of body) { color: red } body:nth-child(2 of head, body) a "
                 "{ color: lime }</style>",
                 {"", "FF0000", "00FF00", "00FF00", "00FF00"}},
        PageCase{"of_adds_its_specificity",
                 "<body id=x><style>body:nth-child(1 of #x) { color: red } body#x { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"empty_never_holds",
                 "<style>html:empty, body:empty, a:empty { color: red }</style>",
                 {"", "", "", "", ""}}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    AtRules, PageColourCases,
    testing::Values(
        PageCase{"media_screen_and_width",
                 "<style>@media screen and (min-width: 40em) { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"media_print", "<style>@media print { body { color: red } }</style>", {"", "", "", "", ""}},
        PageCase{"media_narrow_screen",
                 "<style>@media (max-width: 600px) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"media_range",
                 "<style>@media (1024px <= width < 2000px) { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"media_dark_preference_in_light",
                 "<style>@media (prefers-color-scheme: dark) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"media_not_print",
                 "<style>@media not print { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"media_unknown_feature",
                 "<style>@media (unknown-thing) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"media_width_with_calc",
                 "<style>@media (max-width: calc(1000px + 300px)) { body { color: red } } "
                 "@media (min-width: calc(2 * (40em + 1px))) { a { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"media_calc_without_spaces_around_a_sign_cannot_be_read",
                 "<style>@media (max-width: calc(1000px +300px)) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"media_calc_dividing_by_zero_is_infinite",
                 "<style>@media (max-width: calc(1px / 0)) { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"media_feature_chromium_does_not_know",
                 "<style>@media (inverted-colors: none) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"supports_known",
                 "<style>@supports (display: grid) { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"supports_not",
                 "<style>@supports not (display: grid) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"supports_other_browsers_property",
                 "<style>@supports (-moz-appearance: none) { body { color: red } }</style>",
                 {"", "", "", "", ""}},
        PageCase{"supports_selector",
                 "<style>@supports selector(:is(a)) { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "supports_not_in_parentheses_inside_and",
            "<style>@supports (display: flex) and (not (display: nonsense)) { body { color: red } }</style>",
            {"", "FF0000", "", "", ""}},
        PageCase{
            "layers_in_their_declared_order",
            "<style>@layer base, theme; @layer theme { body { color: red } } @layer base { body { color: "
            "blue } }</style>",
            {"", "FF0000", "", "", ""}},
        PageCase{"unlayered_over_layered",
                 "<style>body { color: blue } @layer x { body.c, body { color: red } }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{
            "important_layers_reversed",
            "<style>@layer a { body { color: red !important } } @layer b { body { color: blue !important } "
            "}</style>",
            {"", "FF0000", "", "", ""}},
        PageCase{"revert_layer_rolls_back_to_the_layer_below",
                 "<style>@layer base, theme; @layer theme { a { color: revert-layer } body { background: "
                 "revert-layer } } @layer base { a { color: red } body { background: navy } }</style>",
                 {"000080", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"revert_layer_unlayered_rolls_back_to_the_layers",
                 "<style>@layer x { body { color: red } } body { color: blue } body { color: revert-layer "
                 "}</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"revert_layer_with_nothing_below_gives_the_browsers_colour",
                 "<style>html { color: navy } @layer x { body { color: red; color: revert-layer } a { all: "
                 "revert-layer } }</style>",
                 {"", "000080", "", "", ""}},
        PageCase{"important_layered_over_important_unlayered",
                 "<style>body { color: blue !important } @layer a { body { color: red !important } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"nested_with_ampersand",
                 "<style>body { & a { color: red } }</style>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"nested_without_ampersand",
                 "<style>html { body { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"nested_child",
                 "<style>html { > a { color: red } > body { color: blue } }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"nested_media",
                 "<style>body { @media screen { color: red } }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"declarations_after_a_nested_rule",
                 "<style>body { color: red; a { color: lime } color: blue }</style>",
                 {"", "0000FF", "00FF00", "00FF00", "00FF00"}},
        PageCase{"style_element_for_print",
                 "<style media=print>body { color: red }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{"style_element_for_screen",
                 "<style media=\"screen, print\">body { color: red }</style><body>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"style_element_of_another_type",
                 "<style type=text/template>body { color: red }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{"style_element_type_with_a_space_is_another",
                 "<style type=\" text/css\">body { color: red }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{"style_element_type_any_case",
                 "<style type=TEXT/CSS>body { color: red }</style><body>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"import_after_a_rule_ignored",
                 "<style>body { color: red } @import url(x.css); body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"scope_root_weighs_as_a_pseudo_class",
                 "<style>@scope (body) { :scope { color: red } } body { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"scoped_rule_matches_below_the_root_only",
                 "<style>@scope (body) { body { color: red } a { color: blue } }</style>",
                 {"", "", "0000FF", "0000FF", "0000FF"}},
        PageCase{"scoped_rule_adds_no_weight_of_the_root",
                 "<style>@scope (html) { body { color: red } } body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"declarations_directly_in_scope_are_the_roots_without_weight",
                 "<style>@scope (body) { color: red; background: navy; a { color: lime } } body { color: "
                 "blue }</style>",
                 {"000080", "0000FF", "00FF00", "00FF00", "00FF00"}},
        PageCase{"scope_without_a_matching_root",
                 "<style>@scope (.card) { a { color: red } :scope { color: red } }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{
            "scope_inside_media_and_scope",
            "<style>@media screen { @scope (html) { @scope (body) { :scope > a { color: red } } } }</style>",
            {"", "", "FF0000", "FF0000", "FF0000"}}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    Markup, PageColourCases,
    testing::Values(
        PageCase{"template_content_is_inert",
                 "<template><style>body { color: red }</style><body bgcolor=red></template><body>",
                 {"", "", "", "", ""}},
        PageCase{"utf16_little_endian",
                 std::string("\xFF\xFE<\0b\0o\0d\0y\0 \0b\0g\0c\0o\0l\0o\0r\0=\0r\0e\0d\0>\0", 38),
                 {"FF0000", "", "", "", ""}},
        PageCase{"utf16_big_endian",
                 std::string("\xFE\xFF\0<\0b\0o\0d\0y\0 \0t\0e\0x\0t\0=\0r\0e\0d\0>", 32),
                 {"", "FF0000", "", "", ""}},
        PageCase{"hexadecimal_and_named_references",
                 R"(<body bgcolor="&#x23;00f" text="&num;0f0">)",
                 {"0000FF", "00FF00", "", "", ""}},
        PageCase{"reference_in_a_class",
                 R"(<body class="a&amp;b"><style>.a\&b { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"style_attribute_of_html",
                 R"(<html style="background: navy"><body>)",
                 {"000080", "", "", "", ""}},
        PageCase{"body_background_over_htmls",
                 "<style>html { background: navy } body { background: red }</style>",
                 {"FF0000", "", "", "", ""}},
        PageCase{"html_background_under_a_transparent_body",
                 "<style>html { background: navy } body { background: transparent }</style>",
                 {"000080", "", "", "", ""}},
        PageCase{"background_inherit_from_html",
                 "<style>html { background: navy } body { background-color: inherit }</style>",
                 {"000080", "", "", "", ""}},
        PageCase{"background_current_colour",
                 "<style>body { color: teal; background-color: currentcolor }</style>",
                 {"008080", "008080", "", "", ""}},
        PageCase{"link_inherits_on_request",
                 "<style>body { color: red } a { color: inherit }</style>",
                 {"", "FF0000", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_keeps_the_browsers_colour",
                 "<style>body { color: red }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"all_unset_lets_the_link_inherit",
                 "<style>body { color: red } a { color: blue; all: unset }</style>",
                 {"", "FF0000", "FF0000", "FF0000", "FF0000"}},
        PageCase{"all_revert_gives_back_the_browsers_colours",
                 "<style>html { color: navy } body { color: red; background: lime } body { all: revert } "
                 "a { color: red; all: revert }</style>",
                 {Transparent, "000080", "", "", ""}},
        PageCase{"all_with_a_value_not_a_keyword_ignored",
                 "<style>body { color: red; all: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"visited_link_takes_the_unvisited_links_alpha",
                 "<style>a { color: blue } a:visited { color: rgb(255 0 0 / 60%) }</style>",
                 {"", "", "0000FF", "0000FF", "FF0000"}},
        PageCase{"visited_link_translucent_as_the_unvisited_link",
                 "<style>a { color: rgb(0 0 255 / 60%) } a:visited { color: red }</style>",
                 {"", "", "6666FF", "6666FF", "FF6666"}}),
    Name);

// Without a doctype, or with one of the old ones, Chromium reads a page in quirks mode, where
// `color` and `background-color` take hex digits without the '#', and class and id
// selectors ignore case.
INSTANTIATE_TEST_SUITE_P(
    QuirksMode, PageColourCases,
    testing::Values(
        PageCase{"hashless_without_a_doctype",
                 "<style>body { background-color: f0e6d2; color: 3a2e1f } a { color: ABC }</style><body>",
                 {"F0E6D2", "3A2E1F", "AABBCC", "AABBCC", "AABBCC"}},
        PageCase{"number_padded_to_six_digits",
                 "<style>body { color: 12345 } a { color: 00ff00 }</style><body>",
                 {"", "012345", "00FF00", "00FF00", "00FF00"}},
        PageCase{
            "in_a_style_attribute_and_through_a_variable",
            R"html(<style>:root { --c: 0000ff }</style><body style="background-color: 654321; color: var(--c)">)html",
            {"654321", "0000FF", "", "", ""}},
        PageCase{"class_and_id_names_ignore_case",
                 "<style>body.Night#Top { color: navy }</style><body class=nIGHT id=tOP>",
                 {"", "000080", "", "", ""}},
        PageCase{"number_with_an_exponent_refused",
                 "<style>body { color: 1e3a5f }</style><body>",
                 {"", Unread("1e3a5f"), "", "", ""}},
        PageCase{"seven_digits_refused",
                 "<style>body { color: 1234567 }</style><body>",
                 {"", Unread("1234567"), "", "", ""}},
        PageCase{"not_in_the_background_shorthand",
                 "<style>body { background: 123456 }</style><body>",
                 {Transparent, "", "", "", ""}},
        PageCase{"standards_doctype_refuses_it",
                 "<!DOCTYPE html><style>body { color: 3a2e1f }</style><body>",
                 {"", Unread("3a2e1f"), "", "", ""}},
        PageCase{"legacy_compatible_doctype_refuses_it",
                 R"(<!doctype HTML system "about:legacy-compat"><style>body { color: abc }</style><body>)",
                 {"", Unread("abc"), "", "", ""}},
        PageCase{
            "transitional_doctype_without_a_system_identifier",
            R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN"><style>body { color: abc }</style><body>)",
            {"", "AABBCC", "", "", ""}},
        PageCase{
            "transitional_doctype_with_a_system_identifier",
            R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">)"
            "<style>body { color: abc }</style><body>",
            {"", Unread("abc"), "", "", ""}},
        PageCase{"transitional_doctype_with_an_empty_system_identifier",
                 R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "">)"
                 "<style>body { color: abc }</style><body>",
                 {"", "AABBCC", "", "", ""}},
        PageCase{
            "html_3_2_doctype",
            R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN"><body><style>body { color: abc }</style>)",
            {"", "AABBCC", "", "", ""}},
        PageCase{"doctype_of_another_name",
                 R"(<!DOCTYPE svg><style>body { color: abc }</style><body>)",
                 {"", "AABBCC", "", "", ""}},
        PageCase{"doctype_after_an_element_too_late",
                 R"(<p><!DOCTYPE html><style>body { color: abc }</style><body>)",
                 {"", "AABBCC", "", "", ""}},
        PageCase{"doctype_after_text_too_late",
                 R"(x<!DOCTYPE html><style>body { color: abc }</style><body>)",
                 {"", "AABBCC", "", "", ""}},
        PageCase{"doctype_after_a_comment_and_whitespace_counts",
                 "<!-- a comment -->\n <!DOCTYPE html><style>body { color: abc }</style><body>",
                 {"", Unread("abc"), "", "", ""}}),
    Name);

struct DarkCase {
    const char *name;
    std::string text;
    Summary light;
    Summary dark;
};

void PrintTo(const DarkCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class DarkScheme : public testing::TestWithParam<DarkCase> {};

TEST_P(DarkScheme, ReadsTheLightAndTheDarkPreference)
{
    EXPECT_EQ(Summarise(ReadPageColours(GetParam().text)), GetParam().light);
    EXPECT_EQ(Summarise(ReadPageColours(GetParam().text, {true, nullptr})), GetParam().dark);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DarkScheme,
    testing::Values(
        DarkCase{"media_query",
                 "<style>body { color: black } @media (prefers-color-scheme: dark) { body { color: white } "
                 "}</style>",
                 {"", "000000", "", "", ""},
                 {"", "FFFFFF", "", "", ""}},
        DarkCase{"variables_switched",
                 "<style>:root { --bg: white } @media (prefers-color-scheme: dark) { :root { --bg: #111 } } "
                 "body { background: var(--bg) }</style>",
                 {"FFFFFF", "", "", "", ""},
                 {"111111", "", "", "", ""}},
        DarkCase{"colour_scheme_that_allows_dark",
                 "<style>:root { color-scheme: light dark }</style><body>",
                 {"", "", "", "", ""},
                 {"121212", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"meta_colour_scheme_of_dark_only",
                 R"(<meta name="color-scheme" content="dark"><style>body { background: #222 }</style><body>)",
                 {"222222", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"},
                 {"222222", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"translucent_root_background_over_the_dark_canvas",
                 "<style>:root { color-scheme: light dark; background: rgba(255, 0, 0, 0.5) }</style>",
                 {"FF7F7F", "", "", "", ""},
                 {"890909", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"transparent_root_background_shows_the_dark_canvas",
                 "<style>:root { color-scheme: dark; background: transparent }</style>",
                 {"121212", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"},
                 {"121212", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"black_root_background_over_the_dark_canvas",
                 "<style>:root { color-scheme: light dark } @media (prefers-color-scheme: dark) { :root "
                 "{ background: black } }</style>",
                 {"", "", "", "", ""},
                 {"000000", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"root_inheriting_nothing_is_black_on_the_dark_canvas",
                 "<style>html { color-scheme: dark; color: var(--undefined) }</style>",
                 {"121212", "000000", "9E9EFF", "FF9E9E", "D0ADF0"},
                 {"121212", "000000", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"root_colour_initial_is_the_schemes",
                 "<style>html { color-scheme: dark; color: initial }</style>",
                 {"121212", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"},
                 {"121212", "FFFFFF", "9E9EFF", "FF9E9E", "D0ADF0"}},
        DarkCase{"style_element_media",
                 "<style media=\"(prefers-color-scheme: dark)\">body { color: white }</style><body>",
                 {"", "", "", "", ""},
                 {"", "FFFFFF", "", "", ""}}),
    Name);

// A chain of custom properties where each uses the one before twice doubles in length at
// each step: read by copying, 64 steps would never end. Substituting each once, within a
// bound on a value's size, takes a moment and finds the end of the chain too long.
TEST(ReadPageColours, CustomPropertiesThatDoubleStayLinear)
{
    std::string sheet = "<style>:root { --v0: red;";
    constexpr int Steps = 64;
    for (int step = 1; step <= Steps; ++step)
        sheet += " --v" + std::to_string(step) + ": var(--v" + std::to_string(step - 1) + ") var(--v" +
                 std::to_string(step - 1) + ");";
    sheet += " } body { color: var(--v" + std::to_string(Steps) + ", blue) } a { color: var(--v" +
             std::to_string(Steps) + ") }</style>";
    const Summary summary = Summarise(ReadPageColours(sheet));
    EXPECT_EQ(summary[1], "0000FF");
    EXPECT_EQ(summary[2], "0000FF"); // inherited from the body, as the value is invalid
}

// Each '&' stands for the whole parent selector: eight of them on each of 16 levels would
// be 8^16 copies. Such a rule is dropped; shallow nesting still applies.
TEST(ReadPageColours, NestingSelectorsThatMultiplyStayLinear)
{
    std::string sheet = "<style>body { color: green; ";
    constexpr int Levels = 16;
    for (int level = 0; level < Levels; ++level)
        sheet += "&&&&&&&& { ";
    sheet += "color: red; ";
    for (int level = 0; level < Levels; ++level)
        sheet += "} ";
    sheet += "& { background-color: navy } }</style>";
    const Summary summary = Summarise(ReadPageColours(sheet));
    EXPECT_EQ(summary[0], "000080");
    EXPECT_EQ(summary[1], "008000");
}

TEST(ReadPageColours, NoteSaysWhatATranslucentBackgroundIsBlendedOver)
{
    const std::string page =
        "<style>:root { color-scheme: light dark; background: rgba(255, 0, 0, 0.5) }</style>";
    // BGCOLOR is the first attribute.
    const std::optional<PageProblem> light = ReadPageColours(page).attributes.front().remark;
    const std::optional<PageProblem> dark = ReadPageColours(page, {true, nullptr}).attributes.front().remark;
    ASSERT_TRUE(light && dark);
    EXPECT_EQ(ProblemText(*light), "blended over white, as it is translucent");
    EXPECT_EQ(ProblemText(*dark), "blended over the dark canvas, as it is translucent");

    const std::optional<PageProblem> overHtml =
        ReadPageColours("<style>html { background: navy } body { background: #FF000080 }</style>")
            .attributes.front()
            .remark;
    ASSERT_TRUE(overHtml);
    EXPECT_EQ(ProblemText(*overHtml), "blended over html's background, as it is translucent");
}

// Every nested rule copies its parent list: a long list over a great many small nested rules
// would take memory in proportion to their product. Past a budget the size of the sheet and
// a little more, nested rules are dropped; those before still apply.
TEST(ReadPageColours, LongParentListsOverManyNestedRulesStayLinear)
{
    std::string sheet = "<style>body";
    for (int index = 0; index < 500; ++index)
        sheet += ", .c" + std::to_string(index);
    sheet += " { a { color: red } ";
    for (int index = 0; index < 400; ++index)
        sheet += "p { color: green } ";
    sheet += "a:visited { color: blue } }</style>";
    const Summary summary = Summarise(ReadPageColours(sheet));
    EXPECT_EQ(summary[2], "FF0000");
    EXPECT_EQ(summary[4], "FF0000");
}
