/*
 * Feeds whole pages, bare style sheets and hostile or random text to ReadPageColours and compares
 * what comes back with expected values. Most checks are table-driven: a row struct holds the input
 * and the expectation, a parameterised test runs the reader on it, and an INSTANTIATE_TEST_SUITE_P
 * block supplies the rows. Summarise flattens a result into five strings, so that colours and
 * problem messages can be compared side by side. Texts that are huge or follow a pattern are built
 * inside the tests, and later tests look past the colours at remarks, places in the page and the
 * page's own links. The tests share no state, and random input comes from locally seeded
 * generators, so they can run in any order.
 */
#include "attribute.h"
#include "bodytag.h"
#include "pagecases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>

// Runs for each row of the Css, Faults and AsChromiumShows tables. The five slots stand in the
// order background, text, link, active link, visited link, so a rule for a:active fills the fourth
// and one for a:visited the fifth. The link slots speak for a link imagined at the end of the
// body: a rule for plain a fills all three even on a page without links, and a:last-of-type
// matches while a:first-of-type loses to a link the page already has.
TEST_P(PageColourCases, ReadsTheFiveColours)
{
    // With no second argument the page is read for the light preference; DarkScheme passes the
    // options that ask for dark.
    const PageColours page = ReadPageColours(GetParam().text);
    // Refusal concerns the page as a whole. A value that cannot be read is no reason for it: its
    // message stands in the slot of the colour it would have set, and the other slots are still
    // filled.
    EXPECT_FALSE(page.refusal);
    // A slot holds six upper-case hex digits, an empty string where the page decides nothing, or
    // words such as a problem message. Comparing whole summaries also catches a colour that leaks
    // into a slot the page never set.
    EXPECT_EQ(Summarise(page), GetParam().expected);
}

// The gradient row averages its stops after laying them over the colour beneath: black, white and
// a fully transparent blue that shows #FF0000 give red (0+255+255)/3 = 170 = AA, and green and
// blue (0+255+0)/3 = 85 = 55. Some literals are split on purpose. A hex escape takes in every hex
// digit that follows, so \xBF must not touch the b of body, and two question marks before a
// closing bracket would form a trigraph.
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
                 {"the background is an image", "", "", "", ""}},
        PageCase{"gradient_taken_as_the_average_of_its_stops",
                 "<style>body { background: linear-gradient(to bottom, #000000, #FFFFFF 40%, "
                 "rgb(0 0 255 / 0)) #FF0000; color: white }</style>",
                 {"AA5555", "FFFFFF", "", "", ""}},
        PageCase{"gradient_of_html_under_a_transparent_body",
                 "<style>html { background-color: #204060; background-image: radial-gradient(circle at top, "
                 "#102030 20%, #304050) }</style>",
                 {"203040", "", "", "", ""}},
        PageCase{"gradient_of_html_hidden_by_the_bodys_colour",
                 "<style>html { background: conic-gradient(red, blue) } body { background: #102030 }</style>",
                 {"102030", "", "", "", ""}},
        PageCase{
            "background_image_none_overrides",
            "<style>body { background: linear-gradient(red, blue) navy; background-image: none }</style>",
            {"000080", "", "", "", ""}},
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

