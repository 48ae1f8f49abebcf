/*
 * Checks the text that ComposeTakenNote builds from the colours found on a page and the name of
 * their source. The table fills PageColours by hand, so each kind of line in the note can be tried
 * without parsing a page. The last two tests let ReadPageColours fill it from HTML and pass the
 * result on, which ties the parser's findings to the same wording.
 */
#include "takennote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A colour that was taken, with nothing to report about it. The note does not print the value, so
// 1, 2, 3 is arbitrary. An empty source stands for the page itself; otherwise it is the style
// sheet the note names.
FoundColour Taken(std::string source = {})
{
    return {Rgb{1, 2, 3}, std::nullopt, std::nullopt, std::move(source)};
}

// An attribute with a reason but no colour. A default FoundColour has neither, and the note then
// leaves that attribute out altogether.
FoundColour NotTaken(ProblemKind kind, std::string subject = {})
{
    return {std::nullopt, PageProblem{kind, std::move(subject), {}}, std::nullopt, {}};
}

struct NoteCase {
    const char *name;
    // After the five colours come the style sheets that were not read, then a problem that refuses
    // the whole text, then what the page's own links show. Parts left out of the braces are empty.
    PageColours found; // BGCOLOR, TEXT, LINK, ALINK, VLINK
    // Goes into the sentences as given, except that the refused row expects a capital where it
    // opens one: "The clipboard could not be read".
    const char *source;
    const char *note;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// NoteCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const NoteCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class TakenNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(TakenNotes, SayWhatWasTakenFromWhereAndWhyTheRestWasNot)
{
    EXPECT_EQ(ComposeTakenNote(GetParam().found, GetParam().source), GetParam().note);
}

// Three attributes of one row share this problem, which is how a single a rule with a bad variable
// shows up. The note is expected to give the reason once, after "LINK, ALINK, VLINK".
const PageProblem UndefinedLink{ProblemKind::UndefinedVariable, "var(--link)", {}};

// Attributes with the same problem share a line even when they are not neighbours: BGCOLOR and
// ALINK are both empty, with an unreadable LINK between them. The lines follow the first attribute
// of each group. Blended and inherited colours count as taken and get a line of their own besides.
// The last two numbers of OwnLinksColour are the links showing the colour and all the page's own
// links: 2 of 3 reads "Most of", 3 of 3 and 1 of 1 do not. A refused text gets its reason alone,
// without "No colours found".
INSTANTIATE_TEST_SUITE_P(
    Notes, TakenNotes,
    testing::Values(
        NoteCase{"taken_from_the_page",
                 {{Taken(), Taken(), {}, {}, {}}, {}, {}},
                 "page.html",
                 "Took BGCOLOR, TEXT from page.html."},
        NoteCase{"taken_from_the_page_and_a_sheet",
                 {{Taken(), Taken("css/site.css"), Taken("css/site.css"), {}, Taken()}, {}, {}},
                 "page.html",
                 "Took BGCOLOR, VLINK from page.html; TEXT, LINK from css/site.css."},
        NoteCase{"nothing_at_all", {}, "the clipboard", "No colours found in the clipboard."},
        NoteCase{
            "nothing_taken_keeps_every_reason",
            {{NotTaken(ProblemKind::Transparent),
              {},
              {{}, UndefinedLink, {}, {}},
              {{}, UndefinedLink, {}, {}},
              {{}, UndefinedLink, {}, {}}},
             {},
             {}},
            "page.html",
            "No colours found in page.html.\nBGCOLOR not taken: transparent.\nLINK, ALINK, VLINK not taken: "
            "cannot read \"var(--link)\", a variable in it is undefined, circular or too long."},
        NoteCase{
            "one_reason_once_between_others",
            {{NotTaken(ProblemKind::Empty), Taken(), NotTaken(ProblemKind::Unreadable, "lab(50 0 0)"),
              NotTaken(ProblemKind::Empty), NotTaken(ProblemKind::Unreadable, "lab(50 0 0)")},
             {},
             {}},
            "page.html",
            "Took TEXT from page.html.\nBGCOLOR, ALINK not taken: empty.\nLINK, VLINK not taken: cannot read "
            "\"lab(50 0 0)\"."},
        NoteCase{
            "blended",
            {{FoundColour{Rgb{}, {}, PageProblem{ProblemKind::BlendedOverWhite, {}, {}}, {}},
              FoundColour{Rgb{}, {}, PageProblem{ProblemKind::BlendedOverBackground, {}, {}}, {}},
              {},
              {},
              {}},
             {},
             {}},
            "page.html",
            "Took BGCOLOR, TEXT from page.html.\nBGCOLOR blended over white, as it is translucent.\nTEXT "
            "blended over the background, as it is translucent."},
        NoteCase{
            "inherited_where_a_variable_fails",
            {{FoundColour{},
              FoundColour{},
              FoundColour{Rgb{}, {}, PageProblem{ProblemKind::UnreadableInherited, "var(--link)", {}}, {}},
              FoundColour{Rgb{}, {}, PageProblem{ProblemKind::UnreadableInherited, "var(--link)", {}}, {}},
              {}},
             {},
             {}},
            "page.html",
            "Took LINK, ALINK from page.html.\nLINK, ALINK inherited, as \"var(--link)\" cannot be read."},
        NoteCase{"sheets_not_read",
                 {{},
                  {{ProblemKind::LinkedWithoutFolder, "site.css", {}},
                   {ProblemKind::LinkedNotRead, "a.css", "permission denied"}},
                  {}},
                 "the clipboard",
                 "No colours found in the clipboard.\nStyle sheet \"site.css\" not read: text without a "
                 "folder links "
                 "to no files.\nStyle sheet \"a.css\" not read: permission denied."},
        NoteCase{"own_links_inside_something",
                 {{Taken(), Taken(), {}, {}, {}},
                  {},
                  {},
                  OwnLinksColour{{0xC6, 0x0F, 0x0F}, OwnLinksColour::Place::Inside, ".content", 3, 3}},
                 "page.html",
                 "Took BGCOLOR, TEXT from page.html.\nThe page's own links, inside .content, are #C60F0F."},
        NoteCase{
            "most_own_links_by_a_rule",
            {{Taken(), {}, {}, {}, {}},
             {},
             {},
             OwnLinksColour{{0, 0x80, 0}, OwnLinksColour::Place::Rule, "a.external", 2, 3}},
            "page.html",
            "Took BGCOLOR from page.html.\nMost of the page's own links, styled by a.external, are #008000."},
        NoteCase{
            "own_links_by_style_attributes",
            {{},
             {},
             std::nullopt,
             OwnLinksColour{{255, 0, 0}, OwnLinksColour::Place::StyleAttributes, {}, 1, 1}},
            "page.html",
            "No colours found in page.html.\nThe page's own links, styled by their style attributes, are "
            "#FF0000."},
        NoteCase{"refused",
                 {{}, {}, PageProblem{ProblemKind::TooLarge, {}, {}}},
                 "the clipboard",
                 "The clipboard could not be read: larger than 16 MiB."}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// A page whose links are coloured only where its content is: LINK stays the browser's.
TEST(TakenNote, NamesWhatThePagesOwnLinksShow)
{
    // The page has three links. Home lies in nav, outside .content, while A and B are inside it,
    // so two of three show #C60F0F and the note says "Most of". The rule does not reach every
    // link, so LINK is not among the colours taken.
    const PageColours found = ReadPageColours(
        "<!DOCTYPE html><style>body { background: white } .content a { color: #C60F0F }</style>"
        "<nav><a href=/>Home</a></nav><div class=content><p><a href=a>A</a> and <a href=b>B</a></div>");
    EXPECT_EQ(ComposeTakenNote(found, "page.html"),
              "Took BGCOLOR from page.html.\nMost of the page's own links, inside .content, are #C60F0F.");
}

// From the text to the note, as the clipboard gives it.
TEST(TakenNote, ReadsAPageEndToEnd)
{
    // No folder is passed with the text, so site.css cannot be looked up. --link is defined
    // nowhere, and since color is an inherited property, the links fall back to the inherited
    // colour instead of losing theirs. The rule for a names no link state, so it concerns LINK,
    // ALINK and VLINK alike.
    const PageColours found =
        ReadPageColours("<link rel=stylesheet href=site.css><style>a { color: var(--link) "
                        "}</style><body bgcolor=navy text=transparent>");
    // The order of the lines matters here: what was taken, then remarks on taken colours, then
    // attributes not taken, then sheets not read. That is why the links' line stands before
    // TEXT's, although TEXT comes first among the attributes.
    EXPECT_EQ(
        ComposeTakenNote(found, "the clipboard"),
        "Took BGCOLOR, LINK, ALINK, VLINK from the clipboard.\nLINK, ALINK, VLINK inherited, as "
        "\"var(--link)\" "
        "cannot be read.\nTEXT not taken: transparent.\nStyle sheet \"site.css\" not read: text without a "
        "folder links to no files.");
}

} // namespace
