/*
 * Checks writing colours into the text of a page or style sheet while leaving the rest of its
 * bytes alone. WriteColoursIntoPage gets the text, the colours wanted and the reading options; its
 * result is compared with the expected text and then passed through ReadPageColours, which must
 * find the colours asked for. The table covers single writes, either edited in place or added as
 * rules in a style element with its own id. The separate tests cover repeated writes to the same
 * page, pages that are refused or already right, and text encodings.
 */
#include "writer/pagewriter.h"

#include "syntax/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Positions in ColoursToWrite and in the attributes that ReadPageColours returns. Both are indexed
// with the same numbers, so their orders must agree; the read-back loop runs over these five.
constexpr std::size_t Background = 0, Text = 1, Link = 2, ActiveLink = 3, VisitedLink = 4;

// Builds a request for one attribute. The others stay unset, which asks for no change to them and
// makes the read-back loop pass over them.
ColoursToWrite Only(std::size_t attribute, Rgb colour)
{
    ColoursToWrite colours;
    colours[attribute] = colour;
    return colours;
}

ColoursToWrite Both(std::size_t first, Rgb firstColour, std::size_t second, Rgb secondColour)
{
    ColoursToWrite colours = Only(first, firstColour);
    // Given the same attribute twice, this assignment would win over the first colour.
    colours[second] = secondColour;
    return colours;
}

struct WriteCase {
    const char *name;
    std::string page;
    ColoursToWrite colours;
    // The whole text, not just the changed part, so a lost space, a changed quote or a different
    // line ending anywhere in the page fails the row.
    std::string written;
    // Used for the write and for the read-back alike: a colour written for the dark scheme has to
    // be looked up in the dark scheme, and a bare style sheet must not be read as HTML. Rows that
    // leave it out use the defaults.
    ReadOptions options = {};
};

class PageWriterTest : public testing::TestWithParam<WriteCase> {};

// Each row: the page as written afterwards, byte for byte, and read back with the colours.
TEST_P(PageWriterTest, WritesTheColoursWithTheLeastChange)
{
    const WriteCase &row = GetParam();
    const WrittenPage written = WriteColoursIntoPage(row.page, row.colours, row.options);
    // Ends the row when nothing was written, and prints the reason given, before the text is
    // compared.
    ASSERT_EQ(written.outcome, WrittenPage::Outcome::Written) << written.reason;
    EXPECT_EQ(written.text, row.written);
    // The exact text shows what was written; this shows that it takes effect. In the row with
    // "body.a, p" a new rule for plain "body" would look reasonable yet lose to body.a, which has
    // a class more, and the red would come back here. The same goes for a rule placed in the wrong
    // cascade layer.
    const PageColours read = ReadPageColours(written.text, row.options);
    for (std::size_t attribute = 0; attribute < 5; ++attribute) {
        // Attributes that were not asked for are not read back. Where a write could disturb them,
        // as a link colour can the clicked link's, the exact text has the extra rule that keeps
        // them.
        if (row.colours[attribute]) {
            EXPECT_EQ(read.attributes[attribute].colour, row.colours[attribute]) << attribute;
        }
    }
}

// Leaves the head open, so that a row can add its style elements and then close the head or not.
// Where it is not closed, an HTML parser ends it at the first content that belongs in the body.
const std::string Head = "<!DOCTYPE html><html><head>";