// Many rules at work on one page. The sheet's background beats bgcolor, the style attribute's #222
// beats text=, and the rule for a beats link= and alink=. For visited links the more specific
// a:visited wins, with rgb(102 51 153), which is 663399. The body tag quoted in the script, the
// hover and focus rule and the media block for widths up to 600px must leave no trace.
TEST(ReadPageColours, ARealisticPage)
{
    // The raw string ends at the first closing bracket followed directly by a double quote. Text
    // added to this page must not contain that pair unless the literal gets a delimiter of its
    // own, as some rows of the tables have.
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

// The tag at the start is perfectly readable, so empty slots at the end show that a refused page
// yields no colours at all, not even those found before the limit.
TEST(ReadPageColours, RefusesTextOver16MiB)
{
    // One byte over the limit is the smallest text that must be refused. Together with the next
    // test, which uses exactly LargestPage bytes, it pins the boundary from both sides.
    std::string text(LargestPage + 1, ' ');
    // The replacement must be 20 characters long, like the stretch it replaces: 18 for the tag and
    // two spaces. One space fewer would shrink the text to exactly LargestPage, which is accepted.
    text.replace(0, 20, "<body bgcolor=red>  ");
    const PageColours page = ReadPageColours(text);
    // ASSERT stops the test here if there is no refusal, since the next line dereferences the
    // optional.
    ASSERT_TRUE(page.refusal);
    EXPECT_EQ(ProblemText(*page.refusal), "larger than 16 MiB");
    EXPECT_EQ(Summarise(page), (Summary{"", "", "", "", ""}));
}

// The limit is inclusive, and a page of that size is read up to its final byte, not cut short
// somewhere before it.
TEST(ReadPageColours, ReadsTextOfExactly16MiBToItsEnd)
{
    std::string text(LargestPage, 'x');
    const std::string tag = "<body bgcolor=red>";
    // Overwriting the last characters with as many others keeps the length at LargestPage. The
    // tag's closing bracket is then the very last byte, so a reader that stopped even one byte
    // early would miss the end of the tag.
    text.replace(text.size() - tag.size(), tag.size(), tag);
    const PageColours page = ReadPageColours(text);
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page), (Summary{"FF0000", "", "", "", ""}));
}

// Random bytes may hold angle brackets, quotes, NULs and broken UTF-8 anywhere. The reader must
// come through them without a crash, a refusal or an invented colour.
TEST(ReadPageColours, BinaryJunkGivesNothing)
{
    // The fixed seed makes the junk the same in every run, as the standard fixes the output of
    // mt19937. A failure can therefore be repeated, and the expected empty result cannot change by
    // chance.
    std::mt19937 generator(20261213);
    // The length is given explicitly because the bytes include zeros: 1 << 20 is 1 MiB, well under
    // the size limit, so this text is read and not refused.
    std::string junk(1 << 20, '\0');
    // Taking the characters by reference writes into the string itself. Each gets the low eight
    // bits of one generator output, so any value from 0 to 255 can occur.
    for (char &c : junk)
        c = static_cast<char>(generator() & 0xFF);
    const PageColours page = ReadPageColours(junk);
    // Junk within the size limit counts as a page that sets no colours, which is a different
    // answer from a refused page.
    EXPECT_FALSE(page.refusal);
    EXPECT_EQ(Summarise(page), (Summary{"", "", "", "", ""}));
}

