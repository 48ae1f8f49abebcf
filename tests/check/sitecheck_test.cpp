/*
 * Runs RunSiteCheck on the pages under Site and on files made in temporary folders, then compares
 * its status, its two output streams and its HTML report with exact expectations. Most tests go
 * through RunCheck, which supplies in-memory streams and copies out what was written. FailedWrite
 * opens its own streams, because one of its rows needs /dev/full as standard output. Tests that
 * create pages close them before the run starts, so the check reads complete files.
 */
#include "sitecheck.h"

#include "checksummary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// CHECK_SITE has to be a macro that expands to something a std::string can be built from. Expected
// texts are put together from this same prefix, so they match wherever the folder lies.
const std::string Site = CHECK_SITE;

// Holds copies of both streams, so a result outlives the buffers RunCheck frees.
struct CheckRun {
    int status;
    std::string out;
    std::string err;
};

// Standard output and standard error caught in memory; neither is a terminal, so no progress.
CheckRun RunCheck(const std::vector<std::string> &paths, SiteCheckOptions options = {})
{
    // open_memstream stores the address and length of its growing buffer through these pointers,
    // and they are dependable only after a flush or a close.
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *out = ::open_memstream(&outText, &outSize);
    std::FILE *err = ::open_memstream(&errText, &errSize);
    const int status = RunSiteCheck(paths, options, out, err);
    // Both streams must be closed before the texts are copied: closing writes out what is still
    // buffered and settles the final pointers and sizes.
    std::fclose(out);
    std::fclose(err);
    CheckRun run{status, std::string(outText, outSize), std::string(errText, errSize)};
    // The buffers come from malloc and belong to the caller once the stream is closed, so they are
    // released with free and not delete.
    std::free(outText);
    std::free(errText);
    return run;
}

struct StatusCase {
    const char *name;
    std::vector<std::string> paths;
    int status;
};

void PrintTo(const StatusCase &row, std::ostream *out)
{
    *out << row.name;
}

class ExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, SaysTheWorstThatWasFound)
{
    EXPECT_EQ(RunCheck(GetParam().paths).status, GetParam().status);
}