INSTANTIATE_TEST_SUITE_P(
    Rows, PageWriterTest,
    testing::Values(
        // In place, in the notation the value was written in.
        WriteCase{"legacy_attribute_short_hex", Head + "</head><body bgcolor=\"#FFF\" text=#000>",
                  Only(Text, {255, 0, 0}), Head + "</head><body bgcolor=\"#FFF\" text=#F00>"},
        WriteCase{"hex_case_and_length", Head + "<style>body { color: #ABC }</style>",
                  Only(Text, {0x11, 0x22, 0x34}), Head + "<style>body { color: #112234 }</style>"},
        WriteCase{"short_hex_stays_short", Head + "<style>body{color:#abc}</style>",
                  Only(Text, {0xdd, 0xee, 0xff}), Head + "<style>body{color:#def}</style>"},
        WriteCase{"comments_around_the_value_stay",
                  Head + "<style>body{color:/* ink */#000/* end */}</style>", Only(Text, {0x11, 0x22, 0x33}),
                  Head + "<style>body{color:/* ink */#123/* end */}</style>"},
        WriteCase{"scoped_rule_outweighed_by_one_more_type",
                  Head + "<style>@scope (body) { a { color: red } }</style>", Only(Link, {0, 0, 255}),
                  Head + "<style>@scope (body) { a { color: red } }</style>\n<style id=\"colourforge\">\n"
                         ":where(a:link):not(_):not(_) { color: #0000ff }\n"
                         ":where(a:link:active):not(_):not(_) { color: #ff0000 }\n</style>"},
        WriteCase{"rgb_with_commas", Head + "<style>body { color: rgb(1, 2, 3) }</style>",
                  Only(Text, {10, 20, 30}), Head + "<style>body { color: rgb(10, 20, 30) }</style>"},
        WriteCase{"rgb_with_spaces", Head + "<style>body { color: RGB(1 2 3 / 1) }</style>",
                  Only(Text, {10, 20, 30}), Head + "<style>body { color: RGB(10 20 30) }</style>"},
        WriteCase{"name_for_a_name", Head + "<style>html { background: white }</style>",
                  Only(Background, {0, 0, 255}), Head + "<style>html { background: blue }</style>"},
        WriteCase{"hex_for_a_name_without_one", Head + "<style>body { color: red }</style>",
                  Only(Text, {1, 2, 3}), Head + "<style>body { color: #010203 }</style>"},
        WriteCase{"style_attribute", Head + "</head><body style=\"color: #000000; margin: 0\">",
                  Only(Text, {0x12, 0x34, 0x56}), Head + "</head><body style=\"color: #123456; margin: 0\">"},
        WriteCase{"custom_property_used_once",
                  Head + "<style>:root { --ink: #111111 } body { color: var(--ink) }</style>",
                  Only(Text, {0x22, 0x22, 0x22}),
                  Head + "<style>:root { --ink: #222222 } body { color: var(--ink) }</style>"},
        WriteCase{
            "custom_property_used_twice",
            Head +
                "<style>:root { --ink: #111111 } body { color: var(--ink) } p { color: var(--ink) }</style>",
            Only(Text, {0x22, 0x22, 0x22}),
            Head + "<style>:root { --ink: #111111 } body { color: #222222 } p { color: var(--ink) }</style>"},
        // Otherwise a rule of the program's own, as strong as the one it outweighs.
        WriteCase{
            "shared_rule", Head + "<style>body, p { color: red }</style></head><body><p>x",
            Only(Text, {0, 0, 255}),
            Head +
                "<style>body, p { color: red }</style>\n<style id=\"colourforge\">\nbody { color: #0000ff }\n"
                "</style></head><body><p>x"},
        WriteCase{"specificity_kept",
                  Head + "<style>body.a, p { color: red }</style></head><body class=a><p>x",
                  Only(Text, {0, 0, 255}),
                  Head + "<style>body.a, p { color: red }</style>\n<style id=\"colourforge\">\nbody.a { "
                         "color: #0000ff }\n"
                         "</style></head><body class=a><p>x"},
        WriteCase{"important_kept",
                  Head + "<style>body, p { color: red !important }</style></head><body><p>x",
                  Only(Text, {0, 0, 255}),
                  Head + "<style>body, p { color: red !important }</style>\n<style id=\"colourforge\">\n"
                         "body { color: #0000ff !important }\n</style></head><body><p>x"},
        WriteCase{"layered_rule_outweighed_unlayered",
                  Head + "<style>@layer base { body, p { color: red } }</style></head><body><p>x",
                  Only(Text, {0, 0, 255}),
                  Head + "<style>@layer base { body, p { color: red } }</style>\n<style id=\"colourforge\">\n"
                         "body { color: #0000ff }\n</style></head><body><p>x"},
        WriteCase{"important_in_a_layer_goes_into_that_layer",
                  Head + "<style>@layer base, theme; @layer base { a { color: red !important } } "
                         "@layer theme { a { color: blue !important } }</style>",
                  Only(VisitedLink, {0, 0x80, 0}),
                  Head + "<style>@layer base, theme; @layer base { a { color: red !important } } "
                         "@layer theme { a { color: blue !important } }</style>\n<style id=\"colourforge\">\n"
                         "@layer base { a:where(:visited) { color: #008000 !important } }\n</style>"},
        WriteCase{"clicked_link_outweighs_the_link",
                  Head + "<style>a:link, p { color: red } a:active { color: transparent }</style><p>x",
                  Both(Link, {0, 0, 255}, ActiveLink, {0, 0x80, 0}),
                  Head + "<style>a:link, p { color: red } a:active { color: transparent }</style>\n"
                         "<style id=\"colourforge\">\na:link:where(:link) { color: #0000ff }\n"
                         "a:active:where(:active) { color: #008000 }\n</style><p>x"},
        WriteCase{"right_after_the_sheet_it_outweighs",
                  Head + "<style>a:link, p { color: blue }</style><style>.content a { color: red }</style>"
                         "<div class=content><a href=x>x</a></div><p>y",
                  Only(Link, {0, 0x80, 0}),
                  Head + "<style>a:link, p { color: blue }</style>\n<style id=\"colourforge\">\n"
                         "a:link:where(:link) { color: #008000 }\na:link:where(:active) { color: #0000ff }\n"
                         "</style><style>.content a { color: red }</style><div class=content><a "
                         "href=x>x</a></div><p>y"},
        WriteCase{"links_apart_from_their_states", Head + "<style>a { color: green }</style>",
                  Only(Link, {0, 0, 255}),
                  Head + "<style>a { color: green }</style>\n<style id=\"colourforge\">\na:where(:link) { "
                         "color: #0000ff }\n"
                         "a:where(:active) { color: #008000 }\n</style>"},
        WriteCase{"nothing_set", Head + "<title>t</title></head><body>x", Only(VisitedLink, {0, 0x80, 0}),
                  Head + "<title>t</title><style id=\"colourforge\">\n:where(a:visited) { color: #008000 }\n"
                         "</style>\n</head><body>x"},
        WriteCase{"a_page_of_tags_without_body_or_style", "<!DOCTYPE html>\n<title>t</title>\n<p>x\n",
                  Only(Text, {1, 2, 3}),
                  "<!DOCTYPE html>\n<title>t</title>\n<style id=\"colourforge\">\nbody { color: #010203 }\n"
                  "</style>\n<p>x\n"},
        WriteCase{"the_browsers_own_colour_kept_where_a_rule_would_take_it", Head + "</head><body>x",
                  Both(Link, {0, 0x80, 0}, ActiveLink, {0xff, 0, 0}),
                  Head + "<style id=\"colourforge\">\n:where(a:link) { color: #008000 }\n"
                         ":where(a:link:active) { color: #ff0000 }\n</style>\n</head><body>x"},
        WriteCase{"body_attribute_where_the_page_uses_them", Head + "</head><BODY BGCOLOR=\"#FFFFFF\">x",
                  Only(Link, {0, 0x80, 0}), Head + "</head><BODY BGCOLOR=\"#FFFFFF\" LINK=\"#008000\">x"},
        WriteCase{"line_endings_kept", Head + "\r\n<style>\r\nbody, p { color: red }\r\n</style>\r\n<p>x",
                  Only(Text, {0, 0, 255}),
                  Head + "\r\n<style>\r\nbody, p { color: red }\r\n</style>\r\n<style id=\"colourforge\">\r\n"
                         "body { color: #0000ff }\r\n</style>\r\n<p>x"},
        WriteCase{"gradient_replaced",
                  Head + "<style>body, p { background: linear-gradient(red, blue) }</style><p>x",
                  Only(Background, {1, 2, 3}),
                  Head + "<style>body, p { background: linear-gradient(red, blue) }</style>\n"
                         "<style id=\"colourforge\">\nbody { background: #010203 }\n</style><p>x"},
        WriteCase{"style_sheet", "body, p { color: red }\n", Only(Text, {0, 0, 255}),
                  "body, p { color: red }\n/* Colours written by Colour Forge */\nbody { color: #0000ff }\n"
                  "/* End of the colours written by Colour Forge */\n",
                  ReadOptions{.styleSheet = true}},
        WriteCase{"dark_apart", Head + "<style>body { color: #111 }</style>", Only(Text, {0xee, 0xee, 0xee}),
                  Head + "<style>body { color: #111 }</style>\n<style id=\"colourforge\">\n"
                         "@media (prefers-color-scheme: dark) {\n  body { color: #eeeeee }\n}\n</style>",
                  ReadOptions{.dark = true}}),
    [](const testing::TestParamInfo<WriteCase> &row) { return std::string(row.param.name); });

