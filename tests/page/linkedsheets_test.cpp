/*
 * Checks which linked and imported style sheets ReadPageColours takes into account, which colours
 * they give a page and what is said about sheets it could not read. The table of pages runs on a
 * loader that serves texts from a map, so it needs neither disk nor network. Addresses have a
 * table of their own that calls ResolveSheetAddress directly, and one test puts the folder loader
 * on real files. Problems are compared as finished sentences, so a change of wording shows up here
 * too.
 */
#include "foldersheetloader.h"
#include "pagesummary.h"
#include "sheetaddress.h"
#include "sheetloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

// Serves a fixed set of files of a page in the folder /site, and records what was asked.
class FakeLoader : public SheetLoader {
public:
    explicit FakeLoader(std::map<std::string, std::string> files)
        : m_files(std::move(files))
    {}

    std::string Folder() const override { return "/site"; }
    PageFile Load(const std::string &relativePath) override
    {
        // Recorded before the lookup, so a request for a file that is not there counts too.
        asked += (asked.empty() ? "" : " ") + relativePath;
        const auto found = m_files.find(relativePath);
        if (found == m_files.end())
            return {{}, "no such file or directory"};
        return {found->second, {}};
    }

    std::string asked;

private:
    std::map<std::string, std::string> m_files;
};

struct LinkCase {
    const char *name;
    std::string page;
    // Keyed by the path as Load receives it, counted from the page's folder: css/site.css
    // importing 'theme.css' needs the key css/theme.css.
    std::map<std::string, std::string> files;
    // The rows show the order: background, text, then three link colours with the visited one
    // last. A rule for `a` fills those three at once; body rules set the first two.
    Summary expected;
    // Attributes without a colour have no entry, so the list can be shorter than five. An empty
    // string stands for a colour from the page itself rather than from a sheet.
    std::vector<std::string> sources;  // per attribute taken, in attribute order
    std::vector<std::string> problems; // the words for each sheet not read
};

void PrintTo(const LinkCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class LinkedSheets : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedSheets, AreReadFromThePagesFolderOnly)
{
    FakeLoader loader(GetParam().files);
    const PageColours page = ReadPageColours(GetParam().page, {false, &loader});
    EXPECT_EQ(Summarise(page), GetParam().expected);
    std::vector<std::string> sources;
    for (const FoundColour &found : page.attributes)
        if (found.colour)
            sources.push_back(found.source);
    EXPECT_EQ(sources, GetParam().sources);
    std::vector<std::string> problems;
    for (const PageProblem &problem : page.sheetProblems)
        problems.push_back(ProblemText(problem));
    EXPECT_EQ(problems, GetParam().problems);
}

// Goes into the test's name, so a row's name must be unique in its table and hold only letters,
// digits and underscores.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

