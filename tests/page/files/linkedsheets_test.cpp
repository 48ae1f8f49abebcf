/*
 * Checks how ReadPageColours follows links and imports to style sheets in other files: which
 * colours result, which file each is credited to, and what is said of a sheet that is not read.
 * Most cases run against a map of files in memory, so they need no disk. ResolveSheetAddress is
 * then tested alone, as the step that turns an address and the linking folder into a path. After
 * that FolderSheetLoader and FilePage read real files in a temporary folder, including links, a
 * pipe and a page at the size limit. The last tests read a style sheet as the input itself and
 * look up where a value stands in its file.
 */
#include "attribute.h"
#include "files/filepage.h"
#include "files/foldersheetloader.h"
#include "files/sheetaddress.h"
#include "files/sheetloader.h"
#include "pagesummary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Serves a fixed set of files, by absolute path, to a page in the folder /home/u/site, and
// records what was asked.
class FakeLoader : public SheetLoader {
public:
    explicit FakeLoader(std::map<std::string, std::string> files)
        : m_files(std::move(files))
    {}

    // The trailing slash is part of the contract: FolderSheetLoader::Folder gives it too, and the
    // folders passed to ResolveSheetAddress end in one.
    std::string Folder() const override { return "/home/u/site/"; }
    // The size limit is ignored, so this loader never refuses a sheet for being too large. The
    // refusals expected in LinkedSheetsAtTheLimit therefore have to come from the code that calls
    // it.
    PageFile Load(const std::string &path, std::size_t) override
    {
        // Recorded before the lookup, so a path that is not in the map is noted as well and an
        // empty text proves that nothing was asked for.
        asked += (asked.empty() ? "" : " ") + path;
        const auto found = m_files.find(path);
        // An absent file is the one failure this loader gives. Addresses from the site's root
        // depend on it: a path is tried folder by folder, and the answer Missing for one folder
        // must not end the search.
        if (found == m_files.end())
            return {{}, FileProblem::Missing, ENOENT};
        return {found->second, FileProblem::None, 0};
    }

    std::string asked;

private:
    std::map<std::string, std::string> m_files;
};

// A page, the files around it and the whole outcome of reading it. A new case has to fill in all
// three expectations, since ExpectReading compares each of them even when it is empty.
struct LinkCase {
    const char *name;
    std::string page;
    std::map<std::string, std::string> files; // by absolute path
    // In attribute order: background, text, link, active link, visited link. An empty string means
    // that nothing read sets that colour, and a plain rule for a fills the last three alike.
    Summary expected;
    // Has one entry for each colour in expected that is not empty, so the two must be changed
    // together. An empty entry means the page itself, as for a style element that wins over a
    // linked sheet.
    std::vector<std::string> sources;  // per attribute taken, in attribute order
    // In the order the reader reports them. A sheet left out on purpose, such as one for print or
    // an alternate one, is no problem and does not appear here.
    std::vector<std::string> problems; // the words for each sheet not read
};