// Writes to the same page several times, each call taking the text an earlier one produced. A
// later write has to find the program's own style element, keep the rules it already holds and
// merge the new ones in, rather than add a second element.
TEST(PageWriter, SavingAgainUpdatesItsOwnElement)
{
    const std::string page = Head + "<style>body, a { color: red }</style></head><body><p>x";
    const WrittenPage first = WriteColoursIntoPage(page, Only(Text, {0, 0, 255}));
    ASSERT_EQ(first.outcome, WrittenPage::Outcome::Written);
    // Starts from first.text, so the TEXT rule is already in the program's element and must
    // survive a request that mentions LINK alone.
    const WrittenPage second = WriteColoursIntoPage(first.text, Only(Link, {0, 0x80, 0}));
    ASSERT_EQ(second.outcome, WrittenPage::Outcome::Written) << second.reason;
    // TEXT's rule is written again as it was: only the link's two are new.
    EXPECT_EQ(WrittenPageNote(second, "page.html"), "Wrote LINK into page.html: 2 values changed.");
    // The page's rule covers body and links together, so the links get rules of their own. The
    // :active one repeats the page's red, because the green link rule would otherwise take over
    // clicked links.
    EXPECT_EQ(second.text, Head + "<style>body, a { color: red }</style>\n<style id=\"colourforge\">\n"
                                  "body { color: #0000ff }\na:where(:link) { color: #008000 }\n"
                                  "a:where(:active) { color: #ff0000 }\n</style></head><body><p>x");
    // Now the same attribute for the dark scheme, on top of the light colours. It must go into a
    // media block of its own and leave the plain body rule as it is.
    const WrittenPage dark = WriteColoursIntoPage(second.text, Only(Text, {1, 1, 1}), {.dark = true});
    ASSERT_EQ(dark.outcome, WrittenPage::Outcome::Written) << dark.reason;
    // Then the light colour again, with the dark rule present. A writer that looked for a body
    // rule without regard to the media block could change the wrong one.
    const WrittenPage light = WriteColoursIntoPage(dark.text, Only(Text, {2, 2, 2}));
    ASSERT_EQ(light.outcome, WrittenPage::Outcome::Written) << light.reason;
    // The plain body rule is replaced, not repeated, while the link rules and the dark block stay.
    // The block comes last, so its equally strong body rule wins when the dark scheme applies.
    EXPECT_EQ(light.text, Head + "<style>body, a { color: red }</style>\n<style id=\"colourforge\">\n"
                                 "body { color: #020202 }\na:where(:link) { color: #008000 }\n"
                                 "a:where(:active) { color: #ff0000 }\n@media (prefers-color-scheme: dark) "
                                 "{\n  body { color: #010101 }\n}\n"
                                 "</style></head><body><p>x");
    // Light and dark differ by one step a component, so reading the wrong rule would give 2, 2, 2
    // here.
    EXPECT_EQ(ReadPageColours(light.text, {.dark = true}).attributes[Text].colour, (Rgb{1, 1, 1}));

    // The page's own colours given back: the program's element goes with its rules.
    const WrittenPage back = WriteColoursIntoPage(first.text, Both(Text, {0xff, 0, 0}, Link, {0xff, 0, 0}));
    // This starts from first.text again, where the program's element holds the TEXT rule alone.
    // With red given back the page's own rule is enough, so that rule goes, and the empty element
    // with it.
    ASSERT_EQ(back.outcome, WrittenPage::Outcome::Written) << back.reason;
    // Equal to the starting page down to the line break that was added in front of the element.
    EXPECT_EQ(back.text, page);
    // LINK was asked for too but was red already, so the note neither names nor counts it.
    EXPECT_EQ(WrittenPageNote(back, "page.html"), "Wrote TEXT into page.html: 1 value changed.");
}