// Shapes that a careless reader takes quadratic time or deep recursion on, each a few MiB
// and then a body tag: such a reader would not finish within the test's time-out. The text
// is made in the test, not when the tests are listed.
struct HostileCase {
    const char *name;
    // Opens the construct under attack once, for example a style element or a comment. It is empty
    // where the repeated piece does the harm alone.
    const char *prefix;
    const char *piece; // repeated `count` times
    // Together with the piece's length this sets the size of the text: three characters times 1 <<
    // 20 make 3 MiB. For the nesting rows it is also the depth, 1 << 18 being 262,144 levels, far
    // more than one stack frame per level would normally survive.
    std::size_t count;
    // Closes what the prefix or the pieces opened, so that the body tag added by the test counts
    // as a tag again. Left empty, it lets an open construct swallow that tag.
    const char *suffix;
    // An empty string means that the final tag must stay hidden, not that the row has no
    // expectation.
    const char *bgcolor; // as Summarise writes it
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when it lists or reports
// a parameter. Without it a struct like this is printed as raw bytes. It has to stay in the
// namespace of the struct.
void PrintTo(const HostileCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class HostileText : public testing::TestWithParam<HostileCase> {};

// Each text ends in the same body tag, so the background tells where the reader stood when the
// text ran out: FF0000 if it saw the tag, nothing if an open construct rightly covered it. Time is
// not measured here; slowness shows through the time-out.
TEST_P(HostileText, IsReadToTheEnd)
{
    const HostileCase &hostile = GetParam();
    std::string text = hostile.prefix;
    // Reserving up front keeps millions of small appends from regrowing the string. The 64 extra
    // characters are only slack for the parts around the pieces: a longer suffix costs a
    // reallocation and nothing else.
    text.reserve(std::strlen(hostile.piece) * hostile.count + 64);
    for (std::size_t index = 0; index < hostile.count; ++index)
        text += hostile.piece;
    text += hostile.suffix;
    // Added to every row after its suffix, so a row never has to contain the tag itself. A suffix
    // that fails to close its construct changes the row's expected result.
    text += "<body bgcolor=red>";
    const PageColours page = ReadPageColours(text);
    EXPECT_FALSE(page.refusal);
    // Only the background is compared, as it is the one slot that the final tag sets. Some rows
    // also colour the text along the way, and that is not their point.
    EXPECT_EQ(Summarise(page)[0], hostile.bgcolor);
}

// The rows with several body tags rest on how HTML merges them: a later tag adds the attributes
// that are still lacking but replaces none. After many tags without bgcolor the final one supplies
// red, hence FF0000, whereas long_attribute_value already has a bgcolor, a run of f that reads as
// FFFFFF, and keeps it.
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
    // The seed is fixed, so the 200 rounds test the same 1,000 colours in each run.
    std::mt19937 generator(1);
    for (int round = 0; round < 200; ++round) {
        std::array<std::string, 5> codes;
        Summary expected;
        for (std::size_t index = 0; index < codes.size(); ++index) {
            // Keeps 24 of the 32 random bits, one byte for each of red, green and blue.
            const std::uint32_t value = generator() & 0xFFFFFF;
            // The casts drop the higher bits, so each shift leaves one channel: 0x123456 gives
            // 0x12, then 0x1234 cut to 0x34, then 0x56. The expected text comes from RgbText and
            // must match what Summarise writes, digit for digit.
            expected[index] =
                RgbText(Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                            static_cast<std::uint8_t>(value)});
            // The same text serves as the input of both writers and as the expected result, so a
            // slot that is lost or swapped on the way out or back shows up as a difference.
            codes[index] = expected[index];
        }
        // On failure the composed tag is printed as well, which tells whether the writer or the
        // reader went astray. The sheet below is checked separately because it takes another way
        // through the reader, as CSS without any HTML around it.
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
        PageCase{
            "escapes_in_property_names",
            R"(<style>body { colo\72: #803030; backgr\6f und-color: #FFFFE0 } a { \43 OLOR: #112233 }</style>)",
            {"FFFFE0", "803030", "112233", "112233", "112233"}},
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
        PageCase{
            "container_names_read_as_css_reads_them",
            "<style>html { container: card / inline-size; --t: w } @container c\\61 rd (min-width: 10px) "
            "{ body { color: #112233 } } @container card/**/(min-width: 10px) { body { background: "
            "#445566 } } @container st\\79 le(--t: w) { a { color: #778899 } }</style>",
            {"445566", "112233", "778899", "778899", "778899"}},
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

// One page with two expected summaries. Pages that ignore the preference have the same summary
// twice, which tests that a scheme of dark alone holds for light readers too.
struct DarkCase {
    const char *name;
    std::string text;
    // Expected when the reader is called without options, in the same slot order as in
    // PageColourCases.
    Summary light;
    // Expected for the dark preference. Where the page's colour scheme is dark, slots that the
    // page leaves open are filled with the dark defaults instead of staying empty.
    Summary dark;
};

void PrintTo(const DarkCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class DarkScheme : public testing::TestWithParam<DarkCase> {};

// The same text is read twice with different options, and each call starts afresh. Both
// expectations are checked even if the first fails, so a report shows which preference is wrong.
TEST_P(DarkScheme, ReadsTheLightAndTheDarkPreference)
{
    EXPECT_EQ(Summarise(ReadPageColours(GetParam().text)), GetParam().light);
    // The first member, true, is what asks for the dark preference.
    EXPECT_EQ(Summarise(ReadPageColours(GetParam().text, {true, nullptr})), GetParam().dark);
}

// A media query alone changes only what it declares; it takes a color-scheme to bring in the dark
// canvas 121212 and its text and link colours. The blended rows fit an alpha of 0.5 held as
// 128/255. Over white, green is 255 × 127/255 = 127 = 7F. Over 121212, red is 128 + 18 × 127/255,
// about 137 = 89, and green is about 9, which gives 890909.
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
    // The chain starts from a value that is a valid colour by itself, so only the growth can make
    // its end invalid.
    std::string sheet = "<style>:root { --v0: red;";
    constexpr int Steps = 64;
    // Step n names step n-1 twice, so --v1 would be two words, --v2 four, and --v64 2^64 words.
    for (int step = 1; step <= Steps; ++step)
        sheet += " --v" + std::to_string(step) + ": var(--v" + std::to_string(step - 1) + ") var(--v" +
                 std::to_string(step - 1) + ");";
    // The end of the chain is used in two ways. The body gives a fallback, so an overlong value
    // turns into blue; the link gives none, so its colour becomes unset, and as colour is an
    // inherited property it takes the body's blue.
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
    // The body rule stays open: everything appended below is nested in it, and the last piece
    // closes it.
    std::string sheet = "<style>body { color: green; ";
    constexpr int Levels = 16;
    // Each level opens one rule and leaves it open. The loop after the red declaration has to
    // close exactly as many, or the navy rule would end up inside the part that is dropped.
    for (int level = 0; level < Levels; ++level)
        sheet += "&&&&&&&& { ";
    sheet += "color: red; ";
    for (int level = 0; level < Levels; ++level)
        sheet += "} ";
    // This rule stands one level deep, after the dropped ones, and its selector means the body
    // itself. It applies only if the reader found the matching closing braces of what it dropped.
    sheet += "& { background-color: navy } }</style>";
    const Summary summary = Summarise(ReadPageColours(sheet));
    EXPECT_EQ(summary[0], "000080");
    // Still the green of the outer rule: the red on the innermost level would match the body too
    // if its selector had been expanded.
    EXPECT_EQ(summary[1], "008000");
}

// A translucent background needs something to be blended over, and the remark names it: white, the
// dark canvas, or html's own background when the translucent colour is the body's.
TEST(ReadPageColours, NoteSaysWhatATranslucentBackgroundIsBlendedOver)
{
    const std::string page =
        "<style>:root { color-scheme: light dark; background: rgba(255, 0, 0, 0.5) }</style>";
    // BGCOLOR is the first attribute.
    const std::optional<PageProblem> light = ReadPageColours(page).attributes.front().remark;
    // The remark is copied out of the result, because the object that ReadPageColours returns is
    // gone at the end of the statement. A reference taken through front() would dangle.
    const std::optional<PageProblem> dark = ReadPageColours(page, {true, nullptr}).attributes.front().remark;
    // Both remarks are dereferenced below, so the test has to stop if either is missing.
    ASSERT_TRUE(light && dark);
    EXPECT_EQ(ProblemText(*light), "blended over white, as it is translucent");
    EXPECT_EQ(ProblemText(*dark), "blended over the dark canvas, as it is translucent");

    // The last two digits of #FF000080 are the alpha, 80 being 128 of 255. As html has an opaque
    // navy of its own, the body's colour is blended over that, and the canvas does not come into
    // it.
    const std::optional<PageProblem> overHtml =
        ReadPageColours("<style>html { background: navy } body { background: #FF000080 }</style>")
            .attributes.front()
            .remark;
    ASSERT_TRUE(overHtml);
    EXPECT_EQ(ProblemText(*overHtml), "blended over html's background, as it is translucent");
}

// Each value that decides a colour, and each var() hop, knows where it stands in the page.
struct PlaceCase {
    const char *name;
    std::string page;
    // The one colour whose places are checked; the other slots of the page are ignored.
    Attribute attribute;
    std::vector<std::pair<ValueKind, std::string>> expected; // kind, and the text at the place
};

void PrintTo(const PlaceCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class ValuePlaces : public testing::TestWithParam<PlaceCase> {};

// Compares the text found at each reported place, not the offsets, so a row can be edited without
// counting characters. It still catches a place that is off by one, since the cut-out text would
// differ.
TEST_P(ValuePlaces, HoldTheTextThatDecides)
{
    const PlaceCase &testCase = GetParam();
    // Picks the entry for the row's attribute and copies it, because the returned page lives only
    // until the end of this statement.
    const FoundColour found = ReadPageColours(testCase.page).attributes[IndexOf(testCase.attribute)];
    // A colour must have been found even where no places are expected. This keeps the row with an
    // empty list from passing merely because nothing was read.
    ASSERT_TRUE(found.colour);
    // Has to be an ASSERT: the loop uses one index for both lists and would run past the end of
    // the shorter one.
    ASSERT_EQ(found.places.size(), testCase.expected.size());
    for (std::size_t index = 0; index < found.places.size(); ++index) {
        const ValuePlace &place = found.places[index];
        EXPECT_EQ(place.kind, testCase.expected[index].first) << index;
        // An empty file name goes with offsets that count within the page text itself.
        EXPECT_EQ(place.file, "") << index;
        // The range is half open and counts bytes of the page as passed in. For the first row the
        // value starts after the opening quote at 15 and ends at 22, which cuts out the seven
        // characters of #003366. A byte order mark counts too, so the offsets must not be taken
        // from a text with it stripped.
        EXPECT_EQ(testCase.page.substr(place.begin, place.end - place.begin), testCase.expected[index].second)
            << index;
    }
}

// Places run from the declaration that applies to the value that finally holds the colour. In
// each_var_hop the body uses --ink, which :root defines through --base; that was already resolved
// on :root, so the body's own --base: red plays no part. A place covers the value alone, without
// !important or quotes. A value written with a character reference has none, since its decoded
// text does not stand in the page.
INSTANTIATE_TEST_SUITE_P(
    Pages, ValuePlaces,
    testing::Values(
        PlaceCase{"legacy_attribute",
                  R"(<body bgcolor="#003366" text=white>)",
                  Attribute::BGCOLOR,
                  {{ValueKind::LegacyAttribute, "#003366"}}},
        PlaceCase{"legacy_link_attribute",
                  "<body link=#0000aa>",
                  Attribute::LINK,
                  {{ValueKind::LegacyAttribute, "#0000aa"}}},
        PlaceCase{"declaration_in_a_style_element",
                  "<style>body { color: #102030 !important }</style>",
                  Attribute::TEXT,
                  {{ValueKind::Declaration, "#102030"}}},
        PlaceCase{"style_attribute",
                  R"(<body style="background: #fff8e0">)",
                  Attribute::BGCOLOR,
                  {{ValueKind::Declaration, "#fff8e0"}}},
        PlaceCase{"inherited_from_html",
                  "<style>html { color: #405060 }</style>",
                  Attribute::TEXT,
                  {{ValueKind::Declaration, "#405060"}}},
        PlaceCase{"html_background_shown",
                  "<style>html { background: #0a0a0a }</style>",
                  Attribute::BGCOLOR,
                  {{ValueKind::Declaration, "#0a0a0a"}}},
        PlaceCase{"each_var_hop",
                  "<style>:root { --ink: var(--base); --base: #223344 } body { --base: red } "
                  "body { color: var(--ink) }</style>",
                  Attribute::TEXT,
                  {{ValueKind::Declaration, "var(--ink)"},
                   {ValueKind::CustomProperty, "var(--base)"},
                   {ValueKind::CustomProperty, "#223344"}}},
        PlaceCase{"property_initial_value",
                  "<style>@property --accent { syntax: '<color>'; inherits: true; initial-value: #aa0000 } "
                  "a { color: var(--accent) }</style>",
                  Attribute::LINK,
                  {{ValueKind::Declaration, "var(--accent)"}, {ValueKind::PropertyInitial, "#aa0000"}}},
        PlaceCase{"after_a_byte_order_mark",
                  "\xEF\xBB\xBF<style>body { color: #123456 }</style>",
                  Attribute::TEXT,
                  {{ValueKind::Declaration, "#123456"}}},
        PlaceCase{"a_decoded_reference_has_no_place", R"(<body text="&#x23;112233">)", Attribute::TEXT, {}}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

struct OwnLinksCase {
    const char *name;
    std::string page;
    // Empty where no note is due, which is a result to be tested like any other.
    std::optional<OwnLinksColour> expected;
};

void PrintTo(const OwnLinksCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class OwnLinks : public testing::TestWithParam<OwnLinksCase> {};

// The note is about the links the page itself contains, unlike the link slots, which speak for a
// link added to the body. It appears only when more than half of them share a colour that the
// added link would not show.
TEST_P(OwnLinks, SayWhatMostOfThePagesLinksShow)
{
    const std::optional<OwnLinksColour> found = ReadPageColours(GetParam().page).ownLinks;
    // Comparing presence first, and stopping on a difference, means that past the early return
    // both optionals hold a value and can be dereferenced.
    ASSERT_EQ(found.has_value(), GetParam().expected.has_value());
    if (!found)
        return;
    const OwnLinksColour &expected = *GetParam().expected;
    // Compared as text, so that a mismatch is reported as two readable hex codes.
    EXPECT_EQ(RgbText(found->colour), RgbText(expected.colour));
    EXPECT_EQ(found->place, expected.place);
    EXPECT_EQ(found->selector, expected.selector);
    // The count is the links that show the colour, and the total all the links that were looked
    // at; anchors without href are in neither.
    EXPECT_EQ(found->count, expected.count);
    EXPECT_EQ(found->total, expected.total);
}

using Place = OwnLinksColour::Place;

// In inside_a_class two of three links stand under .content and show C60F0F, so the note says 2 of
// 3 and names the class. One of two is only half and gives no note. A rule for plain a gives none
// either, since an added link would match it as well. The dark scheme row expects 9E9EFF, the same
// link colour that DarkScheme expects for dark pages.
INSTANTIATE_TEST_SUITE_P(
    Pages, OwnLinks,
    testing::Values(
        OwnLinksCase{
            "inside_a_class",
            "<!DOCTYPE html><style>.content a { color: #C60F0F }</style><nav><a href=/>Home</a></nav>"
            "<div class=content><p><a href=a>A</a><a href=b>B</a></div>",
            OwnLinksColour{{0xC6, 0x0F, 0x0F}, Place::Inside, ".content", 2, 3}},
        OwnLinksCase{"inherited_from_what_they_are_inside",
                     "<!DOCTYPE html><style>nav.top { color: green } a { color: inherit }</style>"
                     "<nav class=top><a href=/>Home</a></nav>",
                     OwnLinksColour{{0, 0x80, 0}, Place::Inside, "nav.top", 1, 1}},
        OwnLinksCase{
            "by_a_rule_of_their_own",
            "<!DOCTYPE html><style>a.button:link { color: white }</style><a class=button href=x>Go</a>",
            OwnLinksColour{{255, 255, 255}, Place::Rule, "a.button:link", 1, 1}},
        OwnLinksCase{"by_their_style_attributes", R"(<!DOCTYPE html><a href=x style="color: red">x</a>)",
                     OwnLinksColour{{255, 0, 0}, Place::StyleAttributes, "", 1, 1}},
        OwnLinksCase{
            "in_a_dark_scheme_of_their_own",
            "<!DOCTYPE html><style>aside { color-scheme: dark }</style><aside><a href=x>x</a></aside>",
            OwnLinksColour{{0x9E, 0x9E, 0xFF}, Place::Browser, "", 1, 1}},
        OwnLinksCase{
            "as_the_added_link_shows_no_note",
            "<!DOCTYPE html><style>a { color: #C60F0F }</style><div class=content><a href=a>A</a></div>",
            std::nullopt},
        OwnLinksCase{
            "half_of_them_is_not_most",
            "<!DOCTYPE html><style>.x a { color: red }</style><p class=x><a href=a>a</a></p><a href=b>b</a>",
            std::nullopt},
        OwnLinksCase{"anchors_without_href_are_no_links",
                     "<!DOCTYPE html><style>.x a { color: red }</style><p class=x><a name=a>a</a>",
                     std::nullopt}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Thousands of rules for every element over links each forty elements deep would take a
// minute to style link by link: the links looked at stop at a bound on the work, and the
// note still speaks for those.
TEST(ReadPageColours, StylingThePagesOwnLinksIsBounded)
{
    // The red is tied to class c, which only the sections around the links have. An added link
    // would not get it, and that difference is what makes the note appear.
    std::string page = "<!DOCTYPE html><style>.c a { color: red }";
    // No element has any of these classes, so each :not() matches every element and no rule can be
    // passed over cheaply. Styling it all would mean 3,000 rules for about 82,000 elements, some
    // 246 million matches.
    for (int rule = 0; rule < 3000; ++rule)
        page += " *:not(.x" + std::to_string(rule) + ") { --v" + std::to_string(rule) + ": 1 }";
    page += "</style><body>";
    for (int link = 0; link < 2000; ++link) {
        page += "<section class=c>";
        // Starts at 1 because the section with the class is already open: 39 more make 40. The
        // closing loop starts at 0 and closes all 40, so the next link begins at the top level
        // again and not ever deeper.
        for (int depth = 1; depth < 40; ++depth)
            page += "<section>";
        page += "<a href=x>link</a>";
        for (int depth = 0; depth < 40; ++depth)
            page += "</section>";
    }
    const std::optional<OwnLinksColour> links = ReadPageColours(page).ownLinks;
    // The bound must shorten the survey, not cancel it: a note is still expected, and it is
    // dereferenced below.
    ASSERT_TRUE(links);
    EXPECT_EQ(RgbText(links->colour), "FF0000");
    EXPECT_GT(links->total, 0u);
    // Fewer links than the page holds shows that the bound was reached. If the page were made
    // smaller or the bound larger, all 2,000 could be looked at, and this line would fail though
    // the colour was right.
    EXPECT_LT(links->total, 2000u);
}

// Every nested rule copies its parent list: a long list over a great many small nested rules
// would take memory in proportion to their product. Past a budget the size of the sheet and
// a little more, nested rules are dropped; those before still apply.
TEST(ReadPageColours, LongParentListsOverManyNestedRulesStayLinear)
{
    // With the 500 classes that follow, the parent list has 501 selectors. Only body matches
    // anything on this page; the rest are there for their bulk.
    std::string sheet = "<style>body";
    for (int index = 0; index < 500; ++index)
        sheet += ", .c" + std::to_string(index);
    // The first nested rule comes while the budget is still open and must apply. It colours all
    // three kinds of link red.
    sheet += " { a { color: red } ";
    // Four hundred rules of a few characters, each taking on the 501 parent selectors, would make
    // 200,400 copies. They match no element that is reported and serve only to use up the budget.
    for (int index = 0; index < 400; ++index)
        sheet += "p { color: green } ";
    sheet += "a:visited { color: blue } }</style>";
    const Summary summary = Summarise(ReadPageColours(sheet));
    EXPECT_EQ(summary[2], "FF0000");
    // The blue for visited links is both later and more specific than the red, so red in this slot
    // shows that the rule past the budget was dropped.
    EXPECT_EQ(summary[4], "FF0000");
}