// The rows fix the ranking of results: 0 when all pages pass, 1 when one fails, and 3 as soon as
// something cannot be read, even beside a failing page. A missing folder counts as unreadable too.
// The whole site holds failing pages as well as an unreadable one, so it also ends with 3.
INSTANTIATE_TEST_SUITE_P(
    Sites, ExitStatus,
    testing::Values(
        StatusCase{"every_page_passes", {Site + "/passing.html", Site + "/linked"}, 0},
        StatusCase{"a_page_fails", {Site + "/passing.html", Site + "/failing.html"}, 1},
        StatusCase{"a_page_cannot_be_read", {Site + "/passing.html", Site + "/unreadable.html"}, 3},
        StatusCase{"unreadable_outranks_failing", {Site + "/failing.html", Site + "/unreadable.html"}, 3},
        StatusCase{"a_folder_that_is_not_there", {Site + "/passing.html", Site + "/none/"}, 3},
        StatusCase{"the_whole_site", {Site}, 3}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(SiteCheck, PlainReportOfAFailingPage)
{
    // The page's #777777 on white reaches 4.47:1, just short of the 4.5:1 that AA asks of text,
    // and the nearest passing colour is one step darker, #767676. The link against text pairs pass
    // both levels with as little as 3.22:1, so they are held to a lower limit than the pairs
    // against BGCOLOR.
    const CheckRun run = RunCheck({Site + "/failing.html"});
    EXPECT_EQ(
        run.out,
        Site + "/failing.html: fails AA\n"
               "  BGCOLOR #FFFFFF TEXT #777777 LINK #000080 ALINK #5C0000 VLINK #330066\n"
               "  TEXT/BGCOLOR    4.47:1  AA FAIL  AAA FAIL  nearest TEXT: #767676 for AA, #595959 for AAA\n"
               "  LINK/BGCOLOR   16.00:1  AA pass  AAA pass\n"
               "  ALINK/BGCOLOR  14.43:1  AA pass  AAA pass\n"
               "  VLINK/BGCOLOR  15.75:1  AA pass  AAA pass\n"
               "  LINK/TEXT       3.57:1  AA pass  AAA pass\n"
               "  ALINK/TEXT      3.22:1  AA pass  AAA pass\n"
               "  VLINK/TEXT      3.51:1  AA pass  AAA pass\n"
               "\n"
               "Checked 1 page: 0 pass AA, 1 fails AA; 0 could not be read.\n");
    // With nothing unreadable and no terminal attached, a failing page alone puts nothing on
    // standard error.
    EXPECT_EQ(run.err, "");
}

TEST(SiteCheck, PlainReportSumsUpTheSite)
{
    // The unreadable page is left out of the page count: 4 passing and 3 failing make the 7
    // checked, and the 1 is reported beside them. The test also needs unreadable.html to be the
    // last entry of the walk, since the expected text has to end the report.
    const CheckRun run = RunCheck({Site});
    EXPECT_TRUE(run.out.ends_with("\n" + Site +
                                  "/unreadable.html: could not be read: no such file or directory\n"
                                  "\nChecked 7 pages: 4 pass AA, 3 fail AA; 1 could not be read.\n"))
        << run.out;
}

// The linked sheet's colours, not the defaults: the page is read with its folder.
TEST(SiteCheck, JsonReportOfAPageWithALinkedSheetAndOfAnUnreadableOne)
{
    SiteCheckOptions options;
    options.json = true;
    const CheckRun run = RunCheck({Site + "/linked/page.html", Site + "/unreadable.html"}, options);
    // The whole array is compared, so key order, spacing and two-digit ratios (5.60, not 5.6) are
    // part of the format. A suggestion repeats the present colour where the level is already met:
    // LINK/BGCOLOR at 5.93 keeps #1A5FB4 for AA but gets #0953A7 for AAA. An unreadable page has
    // an error in place of colours and checks.
    EXPECT_EQ(run.out,
              "[\n"
              "  {\n"
              "    \"file\": \"" +
                  Site +
                  "/linked/page.html\",\n"
                  "    \"colours\": {\"BGCOLOR\": \"#FFF8E7\", \"TEXT\": \"#000000\", \"LINK\": \"#1A5FB4\", "
                  "\"ALINK\": \"#C01C28\", \"VLINK\": \"#8C3BC4\"},\n"
                  "    \"checks\": [\n"
                  "      {\"pair\": \"TEXT/BGCOLOR\", \"ratio\": 19.83, \"AA\": true, \"AAA\": true, "
                  "\"suggestions\": {\"AA\": \"#000000\", \"AAA\": \"#000000\"}},\n"
                  "      {\"pair\": \"LINK/BGCOLOR\", \"ratio\": 5.93, \"AA\": true, \"AAA\": false, "
                  "\"suggestions\": {\"AA\": \"#1A5FB4\", \"AAA\": \"#0953A7\"}},\n"
                  "      {\"pair\": \"ALINK/BGCOLOR\", \"ratio\": 5.76, \"AA\": true, \"AAA\": false, "
                  "\"suggestions\": {\"AA\": \"#C01C28\", \"AAA\": \"#AE001B\"}},\n"
                  "      {\"pair\": \"VLINK/BGCOLOR\", \"ratio\": 5.60, \"AA\": true, \"AAA\": false, "
                  "\"suggestions\": {\"AA\": \"#8C3BC4\", \"AAA\": \"#7D28B3\"}},\n"
                  "      {\"pair\": \"LINK/TEXT\", \"ratio\": 3.33, \"AA\": true, \"AAA\": true, "
                  "\"suggestions\": {\"AA\": \"#1A5FB4\", \"AAA\": \"#1A5FB4\"}},\n"
                  "      {\"pair\": \"ALINK/TEXT\", \"ratio\": 3.43, \"AA\": true, \"AAA\": true, "
                  "\"suggestions\": {\"AA\": \"#C01C28\", \"AAA\": \"#C01C28\"}},\n"
                  "      {\"pair\": \"VLINK/TEXT\", \"ratio\": 3.53, \"AA\": true, \"AAA\": true, "
                  "\"suggestions\": {\"AA\": \"#8C3BC4\", \"AAA\": \"#8C3BC4\"}}\n"
                  "    ]\n"
                  "  },\n"
                  "  {\n"
                  "    \"file\": \"" +
                  Site +
                  "/unreadable.html\",\n"
                  "    \"error\": \"no such file or directory\"\n"
                  "  }\n"
                  "]\n");
    // JSON goes to a file or a program; the log still hears what was not read.
    EXPECT_EQ(run.err,
              "colourforge: " + Site + "/unreadable.html could not be read: no such file or directory\n");
}

TEST(SiteCheck, JsonOfNothingFoundIsAnEmptyArray)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("colourforge-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    SiteCheckOptions options;
    options.json = true;
    const CheckRun run = RunCheck({empty.string()}, options);
    // The folder can go before the expectations, as RunCheck has already copied both outputs.
    std::filesystem::remove_all(empty);
    // Finding nothing counts as a pass. The output must still be valid JSON, so the notice goes to
    // standard error and leaves the array alone on standard output.
    EXPECT_EQ(run.status, AllPassStatus);
    EXPECT_EQ(run.out, "[]\n");
    EXPECT_EQ(run.err, "colourforge: no pages or style sheets found\n");
}

TEST(SiteCheck, TheDarkSchemeReadsTheDarkColours)
{
    SiteCheckOptions options;
    options.json = true;
    // The light run comes first and shows that the sheet gives #FFFFFF without the dark option.
    // The #121212 found below must therefore come from that option, the one setting changed
    // between the runs.
    EXPECT_NE(RunCheck({Site + "/styles/scheme.css"}, options).out.find("\"BGCOLOR\": \"#FFFFFF\""),
              std::string::npos);
    options.dark = true;
    const CheckRun dark = RunCheck({Site + "/styles/scheme.css"}, options);
    EXPECT_NE(dark.out.find("\"BGCOLOR\": \"#121212\""), std::string::npos) << dark.out;
    EXPECT_EQ(dark.status, SomeFailStatus);
}

// A folder of its own per test, removed after it.
class TemporaryFolder : public testing::Test {
protected:
    // Clears the folder before creating it, because an ended run may have left one behind and
    // process ids are reused.
    void SetUp() override
    {
        // The test name becomes part of a single folder name, so it must not contain a slash.
        // Plain TEST_F names meet that, while names of parameterised tests would not.
        m_root = std::filesystem::temp_directory_path() /
                 ("colourforge-check-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::filesystem::path m_root;
};

TEST_F(TemporaryFolder, APageTooLargeToReadIsUnreadable)
{
    const std::filesystem::path large = m_root / "large.html";
    // The temporary stream is destroyed at the end of this statement, so its text is on file
    // before the size is changed.
    std::ofstream(large) << "<body>";
    // Growing the file fills it with zero bytes, which makes 17 MiB, one more than the limit named
    // in the message, without writing them out here.
    std::filesystem::resize_file(large, std::size_t{17} * 1024 * 1024);
    const CheckRun run = RunCheck({large.string()});
    EXPECT_EQ(run.status, UnreadableStatus);
    EXPECT_NE(run.out.find(large.string() + ": could not be read: larger than 16 MiB\n"), std::string::npos);
}

// Pages of very different sizes on four workers finish out of order; the report keeps the
// walk's order all the same, and each page's own colours.
TEST_F(TemporaryFolder, ManyWorkersKeepTheOrder)
{
    // Collects the expected pairs of name and colour in index order, beginning
    // "[00.html:000000,01.html:111111". The two-digit names make alphabetical order the same as
    // index order.
    std::string expected = "[";
    for (int index = 0; index < 60; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.html", index);
        std::ofstream page(m_root / name);
        // The colour repeats the last digit of the index six times, so page 13 gets #333333.
        // Neighbouring pages differ, and a result attached to the wrong neighbour would show.
        page << "<body text=\"#" << std::string(6, "0123456789"[index % 10]) << "\">";
        // Pages 0, 7, 14 and so on up to 56 get 2 MiB of filler, so nine slow pages are spread
        // among quick ones.
        if (index % 7 == 0)
            page << std::string(std::size_t{2} * 1024 * 1024, 'x');
        expected += std::string(index ? "," : "") + name + ":" + std::string(6, "0123456789"[index % 10]);
    }
    SiteCheckOptions options;
    options.json = true;
    options.workers = 4;
    const CheckRun run = RunCheck({m_root.string()}, options);
    std::string seen = "[";
    // Walks through the JSON from one file entry to the next and rebuilds the same list from what
    // was reported. The search ends when no further entry is found.
    for (std::size_t at = 0; (at = run.out.find("\"file\": \"", at)) != std::string::npos;) {
        // The 9 skips the searched text itself, so the next quote found is the one closing the
        // path. The last slash before that quote marks where the file name starts.
        const std::size_t name = run.out.find_last_of('/', run.out.find('"', at + 9)) + 1;
        // The 10 is the length of the searched text up to and including the #, which leaves the
        // position at the six hex digits.
        const std::size_t text = run.out.find("\"TEXT\": \"#", at) + 10;
        seen +=
            std::string(seen.size() > 1 ? "," : "") + run.out.substr(name, 7) + ":" + run.out.substr(text, 6);
        // Continuing from the colour moves past the entry just read; without this the same entry
        // would be found forever.
        at = text;
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(TemporaryFolder, TheHtmlReportLinksEachPageRelativeToItself)
{
    // The report and the page lie in sibling folders, so a correct link has to climb out of "out"
    // first. The page's name holds characters that are special in addresses and in HTML alike.
    const std::filesystem::path site = m_root / "site";
    std::filesystem::create_directories(site);
    std::ofstream(site / "a&b <c>.html") << "<body text=\"#123456\">";
    std::filesystem::create_directories(m_root / "out");
    SiteCheckOptions options;
    options.htmlReport = (m_root / "out" / "report.html").string();
    const CheckRun run = RunCheck({site.string()}, options);
    EXPECT_EQ(run.status, SomeFailStatus);
    std::ifstream file(*options.htmlReport);
    const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The same name is encoded in two ways: percent escapes in the link, where & becomes %26, and
    // HTML entities in the visible text, where it becomes &amp;.
    EXPECT_NE(html.find("<a href=\"../site/a%26b%20%3Cc%3E.html\">" + site.string() +
                        "/a&amp;b &lt;c&gt;.html</a>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("data-attribute=\"TEXT\" style=\"background-color: #123456\""), std::string::npos);
    // The report has to work as a plain page with no script in it.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The plain report still goes to standard output.
    EXPECT_TRUE(run.out.starts_with((site / "a&b <c>.html").string() + ": fails AA\n")) << run.out;
}

TEST_F(TemporaryFolder, TheReportIsNotCheckedAsAPageOfTheSite)
{
    std::ofstream(m_root / "index.html") << "<body>";
    // The file must exist before the run. Otherwise the walk might miss it simply because it was
    // not there yet, and the test would prove nothing.
    std::ofstream(m_root / "report.html") << "left by an earlier run";
    SiteCheckOptions options;
    options.htmlReport = (m_root / "report.html").string();
    const CheckRun run = RunCheck({m_root.string()}, options);
    EXPECT_EQ(run.out.find("report.html"), std::string::npos) << run.out;
    // The count shows that index.html was checked, so the missing name above is not the result of
    // an empty walk.
    EXPECT_NE(run.out.find("Checked 1 page:"), std::string::npos) << run.out;
}

struct WriteFailure {
    const char *name;
    // Chooses which output fails: standard output itself when true, the HTML report when false.
    bool toStandardOutput;
    const char *message;
};

void PrintTo(const WriteFailure &row, std::ostream *out)
{
    *out << row.name;
}

class FailedWrite : public testing::TestWithParam<WriteFailure> {};

// /dev/full takes the file open and refuses every write that reaches it.
TEST_P(FailedWrite, EndsWithItsOwnStatusAndSaysWhy)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    // An assertion that ends the test is needed here, as a null stream must not be passed on to
    // the run or to fclose.
    ASSERT_NE(full, nullptr);
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *memory = ::open_memstream(&outText, &outSize);
    std::FILE *err = ::open_memstream(&errText, &errSize);
    SiteCheckOptions options;
    if (!GetParam().toStandardOutput)
        options.htmlReport = "/dev/full";
    // Small reports stay in the stream's buffer, so the device refuses them only at a flush. The
    // status is taken before the streams are closed below, which means the run has to flush and
    // check its output itself.
    const int status =
        RunSiteCheck({Site + "/passing.html"}, options, GetParam().toStandardOutput ? full : memory, err);
    std::fclose(full);
    std::fclose(memory);
    std::fclose(err);
    const std::string errors(errText, errSize);
    std::free(outText);
    std::free(errText);
    EXPECT_EQ(status, WriteFailedStatus);
    EXPECT_EQ(errors, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailedWrite,
    testing::Values(WriteFailure{"standard_output", true,
                                 "colourforge: cannot write standard output: no space left on device\n"},
                    WriteFailure{"html_report", false,
                                 "colourforge: cannot write /dev/full: no space left on device\n"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(SiteCheck, AReportThatCannotBeCreatedStopsTheCheckAtOnce)
{
    SiteCheckOptions options;
    options.htmlReport = Site + "/no-such-folder/report.html";
    const CheckRun run = RunCheck({Site + "/passing.html"}, options);
    EXPECT_EQ(run.status, WriteFailedStatus);
    // Empty output shows that the report file is opened before any page result is printed, so a
    // bad path does not cost a whole check.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "colourforge: cannot write " + Site +
                           "/no-such-folder/report.html: no such file or directory\n");
}

} // namespace