// Covers the two outcomes other than Written: Refused, with a reason for the user, and Unchanged,
// when the page already shows what was asked for.
TEST(PageWriter, LeavesAPageThatShowsTheColoursOrCannotBeRead)
{
    // A frameset takes the place of the body, so there is no body here to carry a background.
    const WrittenPage frames = WriteColoursIntoPage(Head + "</head><frameset><frame src=a.html></frameset>",
                                                    Only(Background, {1, 2, 3}));
    EXPECT_EQ(frames.outcome, WrittenPage::Outcome::Refused);
    EXPECT_EQ(
        WrittenPageNote(frames, "page.html"),
        "page.html was not written: it is a page of frames, which shows other pages and their colours.");
    const std::string page = Head + "<style>body { color: #123456 }</style>";
    // The digits in the page and the components asked for are the same colour, so not even an
    // equivalent rewrite is expected.
    EXPECT_EQ(WriteColoursIntoPage(page, Only(Text, {0x12, 0x34, 0x56})).outcome,
              WrittenPage::Outcome::Unchanged);
    // One byte over the limit, the shortest text that must be refused for its size. Spaces are
    // enough, as the length alone decides.
    const WrittenPage tooLarge =
        WriteColoursIntoPage(std::string(LargestPage + 1, ' '), Only(Text, {1, 2, 3}));
    EXPECT_EQ(tooLarge.outcome, WrittenPage::Outcome::Refused);
    // Requires that a reason is given without fixing its wording.
    EXPECT_FALSE(tooLarge.reason.empty());
}