// Imports rank before the rules of the sheet that names them: in the second row the navy of
// css/site.css beats theme.css's red background, while theme.css's text colour stands. In the row
// with a layer, !important turns this round and the imported red beats the page's blue. The base
// element moves the page's own relative addresses, while sub/a.css finds d.css beside itself. In
// the last row the page takes 76 characters and big.css all but 100 of the limit; 24 are left, too
// few for the 200 of small.css.
INSTANTIATE_TEST_SUITE_P(
    Pages, LinkedSheets,
    testing::Values(
        LinkCase{"relative_link",
                 R"(<link rel=stylesheet href="css/site.css"><body>)",
                 {{"css/site.css", "body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"css/site.css"},
                 {}},
        LinkCase{"import_relative_to_the_importing_sheet",
                 R"(<link rel="stylesheet" href="css/site.css"><body>)",
                 {{"css/site.css", "@import 'theme.css'; body { background: navy }"},
                  {"css/theme.css", "body { color: red; background: red }"}},
                 {"000080", "FF0000", "", "", ""},
                 {"css/site.css", "css/theme.css"},
                 {}},
        LinkCase{"document_order_with_style_elements",
                 R"(<style>body { color: red }</style><link rel=stylesheet href=a.css><body>)",
                 {{"a.css", "body { color: blue }"}},
                 {"", "0000FF", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{"style_element_after_the_link",
                 R"(<link rel=stylesheet href=a.css><style>body { color: red }</style><body>)",
                 {{"a.css", "body { color: blue }"}},
                 {"", "FF0000", "", "", ""},
                 {""},
                 {}},
        LinkCase{"link_for_print_not_read",
                 R"(<link rel=stylesheet href=print.css media=print><body>)",
                 {{"print.css", "body { color: red }"}},
                 {"", "", "", "", ""},
                 {},
                 {}},
        LinkCase{"alternate_sheet_not_read",
                 R"(<link rel="alternate stylesheet" href=a.css><body>)",
                 {{"a.css", "body { color: red }"}},
                 {"", "", "", "", ""},
                 {},
                 {}},
        LinkCase{
            "link_of_another_type_not_read",
            R"(<link rel=stylesheet type=text/plain href=a.css><link rel=stylesheet type="Text/CSS" href=b.css><body>)",
            {{"a.css", "body { color: red }"}, {"b.css", "a { color: blue }"}},
            {"", "", "0000FF", "0000FF", "0000FF"},
            {"b.css", "b.css", "b.css"},
            {}},
        LinkCase{"link_type_with_parameters",
                 R"(<link rel=stylesheet type=" text/css; charset=utf-8" href=a.css><body>)",
                 {{"a.css", "body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{
            "import_supports_a_declaration",
            R"(<style>@import "a.css" supports(display: grid); @import "b.css" supports(-moz-appearance: none);)"
            R"( @import "c.css" supports((display: grid) and (color: red));</style><body>)",
            {{"a.css", "body { color: red }"},
             {"b.css", "body { background: red }"},
             {"c.css", "a { color: blue }"}},
            {"", "FF0000", "0000FF", "0000FF", "0000FF"},
            {"a.css", "c.css", "c.css", "c.css"},
            {}},
        LinkCase{"base_folder_for_links_and_imports_of_the_page",
                 R"(<base href="sub/index.html"><link rel=stylesheet href=a.css>)"
                 R"(<style>@import "b.css";</style><link rel=stylesheet href="/site/c.css"><body>)",
                 {{"sub/a.css", "@import 'd.css'; body { background: navy }"},
                  {"sub/b.css", "body { color: red }"},
                  {"sub/d.css", "a:visited { color: lime }"},
                  {"c.css", "a { color: blue }"}},
                 {"000080", "FF0000", "0000FF", "0000FF", "00FF00"},
                 {"sub/a.css", "sub/b.css", "c.css", "c.css", "sub/d.css"},
                 {}},
        LinkCase{
            "base_on_the_network",
            R"(<base href="https://example.com/docs/"><link rel=stylesheet href=a.css>)"
            R"(<link rel=stylesheet href="/b.css"><link rel=stylesheet href="file:///site/c.css"><body>)",
            {{"a.css", "body { color: red }"},
             {"b.css", "body { color: red }"},
             {"c.css", "a { color: blue }"}},
            {"", "", "0000FF", "0000FF", "0000FF"},
            {"c.css", "c.css", "c.css"},
            {"style sheet \"https://example.com/docs/a.css\" not read: not a file beside the page",
             "style sheet \"https://example.com/docs//b.css\" not read: not a file beside the page"}},
        LinkCase{"file_address_inside_the_folder",
                 R"(<link rel=stylesheet href="file:///site/a%20b.css"><body>)",
                 {{"a b.css", "a { color: red }"}},
                 {"", "", "FF0000", "FF0000", "FF0000"},
                 {"a b.css", "a b.css", "a b.css"},
                 {}},
        LinkCase{
            "import_with_media_and_layer",
            R"(<style>@import "a.css" layer(base) screen; @import "p.css" print; body { color: blue }</style>)",
            {{"a.css", "body { color: red !important; background: red }"}, {"p.css", "body { color: lime }"}},
            {"FF0000", "FF0000", "", "", ""},
            {"a.css", "a.css"},
            {}},
        LinkCase{"sheet_importing_itself_read_once",
                 R"(<link rel=stylesheet href=a.css><body>)",
                 {{"a.css", "@import 'a.css'; @import './a.css'; body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{
            "network_and_outside_named",
            R"(<link rel=stylesheet href="https://cdn.example/x.css">)"
            R"(<link rel=stylesheet href="../up.css"><link rel=stylesheet href="file:///etc/x.css">)"
            R"(<link rel=stylesheet href="//cdn.example/y.css"><link rel=stylesheet href=gone.css><body>)",
            {},
            {"", "", "", "", ""},
            {},
            {"style sheet \"https://cdn.example/x.css\" not read: not a file beside the page",
             "style sheet \"../up.css\" not read: outside the page's folder",
             "style sheet \"file:///etc/x.css\" not read: outside the page's folder",
             "style sheet \"//cdn.example/y.css\" not read: not a file beside the page",
             "style sheet \"gone.css\" not read: no such file or directory"}},
        LinkCase{"beyond_the_limit_with_the_page",
                 R"(<link rel=stylesheet href=big.css><link rel=stylesheet href=small.css><body>)",
                 {{"big.css", std::string(LargestPage - 100, ' ')}, {"small.css", std::string(200, ' ')}},
                 {"", "", "", "", ""},
                 {},
                 {"style sheet \"small.css\" not read: with the page it is larger than 16 MiB"}}),
    Name);

TEST(LinkedSheets, TextWithoutAFolderNamesEveryLinkOnce)
{
    const PageColours page = ReadPageColours(
        R"(<link rel=stylesheet href=a.css><style>@import "b.css";</style><link rel=stylesheet href=a.css><body>)");
    ASSERT_EQ(page.sheetProblems.size(), 2u);
    EXPECT_EQ(ProblemText(page.sheetProblems[0]),
              "style sheet \"a.css\" not read: text without a folder links to no files");
    EXPECT_EQ(page.sheetProblems[1].subject, "b.css");
}

// Empty colours could also come from a sheet that was loaded and then ignored, so this looks at
// the requests themselves. Both ways of giving media are tried: the link's attribute and the words
// after an import.
TEST(LinkedSheets, AreNotLoadedWhenTheirMediaDoNotHold)
{
    FakeLoader loader({});
    ReadPageColours(R"(<link rel=stylesheet href=a.css media=print><style>@import "b.css" print;</style>)",
                    {false, &loader});
    EXPECT_EQ(loader.asked, "");
}

struct AddressCase {
    const char *name;
    const char *address;
    // Folder of the sheet that holds the address, counted from the page's folder and ending in a
    // slash; empty for the page itself. From css/, ../a.css is a.css; from the page the same
    // address leaves the folder and is refused.
    const char *from;
    const char *expected; // the path, or the words of the problem
};

void PrintTo(const AddressCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class SheetAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(SheetAddresses, LeadBelowThePagesFolderOrAreRefused)
{
    const auto resolved = ResolveSheetAddress(GetParam().address, GetParam().from, "/home/u/site");
    // The result holds either a path or the kind of problem. The problem is put into words for a
    // fixed subject, x, so one expected text serves each address refused for the same reason.
    const std::string result = std::holds_alternative<std::string>(resolved)
                                   ? std::get<std::string>(resolved)
                                   : ProblemText({std::get<ProblemKind>(resolved), "x", {}});
    EXPECT_EQ(result, GetParam().expected);
}

// The two refusals differ: this one is for addresses that name no file on this machine, by scheme
// or by host, the next for local files that lie beyond the folder.
const char *const NotLocal = "style sheet \"x\" not read: not a file beside the page";
const char *const Outside = "style sheet \"x\" not read: outside the page's folder";

// Dot segments are worked out before the folder is checked: ./css/../css/./a.css comes to
// css/a.css. Full addresses must match whole folder names, as /home/u/site2/a.css begins with the
// letters of /home/u/site and is still outside. A file address may name localhost or no host, and
// its scheme may be in capitals, but the host `server` makes it not local. The question mark and
// what follows are cut off, and %20 becomes a space.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SheetAddresses,
    testing::Values(
        AddressCase{"beside", "a.css", "", "a.css"},
        AddressCase{"below_from_a_sheet_below", "b.css", "css/", "css/b.css"},
        AddressCase{"dot_segments", "./css/../css/./a.css", "", "css/a.css"},
        AddressCase{"up_from_a_sheet_below", "../a.css", "css/", "a.css"},
        AddressCase{"above_the_folder", "../a.css", "", Outside},
        AddressCase{"query_and_fragment_dropped", "a.css?v=3#top", "", "a.css"},
        AddressCase{"percent_escapes", "my%20sheet.css", "", "my sheet.css"},
        AddressCase{"file_address", "file:///home/u/site/css/a.css", "", "css/a.css"},
        AddressCase{"file_address_of_localhost", "FILE://localhost/home/u/site/a.css", "", "a.css"},
        AddressCase{"file_address_of_another_host", "file://server/home/u/site/a.css", "", NotLocal},
        AddressCase{"file_address_outside", "file:///home/u/other/a.css", "", Outside},
        AddressCase{"folder_name_as_a_prefix", "file:///home/u/site2/a.css", "", Outside},
        AddressCase{"absolute_path", "/home/u/site/a.css", "", "a.css"},
        AddressCase{"https", "https://example.org/a.css", "", NotLocal},
        AddressCase{"data", "data:text/css,body{}", "", NotLocal},
        AddressCase{"scheme_relative", "//example.org/a.css", "", NotLocal}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The real loader on real files: a symbolic link out of the folder is not followed.
TEST(FolderSheetLoader, ReadsBelowTheFolderAndNotThroughLinksOutOfIt)
{
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("colourforge-sheets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "site" / "css");
    std::ofstream(root / "outside.css") << "body { color: red }";
    std::ofstream(root / "site" / "css" / "a.css") << "body { color: blue }";
    // The target exists, so a refusal has to come from where it lies and not from a missing file.
    std::filesystem::create_symlink(root / "outside.css", root / "site" / "link.css");
    std::ofstream(root / "site" / "page.html") << "<body>";

    FolderSheetLoader loader((root / "site" / "page.html").string());
    const PageFile inside = loader.Load("css/a.css");
    const PageFile linked = loader.Load("link.css");
    // Both results are held in memory by now, so the files can go before the checks.
    std::filesystem::remove_all(root);

    // The temporary folder may itself be reached through a link, so its real path is worked out.
    // Only the parent's can be: root is gone by now, and canonical fails on a path that does not
    // exist.
    EXPECT_EQ(loader.Folder(), std::filesystem::canonical(root.parent_path()).string() + "/" +
                                   root.filename().string() + "/site");
    EXPECT_EQ(inside.text, "body { color: blue }");
    EXPECT_EQ(linked.error, "outside the page's folder");
    EXPECT_EQ(linked.text, "");
}

// A .css file is a style sheet even where a comment quotes a body tag.
TEST(StyleSheetFiles, AreReadAsStyleSheetsWhateverTheirCommentsQuote)
{
    const std::string sheet = "/* for <body class=\"x\"> pages */ body { color: red }";
    // Read as a page, the text has a body tag without colour attributes, so nothing is found; the
    // CSS rule is plain text there.
    EXPECT_EQ(Summarise(ReadPageColours(sheet)), (Summary{"", "", "", "", ""}));
    // The third option says that the whole text is a style sheet: the quoted tag is then part of a
    // comment and the rule after it counts.
    EXPECT_EQ(Summarise(ReadPageColours(sheet, {false, nullptr, true})), (Summary{"", "FF0000", "", "", ""}));
}

} // namespace