void PrintTo(const LinkCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class LinkedSheets : public testing::TestWithParam<LinkCase> {};

// Shared by the parameterised cases and the ones at the size limit. The loader is made afresh for
// each call, so no case sees what another asked for.
void ExpectReading(const LinkCase &testCase)
{
    FakeLoader loader(testCase.files);
    // The options are given by position: the dark scheme first, then the loader, and in later
    // tests a third value that says the text is a style sheet. A new field placed before these
    // would shift their meaning here.
    const PageColours page = ReadPageColours(testCase.page, {false, &loader});
    EXPECT_EQ(Summarise(page), testCase.expected);
    std::vector<std::string> sources;
    // Attributes without a colour are passed over, so the list is shorter than five when something
    // is unset and its positions are not attribute indices.
    for (const FoundColour &found : page.attributes)
        if (found.colour)
            sources.push_back(found.source);
    EXPECT_EQ(sources, testCase.sources);
    std::vector<std::string> problems;
    for (const PageProblem &problem : page.sheetProblems)
        problems.push_back(ProblemText(problem));
    EXPECT_EQ(problems, testCase.problems);
}

TEST_P(LinkedSheets, AreReadFromTheLocalDiskOnly)
{
    ExpectReading(GetParam());
}

// Gives both instantiations of LinkedSheets their test names. GoogleTest accepts letters, digits
// and underscores there, and a name may not occur twice within one instantiation.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

// `start` followed by spaces up to `size` bytes.
std::string PaddedTo(std::size_t size, const std::string &start)
{
    // The size must be at least that of the start: a smaller one would wrap around in the unsigned
    // subtraction and make the string constructor throw.
    return start + std::string(size - start.size(), ' ');
}

// The same in UTF-16 with its byte order mark, which takes twice the bytes of the UTF-8 read.
std::string Utf16PaddedTo(std::size_t size, const std::string &start)
{
    // These two bytes mark little-endian UTF-16, so each character below is written low byte
    // first. The high byte is zero, which holds for ASCII text and no other.
    std::string text = "\xFF\xFE";
    // Two bytes go to the mark and two to each character, so an even size is met exactly. For a
    // size of 100 that is 49 characters, 2 + 2 * 49 = 100; an odd size comes out one byte short.
    for (char c : PaddedTo((size - 2) / 2, start))
        text.append({c, '\0'});
    return text;
}

// Several results rest on the cascade. In import_with_media_and_layer an unlayered rule would
// normally beat the layered one, but !important turns that order round, so the layer's red wins
// over blue. In import_pieces_read_as_css_reads_them the escape \61 is the letter a, so the import
// goes into layer z, which was named after a and beats its blue. An import whose layer is not a
// valid name is dropped whole, leaving blue from the page. Sources are named from the page's
// folder even for a sheet imported by another: theme.css beside css/site.css becomes
// css/theme.css.
INSTANTIATE_TEST_SUITE_P(
    Pages, LinkedSheets,
    testing::Values(
        LinkCase{"relative_link",
                 R"(<link rel=stylesheet href="css/site.css"><body>)",
                 {{"/home/u/site/css/site.css", "body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"css/site.css"},
                 {}},
        LinkCase{"import_relative_to_the_importing_sheet",
                 R"(<link rel="stylesheet" href="css/site.css"><body>)",
                 {{"/home/u/site/css/site.css", "@import 'theme.css'; body { background: navy }"},
                  {"/home/u/site/css/theme.css", "body { color: red; background: red }"}},
                 {"000080", "FF0000", "", "", ""},
                 {"css/site.css", "css/theme.css"},
                 {}},
        LinkCase{"document_order_with_style_elements",
                 R"(<style>body { color: red }</style><link rel=stylesheet href=a.css><body>)",
                 {{"/home/u/site/a.css", "body { color: blue }"}},
                 {"", "0000FF", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{"style_element_after_the_link",
                 R"(<link rel=stylesheet href=a.css><style>body { color: red }</style><body>)",
                 {{"/home/u/site/a.css", "body { color: blue }"}},
                 {"", "FF0000", "", "", ""},
                 {""},
                 {}},
        LinkCase{"link_for_print_not_read",
                 R"(<link rel=stylesheet href=print.css media=print><body>)",
                 {{"/home/u/site/print.css", "body { color: red }"}},
                 {"", "", "", "", ""},
                 {},
                 {}},
        LinkCase{"alternate_sheet_not_read",
                 R"(<link rel="alternate stylesheet" href=a.css><body>)",
                 {{"/home/u/site/a.css", "body { color: red }"}},
                 {"", "", "", "", ""},
                 {},
                 {}},
        LinkCase{
            "link_of_another_type_not_read",
            R"(<link rel=stylesheet type=text/plain href=a.css><link rel=stylesheet type="Text/CSS" href=b.css><body>)",
            {{"/home/u/site/a.css", "body { color: red }"}, {"/home/u/site/b.css", "a { color: blue }"}},
            {"", "", "0000FF", "0000FF", "0000FF"},
            {"b.css", "b.css", "b.css"},
            {}},
        LinkCase{"link_type_with_parameters",
                 R"(<link rel=stylesheet type=" text/css; charset=utf-8" href=a.css><body>)",
                 {{"/home/u/site/a.css", "body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{
            "import_supports_a_declaration",
            R"(<style>@import "a.css" supports(display: grid); @import "b.css" supports(-moz-appearance: none);)"
            R"( @import "c.css" supports((display: grid) and (color: red));</style><body>)",
            {{"/home/u/site/a.css", "body { color: red }"},
             {"/home/u/site/b.css", "body { background: red }"},
             {"/home/u/site/c.css", "a { color: blue }"}},
            {"", "FF0000", "0000FF", "0000FF", "0000FF"},
            {"a.css", "c.css", "c.css", "c.css"},
            {}},
        LinkCase{"base_folder_for_links_and_imports_of_the_page",
                 R"(<base href="sub/index.html"><link rel=stylesheet href=a.css>)"
                 R"(<style>@import "b.css";</style><link rel=stylesheet href="/c.css"><body>)",
                 {{"/home/u/site/sub/a.css", "@import 'd.css'; body { background: navy }"},
                  {"/home/u/site/sub/b.css", "body { color: red }"},
                  {"/home/u/site/sub/d.css", "a:visited { color: lime }"},
                  {"/home/u/c.css", "a { color: blue }"}},
                 {"000080", "FF0000", "0000FF", "0000FF", "00FF00"},
                 {"sub/a.css", "sub/b.css", "/c.css in /home/u", "/c.css in /home/u", "sub/d.css"},
                 {}},
        LinkCase{
            "base_on_the_network",
            R"(<base href="https://example.com/docs/"><link rel=stylesheet href=a.css>)"
            R"(<link rel=stylesheet href="/b.css"><link rel=stylesheet href="file:///home/u/site/c.css"><body>)",
            {{"/home/u/site/a.css", "body { color: red }"},
             {"/home/u/site/b.css", "body { color: red }"},
             {"/home/u/site/c.css", "a { color: blue }"}},
            {"", "", "0000FF", "0000FF", "0000FF"},
            {"c.css", "c.css", "c.css"},
            {"style sheet \"https://example.com/docs/a.css\" not read: not a local file",
             "style sheet \"https://example.com/docs//b.css\" not read: not a local file"}},
        LinkCase{"file_address_inside_the_folder",
                 R"(<link rel=stylesheet href="file:///home/u/site/a%20b.css"><body>)",
                 {{"/home/u/site/a b.css", "a { color: red }"}},
                 {"", "", "FF0000", "FF0000", "FF0000"},
                 {"a b.css", "a b.css", "a b.css"},
                 {}},
        LinkCase{
            "import_with_media_and_layer",
            R"(<style>@import "a.css" layer(base) screen; @import "p.css" print; body { color: blue }</style>)",
            {{"/home/u/site/a.css", "body { color: red !important; background: red }"},
             {"/home/u/site/p.css", "body { color: lime }"}},
            {"FF0000", "FF0000", "", "", ""},
            {"a.css", "a.css"},
            {}},
        LinkCase{
            "import_pieces_read_as_css_reads_them",
            R"(<style>@layer a, z; @import "a.css" l\61yer(z); @import "b.css"/**/screen;)"
            R"x( @import "c.css" supports(content: ")"); @layer a { body { color: blue } }</style><body>)x",
            {{"/home/u/site/a.css", "body { color: red }"},
             {"/home/u/site/b.css", "body { background: navy }"},
             {"/home/u/site/c.css", "a { color: lime }"}},
            {"000080", "FF0000", "00FF00", "00FF00", "00FF00"},
            {"b.css", "a.css", "c.css", "c.css", "c.css"},
            {}},
        LinkCase{"import_into_a_layer_that_is_no_name_dropped",
                 R"(<style>@layer a, z; @import "a.css" layer(); @import "b.css" layer(x y);)"
                 R"( @import "c.css" layer(a/**/); @layer z { body { color: blue } }</style><body>)",
                 {{"/home/u/site/a.css", "body { color: red }"},
                  {"/home/u/site/b.css", "body { background: red }"},
                  {"/home/u/site/c.css", "body { color: red }"}},
                 {"", "0000FF", "", "", ""},
                 {""},
                 {}},
        LinkCase{"sheet_importing_itself_read_once",
                 R"(<link rel=stylesheet href=a.css><body>)",
                 {{"/home/u/site/a.css", "@import 'a.css'; @import './a.css'; body { color: red }"}},
                 {"", "FF0000", "", "", ""},
                 {"a.css"},
                 {}},
        LinkCase{"network_and_missing_named",
                 R"(<link rel=stylesheet href="https://cdn.example/x.css">)"
                 R"(<link rel=stylesheet href="//cdn.example/y.css"><link rel=stylesheet href=gone.css>)"
                 R"(<link rel=stylesheet href="/gone.css"><body>)",
                 {},
                 {"", "", "", "", ""},
                 {},
                 {"style sheet \"https://cdn.example/x.css\" not read: not a local file",
                  "style sheet \"//cdn.example/y.css\" not read: not a local file",
                  "style sheet \"gone.css\" not read: no such file or directory",
                  "style sheet \"/gone.css\" not read: not in the page's folder or any folder above it"}},
        LinkCase{
            "long_addresses_shortened_in_the_middle",
            R"(<link rel=stylesheet href="https://cdn.jsdelivr.net/npm/bootstrap@5.3.0/dist/css/bootstrap.min.css">)"
            R"(<link rel=stylesheet href="https://fonts.googleapis.com/css2?family=Inter:wght@400;700&display=swap">)",
            {},
            {"", "", "", "", ""},
            {},
            {"style sheet \"https://cdn.jsdelivr…/bootstrap.min.css\" not read: not a local file",
             "style sheet \"https://fonts.googleapis…display=swap\" not read: not a local file"}}),
    Name);

// Pages and sheets at the 16 MiB limit, made when this test runs rather than when every
// test of the program starts: the page counts with its sheets, in the bytes read.
TEST(LinkedSheetsAtTheLimit, CountThePageWithItsSheets)
{
    // In the first case the page's 76 bytes and big.css leave 100 - 76 = 24 bytes, too few for the
    // 200 of small.css. In the next two, 100 bytes are left for a sheet of 219, which is 119 too
    // many. The UTF-16 page shows that bytes as read are what counts: decoded, it is about half as
    // long and the sheet would fit. The last case, with 219 bytes left for 219, shows that the
    // limit itself is allowed.
    const LinkCase cases[] = {
        LinkCase{"beyond_the_limit_with_the_page",
                 R"(<link rel=stylesheet href=big.css><link rel=stylesheet href=small.css><body>)",
                 {{"/home/u/site/big.css", std::string(LargestPage - 100, ' ')},
                  {"/home/u/site/small.css", std::string(200, ' ')}},
                 {"", "", "", "", ""},
                 {},
                 {"style sheet \"small.css\" not read: with the page it is larger than 16 MiB"}},
        LinkCase{"page_and_sheet_beyond_the_limit",
                 PaddedTo(LargestPage - 100, "<link rel=stylesheet href=a.css><body>"),
                 {{"/home/u/site/a.css", PaddedTo(219, "body { color: red }")}},
                 {"", "", "", "", ""},
                 {},
                 {"style sheet \"a.css\" not read: with the page it is larger than 16 MiB"}},
        LinkCase{"utf16_page_and_sheet_beyond_the_limit",
                 Utf16PaddedTo(LargestPage - 100, "<link rel=stylesheet href=a.css><body>"),
                 {{"/home/u/site/a.css", PaddedTo(219, "body { color: red }")}},
                 {"", "", "", "", ""},
                 {},
                 {"style sheet \"a.css\" not read: with the page it is larger than 16 MiB"}},
        LinkCase{"page_and_sheet_of_exactly_the_limit",
                 PaddedTo(LargestPage - 219, "<link rel=stylesheet href=a.css><body>"),
                 {{"/home/u/site/a.css", PaddedTo(219, "body { color: red }")}},
                 {"", "FF0000", "", "", ""},
                 {"a.css"},
                 {}}};
    for (const LinkCase &testCase : cases) {
        // The cases share one test, so without this a failure inside ExpectReading would not tell
        // which of them it belongs to.
        SCOPED_TRACE(testCase.name);
        ExpectReading(testCase);
    }
}

// Sheets anywhere on the disk: above the page's folder, beside it, from the root of the site.
INSTANTIATE_TEST_SUITE_P(
    Anywhere, LinkedSheets,
    testing::Values(LinkCase{"parent_folder",
                             R"(<link rel=stylesheet href="../css/main.css"><body>)",
                             {{"/home/u/css/main.css", "body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"../css/main.css"},
                             {}},
                    LinkCase{"folder_whose_name_begins_with_the_pages",
                             R"(<link rel=stylesheet href="../site-private/a.css"><body>)",
                             {{"/home/u/site-private/a.css", "body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"../site-private/a.css"},
                             {}},
                    LinkCase{"file_address_anywhere",
                             R"(<link rel=stylesheet href="file:///etc/x.css"><body>)",
                             {{"/etc/x.css", "body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"/etc/x.css"},
                             {}},
                    LinkCase{"import_from_above_relative_to_its_sheet",
                             R"(<link rel=stylesheet href="../../shared/a.css"><body>)",
                             {{"/home/shared/a.css", "@import '../u/site/b.css'; @import 'c.css';"},
                              {"/home/u/site/b.css", "body { color: red }"},
                              {"/home/shared/c.css", "a { color: blue }"}},
                             {"", "FF0000", "0000FF", "0000FF", "0000FF"},
                             {"b.css", "../../shared/c.css", "../../shared/c.css", "../../shared/c.css"},
                             {}},
                    LinkCase{"above_the_disk_root_stays_there",
                             R"(<link rel=stylesheet href="../../../../../x.css"><body>)",
                             {{"/x.css", "body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"/x.css"},
                             {}},
                    LinkCase{"root_in_the_pages_folder",
                             R"(<link rel=stylesheet href="/css/main.css"><body>)",
                             {{"/home/u/site/css/main.css", "body { color: red }"},
                              {"/home/u/css/main.css", "body { color: blue }"}},
                             {"", "FF0000", "", "", ""},
                             {"/css/main.css in /home/u/site"},
                             {}},
                    LinkCase{"root_in_the_nearest_folder_above",
                             R"(<link rel=stylesheet href="/css/main.css"><body>)",
                             {{"/home/css/main.css", "body { color: red }"},
                              {"/css/main.css", "body { color: blue }"}},
                             {"", "FF0000", "", "", ""},
                             {"/css/main.css in /home"},
                             {}},
                    LinkCase{"root_of_the_disk_last",
                             R"(<link rel=stylesheet href="/css/main.css"><body>)",
                             {{"/css/main.css", "body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"/css/main.css in /"},
                             {}},
                    LinkCase{"root_relative_import_from_a_sheet",
                             R"(<link rel=stylesheet href="/css/main.css"><body>)",
                             {{"/home/u/css/main.css", "@import 'theme.css'; @import '/fonts.css';"},
                              {"/home/u/css/theme.css", "body { color: red }"},
                              {"/home/u/site/fonts.css", "a { color: blue }"}},
                             {"", "FF0000", "0000FF", "0000FF", "0000FF"},
                             {"../css/theme.css", "/fonts.css in /home/u/site", "/fonts.css in /home/u/site",
                              "/fonts.css in /home/u/site"},
                             {}},
                    LinkCase{"root_relative_importing_itself_read_once",
                             R"(<link rel=stylesheet href="/a.css"><body>)",
                             {{"/home/u/a.css", "@import '/a.css'; @import 'a.css'; body { color: red }"}},
                             {"", "FF0000", "", "", ""},
                             {"/a.css in /home/u"},
                             {}}),
    Name);

// Without a loader, as for text that comes from no file, every linked sheet is a problem instead
// of being looked for. The page links a.css twice, and the repeated address must not give a second
// problem.
TEST(LinkedSheets, TextWithoutAFolderNamesEveryLinkOnce)
{
    const PageColours page = ReadPageColours(
        R"(<link rel=stylesheet href=a.css><style>@import "b.css";</style><link rel=stylesheet href=a.css><body>)");
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(page.sheetProblems.size(), 2u);
    EXPECT_EQ(ProblemText(page.sheetProblems[0]),
              "style sheet \"a.css\" not read: text without a folder links to no files");
    EXPECT_EQ(page.sheetProblems[1].subject, "b.css");
}

TEST(LinkedSheets, AreNotLoadedWhenTheirMediaDoNotHold)
{
    // The map is empty, so any request would be answered with Missing but would still be written
    // to asked. Checking that text is stricter than checking colours, which would be unset whether
    // or not the sheets had been asked for.
    FakeLoader loader({});
    ReadPageColours(R"(<link rel=stylesheet href=a.css media=print><style>@import "b.css" print;</style>)",
                    {false, &loader});
    EXPECT_EQ(loader.asked, "");
}

// One address and the place it must lead to. The paths need not exist on the machine, since the
// outcome is compared as text and this test opens no file.
struct AddressCase {
    const char *name;
    const char *address;
    const char *from;     // the folder of the page or sheet that links
    const char *expected; // the path, "from the site root: " and the path, or the words of the problem
};

void PrintTo(const AddressCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class SheetAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(SheetAddresses, LeadToAFileOnTheDiskOrAreRefused)
{
    // The result holds either a SheetPath or a ProblemKind. Both are turned into one text below,
    // so a case can expect a path or a refusal in the same field.
    const auto resolved = ResolveSheetAddress(GetParam().address, GetParam().from);
    std::string result;
    // A path from the site's root comes back without its leading slash, as "css/a.css" for
    // "/css/a.css", because it is still to be joined to a folder. Which folder that is cannot be
    // told from the address: the page's own is tried first, then those above it up to the root of
    // the disk.
    if (const SheetPath *sheet = std::get_if<SheetPath>(&resolved))
        result = (sheet->fromSiteRoot ? "from the site root: " : "") + sheet->path;
    else
        result = ProblemText({std::get<ProblemKind>(resolved), "x", {}});
    EXPECT_EQ(result, GetParam().expected);
}

// The quoted x is the subject that the test above hands to ProblemText in place of the address, so
// one text fits all refused addresses.
const char *const NotLocal = "style sheet \"x\" not read: not a local file";
// The same folder as FakeLoader's, three levels deep, which the cases that climb above it count
// on.
const char *const Site = "/home/u/site/";

// Dot segments are resolved after percent escapes count as the characters they stand for, so
// %2E%2E climbs like two dots. Climbing stops at the root of the disk: from the three folders of
// Site, the fourth step up in above_the_disk_root has nowhere to go and the result is /a.css. A
// file address is local with an empty host or localhost, in capitals or not, and refused with
// another host. An address that starts with two slashes names a host, not a path from the root.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SheetAddresses,
    testing::Values(
        AddressCase{"beside", "a.css", Site, "/home/u/site/a.css"},
        AddressCase{"below_from_a_sheet_below", "b.css", "/home/u/site/css/", "/home/u/site/css/b.css"},
        AddressCase{"dot_segments", "./css/../css/./a.css", Site, "/home/u/site/css/a.css"},
        AddressCase{"up_from_a_sheet_below", "../a.css", "/home/u/site/css/", "/home/u/site/a.css"},
        AddressCase{"above_the_folder", "../a.css", Site, "/home/u/a.css"},
        AddressCase{"above_the_disk_root", "../../../../a.css", Site, "/a.css"},
        AddressCase{"from_a_page_at_the_disk_root", "a.css", "/", "/a.css"},
        AddressCase{"folder_keeps_its_slash", "css/..", Site, "/home/u/site/"},
        AddressCase{"query_and_fragment_dropped", "a.css?v=3#top", Site, "/home/u/site/a.css"},
        AddressCase{"percent_escapes", "my%20sheet.css", Site, "/home/u/site/my sheet.css"},
        AddressCase{"escaped_dot_segment", "%2E%2E/a.css", Site, "/home/u/a.css"},
        AddressCase{"file_address", "file:///home/u/site/css/a.css", Site, "/home/u/site/css/a.css"},
        AddressCase{"file_address_of_localhost", "FILE://localhost/home/u/site/a.css", Site,
                    "/home/u/site/a.css"},
        AddressCase{"file_address_of_another_host", "file://server/home/u/site/a.css", Site, NotLocal},
        AddressCase{"file_address_elsewhere", "file:///home/u/other/./x/../a.css", Site,
                    "/home/u/other/a.css"},
        AddressCase{"file_address_without_slashes", "file:a.css", Site, "/home/u/site/a.css"},
        AddressCase{"from_the_root", "/css/a.css", Site, "from the site root: css/a.css"},
        AddressCase{"from_the_root_with_dot_segments", "/../css/./a.css", Site,
                    "from the site root: css/a.css"},
        AddressCase{"https", "https://example.org/a.css", Site, NotLocal},
        AddressCase{"data", "data:text/css,body{}", Site, NotLocal},
        AddressCase{"scheme_relative", "//example.org/a.css", Site, NotLocal}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// A folder of real files made for one test and removed after it.
class DiskFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test's name keep test programs that run at the same time out
        // of each other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("colourforge-sheets-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is made first because canonical fails on a path that does not exist. Where
        // the temporary folder is itself reached through a symbolic link, the unresolved path
        // would differ from the working folder the system reports, and the checks on relative
        // pages below would fail.
        std::filesystem::create_directories(m_root);
        // As a browser given this path takes it: not through its symbolic links.
        m_root = std::filesystem::canonical(m_root);
    }
    // Removes the symbolic links themselves and not what they point to. GoogleTest also calls this
    // after a failed ASSERT, so the folder does not outlast such a test.
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Makes the folders on the way as needed, replaces a file already there and returns its
    // absolute path.
    std::string Make(const std::string &relative, const std::string &text)
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // the disk before the path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }
    // Joins names without looking at the disk, so it can also name a file that is not there. A
    // trailing slash is kept, which the comparisons with Folder rely on, while an absolute
    // argument would replace the root altogether.
    std::string Path(const std::string &relative) const { return (m_root / relative).string(); }

    // Absolute and free of symbolic links once SetUp has run.
    std::filesystem::path m_root;
};

// The real loader opens what the path leads to, a symbolic link's target too, and reads it
// only when it is a regular file within the bytes left.
TEST_F(DiskFolder, LoaderReadsRegularFilesAnywhere)
{
    Make("site/page.html", "<body>");
    const std::string outside = Make("outside.css", "body { color: red }");
    std::filesystem::create_symlink(outside, Path("site/link.css"));
    std::filesystem::create_symlink(Path("nowhere.css"), Path("site/dangling.css"));
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here does. A loader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("site/fifo.css").c_str(), 0600), 0);

    FolderSheetLoader loader(Path("site/page.html"));
    EXPECT_EQ(loader.Load(outside, LargestPage).text, "body { color: red }");
    EXPECT_EQ(loader.Load(Path("site/link.css"), LargestPage).text, "body { color: red }");
    // The sheet is 19 bytes long, so a limit of 19 still lets it through, and the first refusal
    // below shows that 18 does not. The limit applies to the link's target, not to the link.
    EXPECT_EQ(loader.Load(Path("site/link.css"), 19).text, "body { color: red }");

    // The limit is passed per case, but the error for an oversized file always speaks of 16 MiB,
    // even when the bytes left were 18.
    struct Refusal {
        std::string path;
        std::size_t largest;
        std::string error;
        // Whether the failure counts as there being no file, as opposed to a file that is there
        // and cannot be used. A dangling link and a path that runs through a regular file both
        // count as missing.
        bool missing;
    };
    // The zero byte in the last path is added as a string of length one, because a literal would
    // end at it and leave the path without that byte.
    const Refusal refusals[] = {
        {Path("site/link.css"), 18, "larger than 16 MiB", false},
        {Path("site/fifo.css"), LargestPage, "not a regular file", false},
        {Path("site"), LargestPage, "is a directory", false},
        {Path("site/gone.css"), LargestPage, "no such file or directory", true},
        {Path("site/dangling.css"), LargestPage, "no such file or directory", true},
        {Path("site/page.html/a.css"), LargestPage, "not a directory", true},
        {Path("site/a") + std::string(1, '\0') + ".css", LargestPage, "no such file or directory", true},
    };
    for (const Refusal &refusal : refusals) {
        const PageFile file = loader.Load(refusal.path, refusal.largest);
        EXPECT_EQ(FileProblemText(file), refusal.error) << refusal.path;
        EXPECT_EQ(file.problem == FileProblem::Missing, refusal.missing) << refusal.path;
        // A refused file gives no text at all, not the part that would have fitted within the
        // limit.
        EXPECT_EQ(file.text, "") << refusal.path;
    }
}

// The page's folder is its file: address's, made absolute from the working folder and not
// taken through symbolic links, so ".." leads where a browser's does.
TEST_F(DiskFolder, PagesFolderIsTakenFromThePathAsGiven)
{
    Make("real/blog/post.html", "<body>");
    // The folder blog now has two names. Read through the link, "../a.css" must lead to the test's
    // root, whereas from the link's target it would lead to the folder real.
    std::filesystem::create_symlink(Path("real/blog"), Path("blog"));
    EXPECT_EQ(FolderSheetLoader(Path("blog/post.html")).Folder(), Path("blog/"));
    // There is no folder x, so this path holds only if the dot segments are taken out of the text
    // without asking the file system, which would fail on it.
    EXPECT_EQ(FolderSheetLoader(Path("real/./x/../blog/post.html")).Folder(), Path("real/blog/"));

    // The working folder belongs to the whole process. It is put back before the results are
    // checked, so that neither TearDown nor a later test runs from a folder that is about to be
    // removed.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(Path("real"));
    const std::string relative = FolderSheetLoader("blog/post.html").Folder();
    const std::string here = FolderSheetLoader("post.html").Folder();
    std::filesystem::current_path(working);
    EXPECT_EQ(relative, Path("real/blog/"));
    EXPECT_EQ(here, Path("real/"));
}

// A small site on the disk, read as the window reads a page: a sheet in a folder beside the
// page's, one from the site's root, and a page at the limit with its sheet.
TEST_F(DiskFolder, PageReadsTheSheetsOfItsSite)
{
    // The page holds no link, yet the rule for a first child applies: a link is taken as if it
    // stood first in the empty body. The rule for visited links in links.css has the same
    // specificity and comes later, so it wins for that state alone.
    Make("site/css/main.css", "body { color: #123456 } body > a:first-child { color: #fefefe }");
    Make("site/css/links.css", "body > a:visited { color: #654321 }");
    Make("site/blog/post.html", "<!DOCTYPE html><link rel=stylesheet href=\"../css/main.css\">"
                                "<link rel=stylesheet href=\"/css/links.css\"><body>");
    FilePage page(Path("site/blog/post.html"));
    const PageColours found = ReadPageColours(page.Text(), page.Options(false));
    EXPECT_EQ(Summarise(found), (Summary{"", "123456", "FEFEFE", "FEFEFE", "654321"}));
    // Index 1 is the text and 4 the visited link. The second source also names the folder the file
    // was found in: the page lies in site/blog, which has no css folder, so the search went one
    // folder up.
    EXPECT_EQ(found.attributes[1].source, "../css/main.css");
    EXPECT_EQ(found.attributes[4].source, "/css/links.css in " + Path("site"));
    EXPECT_TRUE(found.sheetProblems.empty());

    // The same sizes as in the cases in memory, 100 bytes left for a sheet of 219, but now counted
    // by FilePage and the real loader together.
    Make("big/page.html", PaddedTo(LargestPage - 100, "<link rel=stylesheet href=a.css><body>"));
    Make("big/a.css", PaddedTo(219, "body { color: red }"));
    FilePage big(Path("big/page.html"));
    const PageColours refused = ReadPageColours(big.Text(), big.Options(false));
    EXPECT_EQ(Summarise(refused), (Summary{"", "", "", "", ""}));
    ASSERT_EQ(refused.sheetProblems.size(), 1u);
    EXPECT_EQ(ProblemText(refused.sheetProblems[0]),
              "style sheet \"a.css\" not read: with the page it is larger than 16 MiB");
}

// A .css file is a style sheet even where a comment quotes a body tag.
TEST(StyleSheetFiles, AreReadAsStyleSheetsWhateverTheirCommentsQuote)
{
    // Read as a page, the quoted body tag counts as markup and the rule after it as mere text, so
    // no colour is found. The third option makes the same text a style sheet, in which the tag is
    // part of a comment.
    const std::string sheet = "/* for <body class=\"x\"> pages */ body { color: red }";
    EXPECT_EQ(Summarise(ReadPageColours(sheet)), (Summary{"", "", "", "", ""}));
    EXPECT_EQ(Summarise(ReadPageColours(sheet, {false, nullptr, true})), (Summary{"", "FF0000", "", "", ""}));
}

// A selector and whether it must reach the link of the page that a style sheet is read for.
struct SheetPageCase {
    const char *name;
    const char *selector;
    bool matchesTheLink;
};

void PrintTo(const SheetPageCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

class StyleSheetPage : public testing::TestWithParam<SheetPageCase> {};

// A .css file is read as the sheet of the page it is written for, whose body holds a heading
// and a paragraph before the link: a skip link's rule leaves the link alone.
TEST_P(StyleSheetPage, HoldsAHeadingAndAParagraphBeforeTheLink)
{
    const std::string sheet = std::string(GetParam().selector) + " { color: #fefefe }";
    // The selectors name no link state, so a match colours the link, the active link and the
    // visited link alike, and a miss leaves all three unset.
    const std::string link = GetParam().matchesTheLink ? "FEFEFE" : "";
    EXPECT_EQ(Summarise(ReadPageColours(sheet, {false, nullptr, true})), (Summary{"", "", link, link, link}));
}

// The body's children are h1, p and a, in that order. The link is therefore the third child, the
// last one and the first of its type, but not an only child, and h1 + a misses it because the
// paragraph stands between. In the last case just the p and a children are counted: the paragraph
// is the first of them and the link the second, so it matches.
INSTANTIATE_TEST_SUITE_P(Selectors, StyleSheetPage,
                         testing::Values(SheetPageCase{"skip_link", "body > a:first-child", false},
                                         SheetPageCase{"only_child", "a:only-child", false},
                                         SheetPageCase{"third_child", "body > a:nth-child(3)", true},
                                         SheetPageCase{"last_child", "a:last-child", true},
                                         SheetPageCase{"first_of_its_type", "a:first-of-type", true},
                                         SheetPageCase{"after_the_paragraph", "p + a", true},
                                         SheetPageCase{"not_after_the_heading", "h1 + a", false},
                                         SheetPageCase{"after_the_heading_at_all", "body > h1 ~ p + a", true},
                                         SheetPageCase{"after_no_second_heading", "h2 ~ a", false},
                                         SheetPageCase{"second_of_paragraphs_and_links",
                                                       "a:nth-child(2 of p, a)", true}),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

} // namespace

namespace {

// A value in a linked sheet, and a var() hop back into the page, each with its file.
TEST(LinkedSheets, ValuesKnowTheFileAndPlaceTheyStandIn)
{
    const std::string page =
        "<style>:root { --brand: #336699 }</style><link rel=stylesheet href=css/site.css>";
    // Starts with the three bytes of a UTF-8 byte order mark. The ranges checked below are cut
    // from this whole text, so the offsets have to count the mark and the comment as well.
    const std::string sheet = "\xEF\xBB\xBF/* site */ a { color: var(--brand) }";
    FakeLoader loader({{"/home/u/site/css/site.css", sheet}});
    const std::vector<ValuePlace> places =
        ReadPageColours(page, {false, &loader}).attributes[IndexOf(Attribute::LINK)].places;
    // The places follow the value from where it is used to where it is defined: first the
    // declaration in the sheet, then the custom property that its var() names.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].kind, ValueKind::Declaration);
    EXPECT_EQ(places[0].file, "css/site.css");
    EXPECT_EQ(sheet.substr(places[0].begin, places[0].end - places[0].begin), "var(--brand)");
    EXPECT_EQ(places[1].kind, ValueKind::CustomProperty);
    // An empty file name means the page itself, so this range is cut from the page's text and not
    // from the sheet's.
    EXPECT_EQ(places[1].file, "");
    EXPECT_EQ(page.substr(places[1].begin, places[1].end - places[1].begin), "#336699");
}

} // namespace