// Runs one edit on UTF-16 text in both byte orders, then one on UTF-8 with a byte order mark. The
// result must stay in the encoding it came in.
TEST(PageWriter, KeepsTheEncoding)
{
    // The accented letters take two bytes each in UTF-8 and one unit in UTF-16. They stand after
    // the place of the edit, so they also show that the text behind it is carried over intact.
    const std::string utf8 = Head + "<style>body, p { color: red }</style><title>\xC3\xA9t\xC3\xA9</title>";
    for (const bool bigEndian : {false, true}) {
        const std::string page = ToUtf16(utf8, bigEndian);
        const WrittenPage written = WriteColoursIntoPage(page, Only(Text, {0, 0, 255}));
        ASSERT_EQ(written.outcome, WrittenPage::Outcome::Written) << written.reason;
        // Decoded with the byte order used to encode it, so a result in the other order or in
        // UTF-8 would not match.
        EXPECT_EQ(
            FromUtf16(written.text, bigEndian),
            Head +
                "<style>body, p { color: red }</style>\n<style id=\"colourforge\">\nbody { color: #0000ff }\n"
                "</style><title>\xC3\xA9t\xC3\xA9</title>");
        // Compared as raw bytes, because the check above sees the text after decoding.
        EXPECT_EQ(written.text.substr(0, 2), page.substr(0, 2));
    }
    const std::string marked = "\xEF\xBB\xBF" + Head + "<style>body { color: red }</style>";
    const WrittenPage written = WriteColoursIntoPage(marked, Only(Text, {0, 0, 255}));
    // The mark is three bytes in front of the markup. A position counted without it would put the
    // edit three bytes too early and damage the declaration; here "red" is replaced exactly and
    // the mark stays first.
    EXPECT_EQ(written.text, "\xEF\xBB\xBF" + Head + "<style>body { color: blue }</style>");
}

} // namespace
